// The 128-byte header record at the start of every PCX file.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kPcxHeaderBytes = 128;
inline constexpr std::uint8_t kPcxManufacturer = 10;

struct PcxHeader {
  std::uint8_t manufacturer = 0;
  std::uint8_t version = 0;
  std::uint8_t encoding = 0;
  std::uint8_t bitsPerPixel = 0;
  std::uint16_t xMin = 0;
  std::uint16_t yMin = 0;
  std::uint16_t xMax = 0;
  std::uint16_t yMax = 0;
  std::uint16_t horizontalDpi = 0;
  std::uint16_t verticalDpi = 0;
  std::uint8_t colorMap[48] = {};  // 16 x (red, green, blue)
  std::uint8_t reserved = 0;
  std::uint8_t planes = 0;
  std::uint16_t bytesPerLine = 0;
  std::uint16_t paletteInfo = 0;
};

// Fields from the 128 bytes of a file (little-endian).
[[nodiscard]] PcxHeader DecodePcxHeader(const std::uint8_t* bytes);
// The 128 bytes of `header`; the filler after the fields is zero.
void EncodePcxHeader(const PcxHeader& header, std::uint8_t* bytes);

// The image size: the window's extent in the 16-bit arithmetic of the format,
// so a window whose maximum lies below its minimum wraps around.
[[nodiscard]] inline std::uint16_t PcxWidth(const PcxHeader& h) {
  return static_cast<std::uint16_t>(h.xMax - h.xMin + 1);
}
[[nodiscard]] inline std::uint16_t PcxHeight(const PcxHeader& h) {
  return static_cast<std::uint16_t>(h.yMax - h.yMin + 1);
}
