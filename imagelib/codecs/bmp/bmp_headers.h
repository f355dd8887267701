// The headers at the start of a BMP file (the 14-byte file header and the info
// header) and the colour table after them, shared by the reader, the
// run-length decoder and the writer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imagelib/core/codec_file.h"
#include "imagelib/core/image_error.h"
#include "imagelib/process/dib_header.h"
#include "platform/colour_types.h"

inline constexpr std::size_t kBmpFileHeaderBytes = 14;
// File header and the 40-byte info header, where a classic colour table starts.
inline constexpr std::size_t kBmpHeadersBytes = kBmpFileHeaderBytes + kDIBHeaderBytes;

struct BmpFileHeader {
  std::uint8_t type[2] = {'B', 'M'};
  std::uint32_t size = 0;
  std::uint16_t reserved1 = 0;
  std::uint16_t reserved2 = 0;
  std::uint32_t offBits = 0;
};

[[nodiscard]] BmpFileHeader DecodeBmpFileHeader(const std::uint8_t* bytes);
void EncodeBmpFileHeader(const BmpFileHeader& header, std::uint8_t* bytes);

[[nodiscard]] inline bool IsBmpType(const BmpFileHeader& h) {
  return h.type[0] == 'B' && h.type[1] == 'M';
}

// What the reader needs of an info header of any kind, decoded into the
// fields of the 40-byte header (zero where the kind has none):
// - 12 bytes, the core header: 16-bit sizes, 3-byte colour entries;
// - 16 to 64 bytes other than 40, 52 and 56: the OS/2 2.x header, whose
//   leading fields are those of the 40-byte header; its compressions 3 and 4
//   are Huffman and 24-bit runs, not bit fields;
// - 40 bytes, whose bit-field masks follow it, and the longer headers (52,
//   56, 108, 124 bytes), which hold the masks themselves.
struct BmpInfo {
  BITMAPINFOHEADER header{};
  bool core = false;
  bool os2 = false;
  // Red, green, blue and alpha masks; set only for bit-field files.
  std::uint32_t masks[4] = {};
  // Where the colour table starts and the bytes of one of its entries.
  long colourTableOffset = 0;
  unsigned colourEntryBytes = 4;
};

inline constexpr std::uint32_t kBmpCoreHeaderBytes = 12;
inline constexpr std::uint32_t kBmpOs2MinimumHeader = 16;
// BI_BITFIELDS with an alpha mask, after a 40-byte header.
inline constexpr std::uint32_t kBiAlphaBitFields = 6;

// Reads both headers, and the masks that follow a 40-byte header, from the
// start of the stream. kErrReadFile when any is cut short, kErrInvalidBmp
// when the type is not "BM"
// or the info header has a size no kind has.
[[nodiscard]] ImageError ReadBmpHeaders(CodecFile& file, BmpFileHeader& fileHeader, BmpInfo& info);

// Reads `count` (at most 256) entries of the colour table into `table`, which
// holds 256 entries; the others are left as they are. False on a short read.
[[nodiscard]] bool ReadBmpColourTable(CodecFile& file, const BmpInfo& info, std::uint32_t count,
                                      RGBQUAD* table);
