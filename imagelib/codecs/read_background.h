// The colour that readers composite a file's alpha onto. It is the PNG
// reader's background, so that a picture with alpha shows the same whether it
// was stored as PNG, BMP, TGA or PCX.
#pragma once

#include <algorithm>
#include <cstdint>

#include "imagelib/core/library_state.h"

struct ReadBackground {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

// The calling thread's background; channels above 255 count as 255.
[[nodiscard]] inline ReadBackground CurrentReadBackground() {
  const PngColor16& c = ThreadState().pngBackground;
  auto clamp = [](std::uint16_t v) {
    return static_cast<std::uint8_t>(std::min<unsigned>(v, 255));
  };
  return {clamp(c.red), clamp(c.green), clamp(c.blue)};
}

// (value x alpha + background x (255 - alpha)) / 255, rounded.
[[nodiscard]] inline std::uint8_t BlendChannel(unsigned value, unsigned alpha,
                                               unsigned background) {
  const unsigned x = value * alpha + background * (255 - alpha) + 128;
  return static_cast<std::uint8_t>((x + (x >> 8)) >> 8);
}

// One red, green, blue pixel in place.
inline void BlendPixel(std::uint8_t* rgb, unsigned alpha, const ReadBackground& background) {
  rgb[0] = BlendChannel(rgb[0], alpha, background.red);
  rgb[1] = BlendChannel(rgb[1], alpha, background.green);
  rgb[2] = BlendChannel(rgb[2], alpha, background.blue);
}
