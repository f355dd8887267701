/*
 * Turns packed bitmap data into device bitmaps and back, and paints such data or another context's
 * pixels onto a context. Incoming data is parsed and its size checked first, then given a colour
 * table and decoded to 32-bit RGB, which is either stored in the bitmap's own format or handed to
 * the context to be placed and combined. Reading back runs the other way, and first flushes the
 * context that holds the bitmap. Transfers between contexts map both rectangles to device
 * coordinates, then paint from the source's surface directly or from pixels read out and
 * recoloured. Failures are reported through null, 0 or false.
 */
#include "platform/graphics/pixel_transfer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/byte_order.h"
#include "platform/graphics/display.h"
#include "platform/graphics/graphics_faults.h"
#include "platform/graphics/raster_ops.h"

namespace platform {
namespace {

using byteorder::GetLE16;
using byteorder::PutLE32;

// Sources larger than this many pixels (and much larger than what shows) are
// sampled down to the destination while they are read.
constexpr long long kExactDecodePixels = 4LL << 20;

// No palette gives an empty list. The entries' flags are dropped, as colour tables need just the
// three channels.
std::vector<QRgb> PaletteColours(const Palette* palette) {
  std::vector<QRgb> colours;
  if (palette == nullptr) return colours;
  for (const PaletteEntry& e : palette->entries()) colours.push_back(qRgb(e.red, e.green, e.blue));
  return colours;
}

// For 1, 4 and 8 bits the table has exactly 2^bitCount entries, and for deeper formats none.
// ReadBitmapBits relies on that size both to check the room in `info` and to write the table.
std::vector<QRgb> TableFor(DeviceContext& dc, int bitCount) {
  switch (bitCount) {
    case 1: return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    case 4:
      return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
              qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
              qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
              qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    case 8: {
      std::vector<QRgb> colours = PaletteColours(dc.selectedPalette());
      // A palette may hold from 1 to 1024 entries, or be absent. Shorter ones are padded with
      // black and longer ones cut, so the table is 256 entries in each case.
      colours.resize(256, qRgb(0, 0, 0));
      return colours;
    }
    default: return {};
  }
}

bool IsMonochromeMemory(const DeviceContext& dc) {
  return dc.selectedBitmap() != nullptr && dc.selectedBitmap()->bitsPerPixel() == 1 &&
         dc.kind() == DeviceKind::kMemory;
}

// Pixels copied between a monochrome and a colour surface change colours.
bool NeedsColourMapping(const DeviceContext& destination, const DeviceContext& source) {
  // True when exactly one side is monochrome. Between two monochrome or two colour surfaces the
  // pixels pass unchanged.
  return IsMonochromeMemory(source) != IsMonochromeMemory(destination);
}

// Pixels of a monochrome surface take the destination's colours; a
// monochrome destination keeps white where the source shows its background.
void ConvertForDestination(QImage& pixels, DeviceContext& destination, DeviceContext& source) {
  // Works in place and treats each row as 32-bit pixels, so `pixels` must be in a 32-bit format.
  if (!NeedsColourMapping(destination, source)) return;
  const bool sourceMono = IsMonochromeMemory(source);
  const COLORREF text = destination.textColour();
  const COLORREF back = destination.backgroundColour();
  const QRgb ink = qRgb(RedOf(text), GreenOf(text), BlueOf(text));
  const QRgb paper = qRgb(RedOf(back), GreenOf(back), BlueOf(back));
  const COLORREF sb = source.backgroundColour();
  const QRgb sourcePaper = qRgb(RedOf(sb), GreenOf(sb), BlueOf(sb));
  for (int y = 0; y < pixels.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
    for (int x = 0; x < pixels.width(); ++x) {
      if (sourceMono) {
        // The mask drops the fourth byte, which qRgb sets to 0xFF; without it black, 0xFF000000,
        // would not compare equal to 0. Whatever is not black becomes paper.
        row[x] = (row[x] & 0xFFFFFF) == 0 ? ink : paper;
      } else {
        // The match with the background is exact: a colour one step away from it turns black.
        row[x] =
            (row[x] & 0xFFFFFF) == (sourcePaper & 0xFFFFFF) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
      }
    }
  }
}

// The smallest whole-pixel box for reading a surface, with edges rounded to the nearest pixel.
// Normalising first keeps the box positive when the mapping flips an axis. The clamp keeps the
// cast to int in range, and the far corner loses 1 because QRect's corners are inclusive: edges 10
// and 20 give pixels 10 to 19, a width of 10.
QRect DeviceBox(const DeviceContext& dc, int x, int y, int width, int height) {
  const QPointF a = dc.LogicalToDevice(QPointF(x, y));
  const QPointF b =
      dc.LogicalToDevice(QPointF(static_cast<double>(x) + width, static_cast<double>(y) + height));
  const QRectF r = QRectF(a, b).normalized();
  auto c = [](double v) { return static_cast<int>(std::clamp(std::floor(v + 0.5), -1e7, 1e7)); };
  return QRect(QPoint(c(r.left()), c(r.top())), QPoint(c(r.right()) - 1, c(r.bottom()) - 1));
}

// Unlike DeviceBox this neither rounds nor normalises, so a mirrored destination keeps its
// negative width or height. With device units equal to logical ones, x 100 and width -40 give left
// 100 and width -40.
QRectF DeviceTarget(const DeviceContext& dc, int x, int y, int width, int height) {
  const QPointF a = dc.LogicalToDevice(QPointF(x, y));
  const QPointF b =
      dc.LogicalToDevice(QPointF(static_cast<double>(x) + width, static_cast<double>(y) + height));
  return QRectF(a, b);
}

}  // namespace

std::unique_ptr<Bitmap> CreateBitmapFromDib(DeviceContext& dc, std::span<const std::uint8_t> info,
                                            std::span<const std::uint8_t> bits, DibColourUse use) {
  const std::optional<DibLayout> layout = ParseDibLayout(info);
  if (!layout || bits.size() < layout->imageBytes) return nullptr;
  // The contents may start undefined because each path below fills the pixels or discards the
  // bitmap.
  std::unique_ptr<Bitmap> bitmap =
      Bitmap::CreateCompatible(dc, layout->width, layout->height, BitmapContents::kUndefined);
  if (!bitmap) return nullptr;
  const std::vector<QRgb> colours =
      DibColourTable(*layout, info, use, PaletteColours(dc.selectedPalette()));
  QImage& out = bitmap->pixels();
  // A colour bitmap in the decoder's own layout is decoded in place.
  if (out.format() == QImage::Format_RGB32) {
    if (!DecodeDibInto(*layout, colours, bits, out)) return nullptr;
    return bitmap;
  }
  // Other formats are decoded at full size to RGB32 first, then reduced to the bitmap's depth.
  const QImage rgb =
      DecodeDibSection(*layout, colours, bits, QRect(0, 0, layout->width, layout->height),
                       QSize(layout->width, layout->height));
  if (rgb.isNull()) return nullptr;
  switch (bitmap->bitsPerPixel()) {
    case 1:
      for (int y = 0; y < rgb.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        std::uint8_t* dst = out.scanLine(y);
        // The loop below can only set bits, so the row has to start at zero.
        std::memset(dst, 0, static_cast<std::size_t>(out.bytesPerLine()));
        for (int x = 0; x < rgb.width(); ++x) {
          // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. The threshold is on
          // weighted grey, so pure green, at 255 * 16 / 32 = 127, stays 0 while yellow becomes 1.
          if (qGray(src[x]) >= 128) dst[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
        }
      }
      break;
    case 8: {
      // Remembers the palette index of each colour met, so SystemIndexFor runs once per distinct
      // colour rather than once per pixel. It lasts for this call, since the indices depend on
      // `dc`.
      std::unordered_map<QRgb, std::uint8_t> cache;
      for (int y = 0; y < rgb.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        std::uint8_t* dst = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
          auto it = cache.find(src[x]);
          if (it == cache.end()) it = cache.emplace(src[x], dc.SystemIndexFor(src[x])).first;
          dst[x] = it->second;
        }
      }
      break;
    }
    // `out` refers to the bitmap's own image, so the assignment replaces its pixels.
    default: out = rgb.convertToFormat(out.format()); break;
  }
  return bitmap;
}

int ReadBitmapBits(DeviceContext& dc, const Bitmap& bitmap, int startScan, int lines,
                   std::span<std::uint8_t> bits, std::span<std::uint8_t> info) {
  // Must come before the bit count is read from offset 14.
  if (info.size() < kDibHeaderBytes) return 0;
  if (graphics_internal::ShouldFail(GraphicsCall::kReadBitmapBits)) return 0;
  std::uint8_t* h = info.data();
  const int bitCount = GetLE16(h + 14);
  switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: return 0;
  }
  // A zero stride is refused here, and the row count check further down divides by it.
  const std::size_t stride = DibStrideBytes(bitmap.width(), bitCount);
  if (stride == 0) return 0;
  const std::vector<QRgb> table = TableFor(dc, bitCount);
  // For 8 bits this asks for 1024 bytes of table after the header.
  if (info.size() < kDibHeaderBytes + table.size() * 4) return 0;

