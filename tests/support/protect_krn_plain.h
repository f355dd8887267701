// KRN files in the clear, for tests and the fuzz target: build the plain bytes
// of a file field by field, then encipher (or decipher) them span by span just
// as the writer does, so that damaged headers and row records can be made under
// a known key.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

#include "protect/blowfish.h"
#include "protect/krn_format.h"

namespace krnplain {

struct Header {
  int headerSize = 80;
  int width = 1;
  int height = 1;
  int bytesPerPixel = 3;
  int paletteCount = 0;
  int version = 1;
  int day = 1;
  int month = 1;
  int year = 2024;
  std::string program = "Korrin";
  std::string author;
};

// Magic, a zero id and the 80 plain header bytes.
inline std::vector<std::uint8_t> Prefix(const Header& h) {
  std::vector<std::uint8_t> out(krn::kHeaderOffset + krn::kHeaderBytes, 0);
  std::copy_n(krn::kMagic, krn::kMagicBytes, out.begin());
  std::uint8_t* p = out.data() + krn::kHeaderOffset;
  krn::PutLE16(p + krn::kHeaderSizeField, static_cast<std::uint16_t>(h.headerSize));
  krn::PutLE16(p + krn::kWidthField, static_cast<std::uint16_t>(h.width));
  krn::PutLE16(p + krn::kHeightField, static_cast<std::uint16_t>(h.height));
  krn::PutLE16(p + krn::kBytesPerPixelField, static_cast<std::uint16_t>(h.bytesPerPixel));
  krn::PutLE16(p + krn::kPaletteCountField, static_cast<std::uint16_t>(h.paletteCount));
  krn::PutLE16(p + krn::kVersionField, static_cast<std::uint16_t>(h.version));
  p[krn::kDayField] = static_cast<std::uint8_t>(h.day);
  p[krn::kMonthField] = static_cast<std::uint8_t>(h.month);
  krn::PutLE16(p + krn::kYearField, static_cast<std::uint16_t>(h.year));
  std::copy_n(h.program.begin(), std::min(h.program.size(), krn::kTextBytes),
              p + krn::kProgramField);
  std::copy_n(h.author.begin(), std::min(h.author.size(), krn::kTextBytes), p + krn::kAuthorField);
  return out;
}

// A complete zlib stream of `bytes` at the default level.
inline std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<std::uint8_t> out(size);
  compress(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()));
  out.resize(size);
  return out;
}

// Appends a row record: the (L, P) block and `bodyBytes` bytes (normally P)
// holding `data`, zero filled.
inline void AppendRow(std::vector<std::uint8_t>& file, const std::vector<std::uint8_t>& data,
                      std::uint32_t compressed, std::uint32_t padded, std::size_t bodyBytes) {
  std::uint8_t block[8];
  krn::PutLE32(block, compressed);
  krn::PutLE32(block + 4, padded);
  file.insert(file.end(), block, block + 8);
  std::vector<std::uint8_t> body(bodyBytes, 0);
  std::copy_n(data.begin(), std::min(data.size(), bodyBytes), body.begin());
  file.insert(file.end(), body.begin(), body.end());
}

inline void AppendRow(std::vector<std::uint8_t>& file, const std::vector<std::uint8_t>& stream) {
  const auto length = static_cast<std::uint32_t>(stream.size());
  const auto padded = static_cast<std::uint32_t>(krn::RoundUpToBlock(length));
  AppendRow(file, stream, length, padded, padded);
}

enum class Direction { Encipher, Decipher };

// Runs the cipher over every enciphered span of a KRN file in place, finding
// the spans from the plain values (read before enciphering, after
// deciphering). Spans cut off by the end of the data are processed as far as
// they go.
inline void Transform(std::vector<std::uint8_t>& file, const BlowfishSchedule& schedule,
                      Direction direction) {
  auto run = [&](std::size_t pos, std::size_t length) {
    length = std::min(length, file.size() - std::min(pos, file.size()));
    if (length == 0) return;
    if (direction == Direction::Encipher) {
      static_cast<void>(schedule.EncryptBuffer(file.data() + pos, length));
    } else {
      static_cast<void>(schedule.DecryptBuffer(file.data() + pos, length));
    }
  };
  std::size_t pos = krn::kHeaderOffset;
  if (file.size() < pos + krn::kHeaderBytes) return;
  if (direction == Direction::Decipher) run(pos, krn::kHeaderBytes);
  const std::uint8_t* h = file.data() + pos;
  const std::size_t headerSize = krn::GetLE16(h + krn::kHeaderSizeField);
  const int bytesPerPixel = krn::GetLE16(h + krn::kBytesPerPixelField);
  const std::size_t paletteBytes =
      bytesPerPixel == 1 ? std::size_t{krn::GetLE16(h + krn::kPaletteCountField)} * 4 : 0;
  if (direction == Direction::Encipher) run(pos, krn::kHeaderBytes);
  pos += krn::kHeaderBytes;
  run(pos, paletteBytes);
  pos += paletteBytes;
  if (headerSize > krn::kHeaderBytes + paletteBytes) {
    pos += headerSize - krn::kHeaderBytes - paletteBytes;
  }
  while (pos + krn::kRowBlockBytes <= file.size()) {
    if (direction == Direction::Decipher) run(pos, krn::kRowBlockBytes);
    const std::size_t padded = krn::GetLE32(file.data() + pos + 4);
    if (direction == Direction::Encipher) run(pos, krn::kRowBlockBytes);
    pos += krn::kRowBlockBytes;
    run(pos, padded);
    if (padded > file.size() - pos) break;
    pos += padded;
  }
}

}  // namespace krnplain
