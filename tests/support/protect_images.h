// Deterministic pixel patterns for the KRN tests, fixtures and benchmarks: a
// photo-like gradient with noise, and indexed images with a ramp palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/colour_types.h"

namespace protectimages {

// Red, green, blue per pixel, rows top first: smooth gradients with a few
// levels of noise, which compresses about as well as a photograph.
inline std::vector<std::uint8_t> GradientNoiseRgb(int width, int height, std::uint32_t seed = 1) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  std::uint32_t state = seed * 2654435761u + 12345u;
  std::size_t i = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      state = state * 1664525u + 1013904223u;
      const int noise = static_cast<int>((state >> 24) % 9) - 4;
      const int r = x * 255 / (width > 1 ? width - 1 : 1) + noise;
      const int g = y * 255 / (height > 1 ? height - 1 : 1) - noise;
      const int b = ((x + y) * 128 / (width + height)) + 64 + noise / 2;
      rgb[i++] = static_cast<std::uint8_t>(r < 0 ? 0 : r > 255 ? 255 : r);
      rgb[i++] = static_cast<std::uint8_t>(g < 0 ? 0 : g > 255 ? 255 : g);
      rgb[i++] = static_cast<std::uint8_t>(b < 0 ? 0 : b > 255 ? 255 : b);
    }
  }
  return rgb;
}

// One index per pixel, cycling through `count` entries.
inline std::vector<std::uint8_t> IndexPattern(int width, int height, int count) {
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    indices[i] = static_cast<std::uint8_t>((i / 3 + i % 7) % static_cast<std::size_t>(count));
  }
  return indices;
}

inline std::vector<RGBQUAD> RampPalette(int count) {
  std::vector<RGBQUAD> palette(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    palette[static_cast<std::size_t>(i)] =
        RGBQUAD{static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 7),
                static_cast<std::uint8_t>(i), 0};
  }
  return palette;
}

}  // namespace protectimages
