/*
 * Turns the start of a BMP stream into fixed structures and back, field by field in little-endian
 * order. ReadBmpHeaders comes first: it fills BmpInfo from whichever info header it meets, and
 * ReadBmpColourTable relies on the table offset and entry size left there. Header reads run
 * forward from the current position, while the table read seeks.
 */
#include "imagelib/codecs/bmp/bmp_headers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/byte_order.h"

using byteorder::GetLE16;
using byteorder::GetLE32;
using byteorder::PutLE16;
using byteorder::PutLE32;

// The fields sit at offsets 2, 6, 8 and 10, so the bytes cannot simply be copied over the struct,
// whose 32-bit size would normally be aligned to offset 4.
BmpFileHeader DecodeBmpFileHeader(const std::uint8_t* bytes) {
  BmpFileHeader h;
  h.type[0] = bytes[0];
  h.type[1] = bytes[1];
  h.size = GetLE32(bytes + 2);
  h.reserved1 = GetLE16(bytes + 6);
  h.reserved2 = GetLE16(bytes + 8);
  h.offBits = GetLE32(bytes + 10);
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

ImageError ReadBmpHeaders(CodecFile& file, BmpFileHeader& fileHeader, BmpInfo& info) {
  std::uint8_t fileBytes[kBmpFileHeaderBytes];
  if (!file.ReadExact(fileBytes, kBmpFileHeaderBytes)) return kErrReadFile;
  fileHeader = DecodeBmpFileHeader(fileBytes);
  if (!IsBmpType(fileHeader)) return kErrInvalidBmp;
  // The size comes first: it says how the fields after it are laid out.
  std::uint8_t sizeBytes[4];
  if (!file.ReadExact(sizeBytes, 4)) return kErrReadFile;
  const std::uint32_t size = GetLE32(sizeBytes);
  info = BmpInfo{};
  if (size == kBmpCoreHeaderBytes) {
    std::uint8_t core[kBmpCoreHeaderBytes - 4];
    if (!file.ReadExact(core, sizeof core)) return kErrReadFile;
    info.core = true;
    info.header.biSize = size;
    // Core sizes are unsigned 16-bit values, so the height is never negative and the rows count as
    // bottom first.
    info.header.biWidth = GetLE16(core);
    info.header.biHeight = GetLE16(core + 2);
    info.header.biPlanes = GetLE16(core + 4);
    info.header.biBitCount = GetLE16(core + 6);
    info.colourEntryBytes = 3;
    info.colourTableOffset = static_cast<long>(kBmpFileHeaderBytes + size);
    return kErrNone;
  }
  if (size < kBmpOs2MinimumHeader) return kErrInvalidBmp;
  // The 40-byte fields and, in the longer headers, the four masks after them.
  constexpr std::uint32_t kMaskedHeaderBytes = 56;
  // Zero filling makes the fields a short header lacks read as 0: a 16-byte header ends at
  // biBitCount, so its compression comes out as BI_RGB.
  std::uint8_t bytes[kMaskedHeaderBytes] = {};
  std::memcpy(bytes, sizeBytes, 4);
  const std::uint32_t stored = std::min(size, kMaskedHeaderBytes);
  if (!file.ReadExact(bytes + 4, stored - 4)) return kErrReadFile;
  info.header = LoadDIBHeader(bytes);
  // Below 64 bytes every size but 40, 52 and 56 counts as OS/2; from 64 up only 64 itself does.
  info.os2 = size < 64 ? size != 40 && size != 52 && size != 56 : size == 64;
  info.colourTableOffset = static_cast<long>(kBmpFileHeaderBytes) + static_cast<long>(size);
  const std::uint32_t compression = info.header.biCompression;
  const bool bitFields =
      !info.os2 && (compression == BI_BITFIELDS || compression == kBiAlphaBitFields);
  if (!bitFields) return kErrNone;
  if (size == kDIBHeaderBytes) {
    // The masks follow the header, before the colour table.
    const std::size_t maskBytes = compression == kBiAlphaBitFields ? 16 : 12;
    // Even four masks just fit: 40 + 16 = 56 bytes. Three masks move the table from offset 54 to
    // 66.
    if (!file.ReadExact(bytes + kDIBHeaderBytes, maskBytes)) return kErrReadFile;
    info.colourTableOffset += static_cast<long>(maskBytes);
  }
  const std::uint32_t maskCount =
      size >= kMaskedHeaderBytes || compression == kBiAlphaBitFields ? 4 : 3;
  for (std::uint32_t i = 0; i < maskCount; ++i)
    info.masks[i] = GetLE32(bytes + kDIBHeaderBytes + 4 * i);
  return kErrNone;
}

bool ReadBmpColourTable(CodecFile& file, const BmpInfo& info, std::uint32_t count, RGBQUAD* table) {
  if (count == 0) return true;
  // Headers over 56 bytes are not read to their end, hence the seek: with 124 bytes, reading
  // stopped at offset 70 but the table starts at 138.
  if (count > 256 || !file.Seek(info.colourTableOffset, SEEK_SET)) return false;
  static_assert(sizeof(RGBQUAD) == 4, "the table is read as it is stored");
  if (info.colourEntryBytes == 4) return file.ReadExact(table, count * sizeof(RGBQUAD));
  std::uint8_t entries[256 * 3];
  if (!file.ReadExact(entries, count * 3)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    table[i] = RGBQUAD{entries[3 * i], entries[3 * i + 1], entries[3 * i + 2], 0};
  }
  return true;
}
