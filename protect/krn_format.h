// The byte layout of KRN files, shared by the reader, the writer and the tools
// that inspect files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/byte_order.h"

namespace krn {

inline constexpr char kMagic[3] = {'K', 'R', 'N'};
inline constexpr std::size_t kMagicBytes = 3;
inline constexpr std::size_t kIdOffset = 3;
inline constexpr std::size_t kHeaderOffset = 131;
inline constexpr std::size_t kHeaderBytes = 80;
inline constexpr std::size_t kRowBlockBytes = 8;
inline constexpr std::size_t kTextBytes = 32;
// Longest text stored: the field keeps one byte for its terminator.
inline constexpr std::size_t kMaxTextLength = kTextBytes - 1;
inline constexpr int kMaxPaletteCount = 256;
inline constexpr int kMaxDimension = 65535;
inline constexpr std::uint16_t kVersion = 1;

// Field offsets within the 80-byte header.
inline constexpr std::size_t kHeaderSizeField = 0;
inline constexpr std::size_t kWidthField = 2;
inline constexpr std::size_t kHeightField = 4;
inline constexpr std::size_t kBytesPerPixelField = 6;
inline constexpr std::size_t kPaletteCountField = 8;
inline constexpr std::size_t kVersionField = 10;
inline constexpr std::size_t kDayField = 12;
inline constexpr std::size_t kMonthField = 13;
inline constexpr std::size_t kYearField = 14;
inline constexpr std::size_t kProgramField = 16;
inline constexpr std::size_t kAuthorField = 48;

[[nodiscard]] constexpr std::size_t RoundUpToBlock(std::size_t n) { return (n + 7) / 8 * 8; }

// The work buffer of a row: twice the row's bytes, rounded up to whole cipher
// blocks so that the P bytes of a row that compressed to nearly twice its
// size still fit.
[[nodiscard]] constexpr std::size_t WorkBufferBytes(std::size_t rowBytes) {
  return RoundUpToBlock(2 * rowBytes);
}

// The file's fields are little-endian.
using byteorder::GetLE16;
using byteorder::GetLE32;
using byteorder::PutLE16;
using byteorder::PutLE32;

}  // namespace krn
