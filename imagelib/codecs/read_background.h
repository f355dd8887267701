// The colour that readers composite a file's alpha onto, and the compositing.
// It is the PNG reader's background, so that a picture with alpha shows the
// same whether it was stored as PNG, BMP, TGA or PCX.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "imagelib/core/library_state.h"

struct ReadBackground {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

// The calling thread's background; channels above 255 count as 255.
[[nodiscard]] inline ReadBackground CurrentReadBackground() {
  const PngColour16& c = ThreadState().pngBackground;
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

// Composites the rows of a whole image, one at a time in the order they are
// stored, onto the read background. Some formats have an alpha byte that
// opaque pictures leave at 0 everywhere: with `fromFirstSet`, alpha counts
// only from the first pixel that sets it, and the rows stored before that
// one were wholly transparent.
class AlphaRows {
 public:
  // `pixels`: the image, `width` x `height` pixels of 3 bytes, its rows
  // stored bottom row first or top row first.
  AlphaRows(std::uint8_t* pixels, std::size_t width, std::size_t height, bool bottomFirst,
            bool fromFirstSet)
      : pixels_(pixels),
        width_(width),
        height_(height),
        bottomFirst_(bottomFirst),
        seen_(!fromFirstSet) {}

  // The stored row `stored` (0 first), already converted into `rgb`, with
  // one alpha byte per pixel.
  void Row(std::uint8_t* rgb, const std::uint8_t* alpha, std::size_t stored) {
    if (!seen_) {
      if (std::all_of(alpha, alpha + width_, [](std::uint8_t a) { return a == 0; })) return;
      seen_ = true;
      for (std::size_t i = 0; i < stored; ++i) {
        std::uint8_t* d = pixels_ + (bottomFirst_ ? height_ - 1 - i : i) * width_ * 3;
        for (std::size_t x = 0; x < width_; ++x, d += 3) {
          d[0] = background_.red;
          d[1] = background_.green;
          d[2] = background_.blue;
        }
      }
    }
    for (std::size_t x = 0; x < width_; ++x) {
      if (alpha[x] != 255) BlendPixel(rgb + 3 * x, alpha[x], background_);
    }
  }

 private:
  std::uint8_t* const pixels_;
  const std::size_t width_;
  const std::size_t height_;
  const bool bottomFirst_;
  const ReadBackground background_ = CurrentReadBackground();
  bool seen_;
};