  // `info` is written from here on, so a call that returns 0 later has still changed it. The bit
  // count at offset 14 is left as the caller set it.
  PutLE32(h + 0, static_cast<std::uint32_t>(kDibHeaderBytes));
  PutLE32(h + 4, static_cast<std::uint32_t>(bitmap.width()));
  PutLE32(h + 8, static_cast<std::uint32_t>(bitmap.height()));
  h[12] = 1;
  h[13] = 0;
  PutLE32(h + 16, kDibRgb);
  // The size covers the whole bitmap, even when fewer rows are asked for.
  PutLE32(h + 20, static_cast<std::uint32_t>(stride * static_cast<std::size_t>(bitmap.height())));
  for (std::size_t i = 0; i < table.size(); ++i) {
    std::uint8_t* e = h + kDibHeaderBytes + 4 * i;
    // Table entries are stored blue first, with a zero fourth byte.
    e[0] = static_cast<std::uint8_t>(qBlue(table[i]));
    e[1] = static_cast<std::uint8_t>(qGreen(table[i]));
    e[2] = static_cast<std::uint8_t>(qRed(table[i]));
    e[3] = 0;
  }
  if (bits.empty()) return 1;

  // Pixels a context has painted but not yet stored count as the bitmap's.
  if (DeviceContext* holder = bitmap.selectedInto()) holder->FlushToBitmap();
  // Has to follow the flush, or pixels still held by the context would be missing from the copy.
  const QImage rgb = bitmap.ToRgb32();
  if (bitCount == 1 && bitmap.bitsPerPixel() == 1) {
    // Monochrome to monochrome keeps the bits as they are.
    if (startScan < 0 || lines <= 0 || startScan >= bitmap.height()) return 0;
    const int rows = std::min(lines, bitmap.height() - startScan);
    // Dividing the buffer size avoids a product that could overflow.
    if (bits.size() / stride < static_cast<std::size_t>(rows)) return 0;
    const QImage& mono = bitmap.pixels();
    const std::size_t rowBytes = static_cast<std::size_t>((bitmap.width() + 7) / 8);
    for (int k = 0; k < rows; ++k) {
      std::uint8_t* dst = bits.data() + static_cast<std::size_t>(k) * stride;
      std::memset(dst, 0, stride);
      // Rows go out bottom first while the image is stored top first: with height 10 and startScan
      // 0, k = 0 copies image row 9. The stride's padding stays zero from the memset.
      std::memcpy(dst, mono.constScanLine(bitmap.height() - 1 - (startScan + k)), rowBytes);
      if (bitmap.width() % 8 != 0) {
        // Clears the unused low bits of the last byte. Width 10 takes 2 bytes, and the mask 0xC0
        // keeps the top two bits of the second.
        dst[rowBytes - 1] &= static_cast<std::uint8_t>(0xFF << (8 - bitmap.width() % 8));
      }
    }
    return rows;
  }
  return EncodeDibRows(rgb, bitCount, table, startScan, lines, bits);
}

