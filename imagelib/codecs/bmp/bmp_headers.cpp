#include "imagelib/codecs/bmp/bmp_headers.h"

#include <cstdio>

namespace {

std::uint16_t LE16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t LE32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void PutLE16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

void PutLE32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

BmpFileHeader DecodeBmpFileHeader(const std::uint8_t* bytes) {
  BmpFileHeader h;
  h.type[0] = bytes[0];
  h.type[1] = bytes[1];
  h.size = LE32(bytes + 2);
  h.reserved1 = LE16(bytes + 6);
  h.reserved2 = LE16(bytes + 8);
  h.offBits = LE32(bytes + 10);
  return h;
}

void EncodeBmpFileHeader(const BmpFileHeader& h, std::uint8_t* bytes) {
  bytes[0] = h.type[0];
  bytes[1] = h.type[1];
  PutLE32(bytes + 2, h.size);
  PutLE16(bytes + 6, h.reserved1);
  PutLE16(bytes + 8, h.reserved2);
  PutLE32(bytes + 10, h.offBits);
}

ImageError ReadBmpHeaders(CodecFile& file, BmpFileHeader& fileHeader, BITMAPINFOHEADER& info) {
  std::uint8_t bytes[kBmpHeadersBytes];
  if (!file.ReadExact(bytes, kBmpFileHeaderBytes)) return kErrReadFile;
  fileHeader = DecodeBmpFileHeader(bytes);
  if (!IsBmpType(fileHeader)) return kErrInvalidBmp;
  // The size comes first, so that a short core header is refused as such
  // before the fields it does not have are read.
  std::uint8_t* infoBytes = bytes + kBmpFileHeaderBytes;
  if (!file.ReadExact(infoBytes, 4)) return kErrReadFile;
  const std::uint32_t size = static_cast<std::uint32_t>(infoBytes[0]) | (infoBytes[1] << 8) |
                             (infoBytes[2] << 16) |
                             (static_cast<std::uint32_t>(infoBytes[3]) << 24);
  if (size < kBmpMinimumInfoHeader) return kErrInvalidBmp;
  if (!file.ReadExact(infoBytes + 4, kDIBHeaderBytes - 4)) return kErrReadFile;
  info = LoadDIBHeader(infoBytes);
  return kErrNone;
}

bool ReadBmpColorTable(CodecFile& file, const BITMAPINFOHEADER& info, std::uint32_t count,
                       RGBQUAD* table) {
  if (count == 0) return true;
  if (count > 256 || !file.Seek(BmpColorTableOffset(info), SEEK_SET)) return false;
  static_assert(sizeof(RGBQUAD) == 4, "the table is read as it is stored");
  return file.ReadExact(table, count * sizeof(RGBQUAD));
}
