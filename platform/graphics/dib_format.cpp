/*
 * Turns packed device-independent bitmaps into 32-bit pixels and writes such pixels back as bitmap
 * rows. ParseDibLayout comes first: it checks the header and derives the stride, masks and sizes
 * that the other reading functions rely on. DibColourTable then builds the colours that indexed
 * pixels look up, and both decoders pass layout and colours to DecodeDibRow, which handles one row
 * at a time. Encoding needs no layout and shares only the stride rule with the reading side. No
 * state is kept between calls.
 */
#include "platform/graphics/dib_format.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "platform/byte_order.h"

namespace platform {
namespace {

using byteorder::GetLE16;
using byteorder::GetLE32;

// Largest width or height of a bitmap that is read.
constexpr long long kMaxDibDimension = 1 << 20;

// A channel under a bit-field mask, widened to 8 bits.
int MaskedChannel(std::uint32_t value, std::uint32_t mask) {
  // An empty mask would make the shift 32, which is undefined for a 32-bit value, and the divisor
  // below zero.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const std::uint32_t v = (value & mask) >> shift;
  const std::uint32_t max = mask >> shift;
  // Adding half the maximum rounds to nearest. With mask 0x7C00 the maximum is 31, so a field of
  // 16 gives (4080 + 15) / 31 = 132.
  return static_cast<int>((v * 255 + max / 2) / max);
}

}  // namespace

std::size_t DibStrideBytes(long long width, int bitCount) {
  if (width <= 0 || bitCount <= 0 || width > kMaxDibDimension) return 0;
  // Adding 31 before dividing rounds the bits up to whole 32-bit units: 5 pixels of 24 bits are
  // 120 bits, (120 + 31) / 32 = 4 units, so 16 bytes.
  return static_cast<std::size_t>((width * bitCount + 31) / 32 * 4);
}

std::optional<DibLayout> ParseDibLayout(std::span<const std::uint8_t> info) {
  if (info.size() < kDibHeaderBytes) return std::nullopt;
  const std::uint8_t* h = info.data();
  DibLayout layout;
  layout.headerBytes = GetLE32(h);
  const auto width = static_cast<std::int32_t>(GetLE32(h + 4));
  const auto height = static_cast<std::int32_t>(GetLE32(h + 8));
  const std::uint16_t planes = GetLE16(h + 12);
  layout.bitCount = GetLE16(h + 14);
  layout.compression = GetLE32(h + 16);
  layout.sizeImage = GetLE32(h + 20);
  layout.coloursUsed = GetLE32(h + 32);

  // The upper bound also keeps the later subtraction of headerBytes from info.size() from wrapping
  // around.
  if (layout.headerBytes < kDibHeaderBytes || layout.headerBytes > info.size()) return std::nullopt;
  // The smallest 32-bit value has no positive counterpart, so it must be refused before the height
  // is negated below.
  if (width <= 0 || height == 0 || height == std::numeric_limits<std::int32_t>::min()) {
    return std::nullopt;
  }
  if (width > kMaxDibDimension || std::abs(static_cast<long long>(height)) > kMaxDibDimension) {
    return std::nullopt;
  }
  if (planes != 1) return std::nullopt;
  switch (layout.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: return std::nullopt;
  }
  const bool bitFields = layout.compression == kDibBitFields;
  if (layout.compression != kDibRgb && !bitFields) return std::nullopt;
  if (bitFields && layout.bitCount != 16 && layout.bitCount != 32) return std::nullopt;

  layout.width = width;
  layout.height = height < 0 ? -height : height;
  layout.topDown = height < 0;
  // A nonzero count is taken at any depth. Zero means a full table for indexed depths, such as 16
  // entries for 4 bits, and no table for deeper ones.
  if (layout.coloursUsed != 0) {
    layout.colourEntries = layout.coloursUsed;
  } else if (layout.bitCount <= 8) {
    layout.colourEntries = std::size_t{1} << layout.bitCount;
  }
  if (layout.colourEntries > 65536) return std::nullopt;
  std::size_t maskBytes = 0;
  if (bitFields) {
    // The masks follow a 40-byte header; larger headers hold them inside.
    if (layout.headerBytes == kDibHeaderBytes) maskBytes = 12;
    const std::size_t at = layout.headerBytes == kDibHeaderBytes ? kDibHeaderBytes : 40;
    // Both header forms put the three masks at byte 40, so at least 52 bytes are needed before
    // they are read.
    if (info.size() < at + 12) return std::nullopt;
    for (int i = 0; i < 3; ++i) layout.masks[i] = GetLE32(info.data() + at + 4 * i);
  } else if (layout.bitCount == 16) {
    // Plain 16-bit pixels get five bits per channel with the top bit unused, so DecodeDibRow can
    // treat them like bit fields. Plain 32-bit pixels keep zero masks because their bytes are read
    // directly.
    layout.masks[0] = 0x7C00;
    layout.masks[1] = 0x03E0;
    layout.masks[2] = 0x001F;
  }
  layout.tableBytes = maskBytes + layout.colourEntries * 4;
  if (info.size() - layout.headerBytes < maskBytes) return std::nullopt;
  layout.stride = DibStrideBytes(layout.width, layout.bitCount);
  if (layout.stride == 0) return std::nullopt;
  // Both decoders compare this total with the bits they are given before they touch a row.
  layout.imageBytes = layout.stride * static_cast<std::size_t>(layout.height);
  return layout;
}

std::vector<QRgb> DibColourTable(const DibLayout& layout, std::span<const std::uint8_t> info,
                                 DibColourUse use, std::span<const QRgb> palette) {
  std::vector<QRgb> colours;
  // Must agree with ParseDibLayout on where the table starts: 12 mask bytes are skipped only when
  // they follow a 40-byte header.
  const std::size_t offset =
      layout.headerBytes +
      (layout.compression == kDibBitFields && layout.headerBytes == kDibHeaderBytes ? 12 : 0);
  const std::size_t entrySize = use == DibColourUse::kPaletteIndices ? 2 : 4;
  const std::size_t available = info.size() > offset ? (info.size() - offset) / entrySize : 0;
  // A table cut short yields fewer colours instead of failing. If 256 entries are declared but 64
  // bytes remain, 16 four-byte colours are returned, and DecodeDibRow paints higher indices black.
  const std::size_t n = std::min(layout.colourEntries, available);
  colours.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* e = info.data() + offset + i * entrySize;
    if (use == DibColourUse::kPaletteIndices) {
      const std::size_t index = GetLE16(e);
      // With an empty palette there is no entry 0 to fall back on, so black is used.
      colours.push_back(index < palette.size() ? palette[index]
                                               : (palette.empty() ? qRgb(0, 0, 0) : palette[0]));
    } else {
      // Entries are stored blue, green, red; the fourth byte is ignored.
      colours.push_back(qRgb(e[2], e[1], e[0]));
    }
  }
  return colours;
}

