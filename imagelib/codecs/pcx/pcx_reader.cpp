#include "imagelib/codecs/pcx/pcx_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>

#include "imagelib/codecs/pcx/pcx_header.h"
#include "imagelib/codecs/pcx/pcx_line_codec.h"
#include "imagelib/codecs/read_background.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/library_call.h"
#include "imagelib/core/library_state.h"
#include "imagelib/core/reader_entry.h"
#include "imagelib/core/reader_image_block.h"
#include "imagelib/core/size_math.h"

namespace {

constexpr std::uint8_t kPaletteMarker = 12;
constexpr long kPaletteBlockBytes = 1 + 256 * 3;

enum class Layout { Mono, Packed2, Packed4, Planar, Indexed8, Rgb24, Rgba32 };

struct Rgb {
  std::uint8_t red, green, blue;
};

struct Palette {
  Rgb entries[256];
};

// Version 4 is the Windows paint program's, laid out as version 5 without a
// 256-colour block.
bool KnownVersion(std::uint8_t version) {
  return version == 0 || version == 2 || version == 3 || version == 4 || version == 5;
}

// The layout a header describes, or false for those this reader does not decode.
bool LayoutOf(const PcxHeader& h, Layout& layout) {
  if (h.bitsPerPixel == 1 && h.planes == 1) {
    layout = Layout::Mono;
  } else if (h.bitsPerPixel == 2 && h.planes == 1) {
    layout = Layout::Packed2;
  } else if (h.bitsPerPixel == 4 && h.planes == 1) {
    layout = Layout::Packed4;
  } else if (h.bitsPerPixel == 1 && h.planes >= 2 && h.planes <= 4) {
    layout = Layout::Planar;
  } else if (h.bitsPerPixel == 8 && h.planes == 1) {
    layout = Layout::Indexed8;
  } else if (h.bitsPerPixel == 8 && h.planes == 3) {
    layout = Layout::Rgb24;
  } else if (h.bitsPerPixel == 8 && h.planes == 4) {
    layout = Layout::Rgba32;
  } else {
    return false;
  }
  return true;
}

// The grey ramp, the 256-colour block at the end of the file when a version-5
// 8-bit file has one, then the header's 16 colours over the first entries of a
// file of fewer than 8 bits. False when a version-5 8-bit file lacks the
// block: its end was cut off, and its picture shows in the grey ramp.
bool LoadPalette(CodecFile& file, const PcxHeader& h, Palette& palette) {
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<std::uint8_t>(i);
    palette.entries[i] = Rgb{v, v, v};
  }
  const int depth = h.bitsPerPixel * h.planes;
  const bool blockDue = h.version == 5 && h.manufacturer == kPcxManufacturer && depth == 8;
  bool blockRead = false;
  if (blockDue && file.Seek(-kPaletteBlockBytes, SEEK_END) && file.GetByte() == kPaletteMarker) {
    std::uint8_t block[256 * 3];
    if (file.ReadExact(block, sizeof(block))) {
      for (int i = 0; i < 256; ++i) {
        palette.entries[i] = Rgb{block[i * 3], block[i * 3 + 1], block[i * 3 + 2]};
      }
      blockRead = true;
    }
  }
  if (depth < 8) {
    const int count = 1 << depth;
    for (int i = 0; i < count; ++i) {
      const std::uint8_t* c = h.colorMap + i * 3;
      palette.entries[i] = Rgb{c[0], c[1], c[2]};
    }
    // Many monochrome files leave the header's colours zero; two equal
    // entries cannot show the picture, so such files read as black on white.
    if (depth == 1 && h.colorMap[0] == h.colorMap[3] && h.colorMap[1] == h.colorMap[4] &&
        h.colorMap[2] == h.colorMap[5]) {
      palette.entries[0] = Rgb{0, 0, 0};
      palette.entries[1] = Rgb{255, 255, 255};
    }
  }
  return blockRead || !blockDue;
}

void PutEntry(std::uint8_t* d, const Rgb& c) {
  d[0] = c.red;
  d[1] = c.green;
  d[2] = c.blue;
}

