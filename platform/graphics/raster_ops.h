// Raster operations: how a block transfer combines its source, the brush
// pattern and the destination, bit by bit, as given by the operation's code.
#pragma once

#include <QImage>
#include <cstdint>

namespace platform {

// The operation index (bits 16-23 of a raster operation): bit (p << 2 | s << 1 |
// d) of it is the result for pattern bit p, source bit s, destination bit d.
constexpr std::uint8_t RopIndex(std::uint32_t rop) {
  return static_cast<std::uint8_t>((rop >> 16) & 0xFF);
}

// Whether an operation reads the source, the pattern or the destination.
constexpr bool RopUsesSource(std::uint32_t rop) {
  const std::uint8_t i = RopIndex(rop);
  return ((i >> 2) & 0x33) != (i & 0x33);
}
constexpr bool RopUsesPattern(std::uint32_t rop) {
  const std::uint8_t i = RopIndex(rop);
  return ((i >> 4) & 0x0F) != (i & 0x0F);
}
constexpr bool RopUsesDestination(std::uint32_t rop) {
  const std::uint8_t i = RopIndex(rop);
  return ((i >> 1) & 0x55) != (i & 0x55);
}

// The result for 32 bits of pattern, source and destination at once.
constexpr std::uint32_t ApplyRop(std::uint8_t index, std::uint32_t p, std::uint32_t s,
                                 std::uint32_t d) {
  std::uint32_t result = 0;
  for (int i = 0; i < 8; ++i) {
    if ((index >> i) & 1) {
      result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
  }
  return result;
}

// destination = op(pattern, source, destination) for every pixel; all three
// are RGB32 images of one size (pattern or source may be null images when the
// operation does not read them). The result's fourth byte is opaque.
void CombineImages(std::uint32_t rop, const QImage& pattern, const QImage& source,
                   QImage& destination);

}  // namespace platform