namespace {

using byteorder::GetLE16;
using byteorder::GetLE32;

// Decodes stored row `y` of the bitmap, pixels [left, left + count), into `into`.
// The depth is decided once per row, so each loop below is a plain pixel loop.
void DecodeDibRow(const DibLayout& layout, std::span<const QRgb> colours,
                  std::span<const std::uint8_t> bits, int y, int left, int count, QRgb* into) {
  auto colourAt = [&](std::size_t index) -> QRgb {
    return index < colours.size() ? colours[index] : qRgb(0, 0, 0);
  };
  // Bottom-up storage is flipped here, so callers always count y from the top: with height 10, row
  // 0 is stored row 9. Nothing is bounds-checked from here on; callers must keep y and the pixel
  // range inside the layout.
  const int stored = layout.topDown ? y : layout.height - 1 - y;
  const std::uint8_t* r = bits.data() + static_cast<std::size_t>(stored) * layout.stride;
  switch (layout.bitCount) {
    case 1:
      for (int i = 0, x = left; i < count; ++i, ++x) {
        // The leftmost pixel is the highest bit: pixel 10 is in byte 1, shifted right by 5.
        into[i] = colourAt((r[x >> 3] >> (7 - (x & 7))) & 1);
      }
      break;
    case 4:
      for (int i = 0, x = left; i < count; ++i, ++x) {
        // Even pixels sit in the high half of the byte, odd ones in the low half.
        into[i] = colourAt((r[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F);
      }
      break;
    case 8:
      for (int i = 0, x = left; i < count; ++i, ++x) into[i] = colourAt(r[x]);
      break;
    case 16:
      for (int i = 0, x = left; i < count; ++i, ++x) {
        const std::uint32_t v = GetLE16(r + 2 * x);
        into[i] = qRgb(MaskedChannel(v, layout.masks[0]), MaskedChannel(v, layout.masks[1]),
                       MaskedChannel(v, layout.masks[2]));
      }
      break;
    case 24: {
      const std::uint8_t* p = r + 3 * static_cast<std::size_t>(left);
      for (int i = 0; i < count; ++i, p += 3) into[i] = qRgb(p[2], p[1], p[0]);
      break;
    }
    case 32:
      if (layout.compression == kDibBitFields) {
        for (int i = 0, x = left; i < count; ++i, ++x) {
          const std::uint32_t v = GetLE32(r + 4 * x);
          into[i] = qRgb(MaskedChannel(v, layout.masks[0]), MaskedChannel(v, layout.masks[1]),
                         MaskedChannel(v, layout.masks[2]));
        }
      } else {
        const std::uint8_t* p = r + 4 * static_cast<std::size_t>(left);
        for (int i = 0; i < count; ++i, p += 4) into[i] = qRgb(p[2], p[1], p[0]);
      }
      break;
    default: std::fill(into, into + count, qRgb(0, 0, 0)); break;
  }
  // Colours supplied by the caller may lack the alpha byte, which RGB32 images expect to be 0xFF.
  for (int i = 0; i < count; ++i) into[i] |= 0xFF000000u;
}

}  // namespace

bool DecodeDibInto(const DibLayout& layout, std::span<const QRgb> colours,
                   std::span<const std::uint8_t> bits, QImage& out) {
  // Checked before any row is written, so `out` is unchanged on failure. The 32-bit format is also
  // what makes the cast of its scan lines to QRgb valid.
  if (bits.size() < layout.imageBytes || out.format() != QImage::Format_RGB32 ||
      out.width() != layout.width || out.height() != layout.height) {
    return false;
  }
  for (int y = 0; y < layout.height; ++y) {
    DecodeDibRow(layout, colours, bits, y, 0, layout.width,
                 reinterpret_cast<QRgb*>(out.scanLine(y)));
  }
  return true;
}

QImage DecodeDibSection(const DibLayout& layout, std::span<const QRgb> colours,
                        std::span<const std::uint8_t> bits, const QRect& source,
                        const QSize& outputSize) {
  if (bits.size() < layout.imageBytes) return QImage();
  // From here on only the clipped rectangle counts, including in the test for an exact size.
  const QRect area = source & QRect(0, 0, layout.width, layout.height);
  if (area.isEmpty() || outputSize.isEmpty()) return QImage();
  QImage out(outputSize, QImage::Format_RGB32);
  // QImage is null when its pixels cannot be allocated.
  if (out.isNull()) return QImage();

  auto decodeRow = [&](int y, QRgb* into) {
    DecodeDibRow(layout, colours, bits, y, area.left(), area.width(), into);
  };

  const bool exact = outputSize == area.size();
  if (exact) {
    for (int oy = 0; oy < out.height(); ++oy) {
      decodeRow(area.top() + oy, reinterpret_cast<QRgb*>(out.scanLine(oy)));
    }
    return out;
  }
  std::vector<QRgb> row(static_cast<std::size_t>(area.width()));
  // No source row is -1, so the first pass always decodes.
  int decoded = -1;
  for (int oy = 0; oy < out.height(); ++oy) {
    // Samples at the centre of each output row. Shrinking 4 rows to 2 picks rows 1 and 3. The
    // result stays below the area's height, and the 64-bit product avoids overflow.
    const int sy = area.top() + static_cast<int>((static_cast<long long>(oy) * 2 + 1) *
                                                 area.height() / (2LL * out.height()));
    // Source rows never go backwards, so when enlarging, repeated rows reuse the last decode.
    if (sy != decoded) {
      decodeRow(sy, row.data());
      decoded = sy;
    }
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(oy));
    for (int ox = 0; ox < out.width(); ++ox) {
      // Relative to the area's left edge, because `row` holds only the pixels of the area.
      const auto sx = static_cast<std::size_t>((static_cast<long long>(ox) * 2 + 1) * area.width() /
                                               (2LL * out.width()));
      dst[ox] = row[sx];
    }
  }
  return out;
}

int EncodeDibRows(const QImage& image, int bitCount, std::span<const QRgb> colours, int startScan,
                  int lines, std::span<std::uint8_t> bits) {
  const int width = image.width();
  const int height = image.height();
  const std::size_t stride = DibStrideBytes(width, bitCount);
  if (stride == 0 || startScan < 0 || lines <= 0 || startScan >= height) return 0;
  const int rows = std::min(lines, height - startScan);
  // Dividing avoids an overflowing product. A buffer too small for all the rows gets nothing
  // written, not a partial result.
  if (bits.size() / stride < static_cast<std::size_t>(rows)) return 0;
  auto indexOf = [&](QRgb c) -> std::uint8_t {
    int best = 0;
    // Above the largest possible distance, 3 x 255 x 255 = 195075, so the first colour always
    // replaces it. Ties keep the lowest index, and an empty table gives index 0.
    int bestDistance = 1 << 30;
    for (std::size_t i = 0; i < colours.size(); ++i) {
      const int dr = qRed(colours[i]) - qRed(c);
      const int dg = qGreen(colours[i]) - qGreen(c);
      const int db = qBlue(colours[i]) - qBlue(c);
      const int d = dr * dr + dg * dg + db * db;
      if (d < bestDistance) {
        bestDistance = d;
        best = static_cast<int>(i);
        if (d == 0) break;
      }
    }
    return static_cast<std::uint8_t>(best);
  };
  QRgb lastColour = 0;
  std::uint8_t lastIndex = 0;
  // Remembers the last lookup, since neighbouring pixels often match. The flag is needed because
  // black equals the initial lastColour and would otherwise skip its first search.
  bool haveLast = false;
  for (int k = 0; k < rows; ++k) {
    // Scans count up from the bottom: with height 10 and startScan 2, the first row written is
    // image row 7.
    const int y = height - 1 - (startScan + k);
    const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    std::uint8_t* dst = bits.data() + static_cast<std::size_t>(k) * stride;
    // Pixels of 1 and 4 bits are merged in with OR, so the row must start at zero; this also
    // clears the padding bytes.
    std::fill(dst, dst + stride, std::uint8_t{0});
    for (int x = 0; x < width; ++x) {
      // Dropping alpha lets the lookup cache compare colour alone.
      const QRgb c = src[x] & 0xFFFFFF;
      switch (bitCount) {
        case 1:
        case 4:
        case 8: {
          if (!haveLast || c != lastColour) {
            lastColour = c;
            lastIndex = indexOf(c);
            haveLast = true;
          }
          if (bitCount == 8) {
            dst[x] = lastIndex;
          } else if (bitCount == 4) {
            dst[x >> 1] |= static_cast<std::uint8_t>((lastIndex & 0x0F) << ((x & 1) ? 0 : 4));
          } else {
            dst[x >> 3] |= static_cast<std::uint8_t>((lastIndex & 1) << (7 - (x & 7)));
          }
          break;
        }
        case 16: {
          // Keeps the top five bits of each channel, matching the default masks of ParseDibLayout:
          // pure red becomes 31 << 10 = 0x7C00. The low byte is stored first.
          const unsigned v = ((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3);
          dst[2 * x] = static_cast<std::uint8_t>(v & 0xFF);
          dst[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
          break;
        }
        case 24:
          dst[3 * x] = static_cast<std::uint8_t>(qBlue(c));
          dst[3 * x + 1] = static_cast<std::uint8_t>(qGreen(c));
          dst[3 * x + 2] = static_cast<std::uint8_t>(qRed(c));
          break;
        case 32:
          dst[4 * x] = static_cast<std::uint8_t>(qBlue(c));
          dst[4 * x + 1] = static_cast<std::uint8_t>(qGreen(c));
          dst[4 * x + 2] = static_cast<std::uint8_t>(qRed(c));
          dst[4 * x + 3] = 0;
          break;
        // Any other depth ends here at the first pixel, after the first row has been zeroed.
        default: return 0;
      }
    }
  }
  return rows;
}

}  // namespace platform
