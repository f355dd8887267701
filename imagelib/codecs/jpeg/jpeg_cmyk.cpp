/*
 * Turns each CMYK pixel into RGB by multiplying the complements of ink and black, in integer
 * arithmetic only.
 */
#include "imagelib/codecs/jpeg/jpeg_cmyk.h"

namespace {

// a x b / 255, rounded to nearest, exact for all byte pairs.
std::uint8_t Scale255(unsigned a, unsigned b) {
  // For 255 and 128, t is 32768 and the result 128.
  const unsigned t = a * b + 128;
  return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

}  // namespace

void CmykRowToRgb(const std::uint8_t* cmyk, std::uint8_t* rgb, int width,
                  CmykConvention convention) {
  const unsigned flip = convention == CmykConvention::Plain ? 255u : 0u;
  for (int x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
    // XOR with 255 equals 255 minus the byte.
    const unsigned white = cmyk[3] ^ flip;
    rgb[0] = Scale255(cmyk[0] ^ flip, white);
    rgb[1] = Scale255(cmyk[1] ^ flip, white);
    rgb[2] = Scale255(cmyk[2] ^ flip, white);
  }
}