// One decoded line (all its planes) into red, green, blue; the alpha plane of
// a four-plane true-colour line is composited onto `background`.
void ConvertLine(Layout layout, const std::uint8_t* line, std::size_t bytesPerLine, unsigned planes,
                 std::size_t width, const Palette& palette, const ReadBackground& background,
                 std::uint8_t* row) {
  switch (layout) {
    case Layout::Mono:
      for (std::size_t j = 0; j < width; ++j, row += 3) {
        PutEntry(row, palette.entries[(line[j >> 3] >> (7 - (j & 7))) & 1]);
      }
      return;
    case Layout::Packed2:
      for (std::size_t j = 0; j < width; ++j, row += 3) {
        PutEntry(row, palette.entries[(line[j >> 2] >> (6 - 2 * (j & 3))) & 3]);
      }
      return;
    case Layout::Packed4:
      for (std::size_t j = 0; j < width; ++j, row += 3) {
        const std::uint8_t byte = line[j >> 1];
        PutEntry(row, palette.entries[(j & 1) == 0 ? byte >> 4 : byte & 0x0F]);
      }
      return;
    case Layout::Planar:
      // Plane k holds bit k of each pixel's index.
      for (std::size_t j = 0; j < width; ++j, row += 3) {
        const std::size_t byte = j >> 3;
        const int shift = 7 - static_cast<int>(j & 7);
        unsigned index = 0;
        for (unsigned k = 0; k < planes; ++k) {
          index |= ((line[k * bytesPerLine + byte] >> shift) & 1u) << k;
        }
        PutEntry(row, palette.entries[index]);
      }
      return;
    case Layout::Indexed8:
      for (std::size_t j = 0; j < width; ++j, row += 3) PutEntry(row, palette.entries[line[j]]);
      return;
    case Layout::Rgb24:
    case Layout::Rgba32: {
      const std::uint8_t* red = line;
      const std::uint8_t* green = line + bytesPerLine;
      const std::uint8_t* blue = line + 2 * bytesPerLine;
      for (std::size_t j = 0; j < width; ++j, row += 3) {
        row[0] = red[j];
        row[1] = green[j];
        row[2] = blue[j];
      }
      if (layout == Layout::Rgba32) {
        const std::uint8_t* alpha = line + 3 * bytesPerLine;
        row -= 3 * width;
        for (std::size_t j = 0; j < width; ++j, row += 3) BlendPixel(row, alpha[j], background);
      }
      return;
    }
  }
}

ImageError Decode(LibraryCall& call, CodecFile& file, DecodedImage& decoded) {
  std::uint8_t headerBytes[kPcxHeaderBytes];
  if (!file.ReadExact(headerBytes, sizeof(headerBytes))) return kErrInvalidPcx;
  const PcxHeader header = DecodePcxHeader(headerBytes);
  if (header.manufacturer != kPcxManufacturer || !KnownVersion(header.version)) {
    return kErrInvalidPcx;
  }
  Layout layout = Layout::Mono;
  if (!LayoutOf(header, layout)) return kErrInvalidPcx;
  const std::size_t w = PcxWidth(header);
  const std::size_t h = PcxHeight(header);
  if (w == 0 || h == 0) return kErrInvalidPcx;
  // Each plane's line must hold the whole row, or the pixels at its end
  // would be read from the next plane or past the line.
  const std::size_t bytesPerLine = header.bytesPerLine;
  if (bytesPerLine < *sizemath::RowBytes(static_cast<std::int64_t>(w), header.bitsPerPixel)) {
    return kErrInvalidPcx;
  }

  const std::size_t lineBytes = bytesPerLine * header.planes;
  Palette palette;
  const bool paletteWhole = LoadPalette(file, header, palette);
  if (!file.Seek(static_cast<long>(kPcxHeaderBytes), SEEK_SET)) return kErrInvalidPcx;

  // Every stored byte fills at most 63 bytes of a line and every two at most
  // 63, so a file shorter than this bound would fail inside its pixel data.
  ReaderImageBlock::Checks checks;
  checks.file = &file;
  checks.leastStored = static_cast<std::uint64_t>(h) * ((2 * lineBytes + 62) / 63);
  checks.shortFile = kErrInvalidPcx;
  ReaderImageBlock image(call, static_cast<std::int64_t>(w), static_cast<std::int64_t>(h), 3,
                         checks);
  if (!image) return image.error();
  std::unique_ptr<std::uint8_t[]> line(new (std::nothrow) std::uint8_t[lineBytes]);
  if (!line) return kErrNoMemory;
  {
    auto* pixels = image.as<std::uint8_t>();
    const ReadBackground background = CurrentReadBackground();
    std::unique_ptr<PcxByteSource> source(new (std::nothrow) PcxByteSource(file));
    if (!source) return kErrNoMemory;
    for (std::size_t y = 0; y < h; ++y) {
      if (!DecodePcxLine(*source, line.get(), lineBytes)) return kErrInvalidPcx;
      ConvertLine(layout, line.get(), bytesPerLine, header.planes, w, palette, background,
                  pixels + y * w * 3);
      if (!call.Progress(static_cast<unsigned>(y), static_cast<int>(h))) return kErrCancelled;
    }
  }
  if (!paletteWhole) NoteSourceEndedEarly();
  decoded = {image.Release(), static_cast<int>(w), static_cast<int>(h)};
  return kErrNone;
}

}  // namespace

ImageHandle ReadPCX(const char* fileName, int* width, int* height) {
  return ReadImageFile(fileName, width, height, Decode, {.zeroSizes = false});
}
