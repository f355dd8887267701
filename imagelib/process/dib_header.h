// The packed device-independent bitmap layout: its 40-byte header, row stride
// and colour-table length. A packed DIB is the header, then the colour table
// (RGBQUAD entries), then the rows bottom row first, each padded to 4 bytes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

static_assert(std::endian::native == std::endian::little,
              "the packed DIB header is stored little-endian, as laid out in memory");

// Field order and widths are the stored byte layout; the struct has no padding.
struct BITMAPINFOHEADER {
  std::uint32_t biSize;
  std::int32_t biWidth;
  std::int32_t biHeight;  // positive: bottom row stored first; negative: top row first
  std::uint16_t biPlanes;
  std::uint16_t biBitCount;
  std::uint32_t biCompression;
  std::uint32_t biSizeImage;
  std::int32_t biXPelsPerMeter;
  std::int32_t biYPelsPerMeter;
  std::uint32_t biClrUsed;
  std::uint32_t biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

inline constexpr std::uint32_t BI_RGB = 0;
inline constexpr std::uint32_t BI_RLE8 = 1;
inline constexpr std::uint32_t BI_RLE4 = 2;
inline constexpr std::uint32_t BI_BITFIELDS = 3;

inline constexpr std::size_t kDIBHeaderBytes = sizeof(BITMAPINFOHEADER);

// Copies the header out of (or into) a byte buffer of at least 40 bytes; the
// buffer needs no particular alignment.
inline BITMAPINFOHEADER LoadDIBHeader(const void* bytes) {
  BITMAPINFOHEADER header;
  std::memcpy(&header, bytes, sizeof header);
  return header;
}
inline void StoreDIBHeader(void* bytes, const BITMAPINFOHEADER& header) {
  std::memcpy(bytes, &header, sizeof header);
}

// ((width x bitCount + 31) / 32) x 4. nullopt when width or bitCount is not
// positive or the stride cannot be represented.
[[nodiscard]] constexpr std::optional<std::size_t> DIBStride(std::int64_t width,
                                                             std::int64_t bitCount) {
  if (width <= 0 || bitCount <= 0) return std::nullopt;
  const auto w = static_cast<std::uint64_t>(width);
  const auto b = static_cast<std::uint64_t>(bitCount);
  std::uint64_t bits = 0;
  if (__builtin_mul_overflow(w, b, &bits) || bits > UINT64_MAX - 31) return std::nullopt;
  const std::uint64_t stride = (bits + 31) / 32 * 4;
  if (stride > SIZE_MAX) return std::nullopt;
  return static_cast<std::size_t>(stride);
}

// Entries of the colour table: biClrUsed when nonzero, else 2^bitCount for bit
// counts 1 to 8, else none.
[[nodiscard]] constexpr std::uint32_t DIBColourTableEntries(const BITMAPINFOHEADER& header) {
  if (header.biClrUsed != 0) return header.biClrUsed;
  if (header.biBitCount >= 1 && header.biBitCount <= 8) return 1u << header.biBitCount;
  return 0;
}
