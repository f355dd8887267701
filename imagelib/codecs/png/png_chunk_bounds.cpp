/*
 * Walks from chunk to chunk by seeking, reading only each eight-byte length and type, and compares
 * the declared length with the bytes left.
 */
#include "imagelib/codecs/png/png_chunk_bounds.h"

#include <cstdint>
#include <cstdio>

#include "imagelib/core/codec_file.h"
#include "platform/byte_order.h"

bool PngChunksFitFile(CodecFile& file, long long fileBytes) {
  constexpr long long kSignatureBytes = 8;
  constexpr long long kChunkOverhead = 12;  // length, type, CRC
  long long offset = kSignatureBytes;
  bool fits = true;
  while (offset + kChunkOverhead <= fileBytes) {
    std::uint8_t header[8];
    if (!file.Seek(static_cast<long>(offset), SEEK_SET) || !file.ReadExact(header, sizeof header)) {
      break;  // unreadable here: libpng reports it
    }
    const long long length = byteorder::GetBE32(header);
    // In a 100-byte file, the chunk at offset 8 may hold at most 80 bytes of data.
    if (length > fileBytes - offset - kChunkOverhead) {
      fits = false;
      break;
    }
    if (header[4] == 'I' && header[5] == 'E' && header[6] == 'N' && header[7] == 'D') break;
    offset += kChunkOverhead + length;
  }
  // The seek comes first so that a misfit rewinds too; a failed rewind also gives false.
  return file.Seek(0, SEEK_SET) && fits;
}
