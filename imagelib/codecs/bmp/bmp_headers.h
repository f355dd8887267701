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

// Info headers shorter than this (the 12-byte core header) lay their fields
// out differently and are not read.
inline constexpr std::uint32_t kBmpMinimumInfoHeader = 40;

// Where the colour table starts: right after the info header, whichever of the
// 40-byte and longer headers the file has.
[[nodiscard]] inline long BmpColorTableOffset(const BITMAPINFOHEADER& info) {
  return static_cast<long>(kBmpFileHeaderBytes) + static_cast<long>(info.biSize);
}

// Reads both headers from the start of the stream. 3 when either is cut short,
// 6 when the type is not "BM" or the info header is shorter than 40 bytes.
[[nodiscard]] ImageError ReadBmpHeaders(CodecFile& file, BmpFileHeader& fileHeader,
                                        BITMAPINFOHEADER& info);

// Reads `count` (at most 256) entries of the colour table into `table`, which
// holds 256 entries; the others are left as they are. False on a short read.
[[nodiscard]] bool ReadBmpColorTable(CodecFile& file, const BITMAPINFOHEADER& info,
                                     std::uint32_t count, RGBQUAD* table);
