// The 18-byte header at the start of every TGA file.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kTgaHeaderBytes = 18;

// Image types.
inline constexpr std::uint8_t kTgaColourMapped = 1;
inline constexpr std::uint8_t kTgaTrueColour = 2;
inline constexpr std::uint8_t kTgaGrey = 3;
inline constexpr std::uint8_t kTgaRleColourMapped = 9;
inline constexpr std::uint8_t kTgaRleTrueColour = 10;
inline constexpr std::uint8_t kTgaRleGrey = 11;

// Descriptor bits: rows are stored top row first; pixels of a row are
// stored right to left.
inline constexpr std::uint8_t kTgaTopFirst = 0x20;
inline constexpr std::uint8_t kTgaRightToLeft = 0x10;
// Descriptor bits 0 to 3: the number of attribute (alpha) bits per pixel.
inline constexpr std::uint8_t kTgaAttributeBits = 0x0F;

struct TgaHeader {
  std::uint8_t idLength = 0;
  std::uint8_t colourMapType = 0;
  std::uint8_t imageType = 0;
  std::uint16_t colourMapFirst = 0;
  std::uint16_t colourMapLength = 0;
  std::uint8_t colourMapEntryBits = 0;
  std::uint16_t xOrigin = 0;
  std::uint16_t yOrigin = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint8_t pixelBits = 0;
  std::uint8_t descriptor = 0;
};

[[nodiscard]] TgaHeader DecodeTgaHeader(const std::uint8_t* bytes);
void EncodeTgaHeader(const TgaHeader& header, std::uint8_t* bytes);