int DrawDibBits(DeviceContext& dc, int x, int y, int width, int height, int xSrc, int ySrc,
                int srcWidth, int srcHeight, std::span<const std::uint8_t> bits,
                std::span<const std::uint8_t> info, DibColourUse use, std::uint32_t rop) {
  if (graphics_internal::ShouldFail(GraphicsCall::kDrawDib)) return 0;
  const std::optional<DibLayout> layout = ParseDibLayout(info);
  if (!layout || bits.size() < layout->imageBytes) return 0;
  // The signs are set aside here and applied as mirroring once the picture is decoded.
  const int sw = std::abs(srcWidth);
  const int sh = std::abs(srcHeight);
  if (sw == 0 || sh == 0 || width == 0 || height == 0) return 0;
  // The decoder's rectangle counts from the top row. In a bottom-up image of height 100, ySrc 10
  // with 20 rows starts at row 70.
  const int top = layout->topDown ? ySrc : layout->height - ySrc - sh;
  const QRect source(xSrc, top, sw, sh);
  const QRect present = source & QRect(0, 0, layout->width, layout->height);
  // A source rectangle wholly outside the image draws nothing but counts as success.
  if (present.isEmpty()) return sh;

  // The part of the destination that the present source pixels cover.
  const QRectF target = DeviceTarget(dc, x, y, width, height);
  // The scales keep the target's sign. If the source starts at -5 and is 20 wide, and the target
  // is 40 wide at 100, the scale is 2 and the present 15 columns land at 110 with width 30.
  const double fx = target.width() / sw;
  const double fy = target.height() / sh;
  const QRectF presentTarget(target.left() + (present.left() - source.left()) * fx,
                             target.top() + (present.top() - source.top()) * fy,
                             present.width() * fx, present.height() * fy);
  QSize decodeSize = present.size();
  const QRect shown =
      presentTarget.normalized().toAlignedRect() & QRect(QPoint(0, 0), dc.deviceSize());
  const long long presentPixels = static_cast<long long>(present.width()) * present.height();
  const long long shownPixels = static_cast<long long>(shown.width()) * shown.height();
  // Both conditions must hold. A 4000 x 3000 picture shown at 800 x 600 has 12,000,000 pixels
  // against 4 * 480,000, so it is sampled down; one of 2000 x 2000 is under the first limit and is
  // decoded in full.
  if (presentPixels > kExactDecodePixels && presentPixels > 4 * shownPixels) {
    // Each side is at least 1 and at most the smaller of the present size and twice the device
    // size, so a huge stretch does not enlarge the decoded picture.
    decodeSize = QSize(
        std::clamp(
            static_cast<int>(std::ceil(std::abs(presentTarget.width()))), 1,
            std::max(1, std::min(present.width(), 2 * std::max(1, dc.deviceSize().width())))),
        std::clamp(
            static_cast<int>(std::ceil(std::abs(presentTarget.height()))), 1,
            std::max(1, std::min(present.height(), 2 * std::max(1, dc.deviceSize().height())))));
  }
  std::vector<QRgb> palette;
  if (const Palette* p = dc.selectedPalette()) {
    for (const PaletteEntry& e : p->entries()) palette.push_back(qRgb(e.red, e.green, e.blue));
  }
  const std::vector<QRgb> colours = DibColourTable(*layout, info, use, palette);
  const QImage picture = DecodeDibSection(*layout, colours, bits, present, decodeSize);
  if (picture.isNull()) return 0;
  QRectF placed = presentTarget;
  // Mirrors by starting at the far edge with the width negated: left 100, width 40 becomes left
  // 140, width -40. A target that is already mirrored is turned back.
  if (srcWidth < 0) placed = QRectF(placed.right(), placed.top(), -placed.width(), placed.height());
  if (srcHeight < 0)
    placed = QRectF(placed.left(), placed.bottom(), placed.width(), -placed.height());
  if (!dc.PutImage(placed, picture, rop, dc.stretchMode() == kStretchHalftone)) return 0;
  return sh;
}

