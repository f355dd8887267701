// Photos whose pixels are stored turned or mirrored, with an orientation
// (the EXIF and TIFF tag, 1 to 8) that says how to show them: readers put
// every stored row into its place in the upright picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// 1 as stored, 2 mirrored left to right, 3 turned half round, 4 mirrored top
// to bottom, 5 mirrored about the top-left to bottom-right diagonal, 6 to be
// turned a quarter clockwise, 7 mirrored about the other diagonal, 8 to be
// turned a quarter anticlockwise.
inline constexpr int kOrientationAsStored = 1;

[[nodiscard]] constexpr bool IsOrientation(int value) { return value >= 1 && value <= 8; }

// Orientations 5 to 8 exchange width and height.
[[nodiscard]] constexpr bool SwapsAxes(int orientation) {
  return orientation >= 5 && orientation <= 8;
}

// Writes the rows of a stored picture of 3-byte pixels, in any order, into
// their place in the upright picture.
class UprightRows {
 public:
  // `upright` holds storedWidth x storedHeight pixels. An orientation
  // outside 1 to 8 is taken as 1.
  UprightRows(std::uint8_t* upright, std::size_t storedWidth, std::size_t storedHeight,
              int orientation)
      : upright_(upright),
        width_(storedWidth),
        height_(storedHeight),
        orientation_(IsOrientation(orientation) ? orientation : kOrientationAsStored) {}

  [[nodiscard]] std::size_t uprightWidth() const {
    return SwapsAxes(orientation_) ? height_ : width_;
  }
  [[nodiscard]] std::size_t uprightHeight() const {
    return SwapsAxes(orientation_) ? width_ : height_;
  }

  // Stored row `y` (storedWidth pixels).
  void Row(const std::uint8_t* rgb, std::size_t y) const {
    const auto w = static_cast<std::ptrdiff_t>(width_);
    const auto h = static_cast<std::ptrdiff_t>(height_);
    const auto r = static_cast<std::ptrdiff_t>(y);
    const auto across = static_cast<std::ptrdiff_t>(uprightWidth());
    // The upright pixel of stored pixel 0 of the row, and the step from one
    // stored pixel to the next, both in pixels.
    std::ptrdiff_t first = 0;
    std::ptrdiff_t step = 1;
    switch (orientation_) {
      case 2: first = r * across + w - 1, step = -1; break;
      case 3: first = (h - 1 - r) * across + w - 1, step = -1; break;
      case 4: first = (h - 1 - r) * across, step = 1; break;
      case 5: first = r, step = across; break;
      case 6: first = h - 1 - r, step = across; break;
      case 7: first = (w - 1) * across + h - 1 - r, step = -across; break;
      case 8: first = (w - 1) * across + r, step = -across; break;
      default: std::memcpy(upright_ + r * across * 3, rgb, width_ * 3); return;
    }
    std::ptrdiff_t at = first * 3;
    const std::ptrdiff_t bytes = step * 3;
    for (std::size_t x = 0; x < width_; ++x, rgb += 3, at += bytes) {
      std::uint8_t* d = upright_ + at;
      d[0] = rgb[0];
      d[1] = rgb[1];
      d[2] = rgb[2];
    }
  }

 private:
  std::uint8_t* const upright_;
  const std::size_t width_;
  const std::size_t height_;
  const int orientation_;
};