bool StretchArea(DeviceContext& destination, int x, int y, int width, int height,
                 DeviceContext* source, int xSrc, int ySrc, int srcWidth, int srcHeight,
                 std::uint32_t rop) {
  if (graphics_internal::ShouldFail(GraphicsCall::kCopyArea)) return false;
  // Comes before the null check, because operations that read no source may be called without one.
  if (!RopUsesSource(rop)) return destination.PatternBlit(x, y, width, height, rop);
  if (source == nullptr) return false;
  // The source is snapped to whole pixels, while the target below keeps its fractions.
  const QRect from = DeviceBox(*source, xSrc, ySrc, srcWidth, srcHeight);
  if (from.isEmpty()) return false;
  const QRectF target = DeviceTarget(destination, x, y, width, height);
  const bool smooth = destination.stretchMode() == kStretchHalftone;
  // A plain copy of pixels that need no mapping is painted straight from the
  // source's surface: a large picture is not copied out once per paint.
  if (source != &destination && !smooth && !NeedsColourMapping(destination, *source)) {
    const QImage* surface = source->PaintableSurface();
    // The surface must contain the whole box; otherwise the pixels are read out below.
    if (surface != nullptr && surface->rect().contains(from)) {
      return destination.PutImage(target, *surface, from, rop, false);
    }
  }
  QImage pixels = source->ReadSurface(from);
  if (pixels.isNull()) return false;
  // Recolouring must precede PutImage, so that `rop` combines the mapped colours.
  ConvertForDestination(pixels, destination, *source);
  return destination.PutImage(target, pixels, rop, smooth);
}

bool CopyArea(DeviceContext& destination, int x, int y, int width, int height,
              DeviceContext* source, int xSrc, int ySrc, std::uint32_t rop) {
  // The sizes are equal in logical units, but the two contexts may map them to different device
  // sizes, so the copy can still stretch.
  return StretchArea(destination, x, y, width, height, source, xSrc, ySrc, width, height, rop);
}

}  // namespace platform
