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

  // Rows a quarter turn moves are best handed over a few at a time: the
  // pixels of consecutive stored rows lie side by side in the upright one.
  static constexpr std::size_t kBatchRows = 16;

  // Stored pixels `x` to x + count - 1 of stored row `y` (the part of a row
  // one tile holds), one after the other in `rgb`.
  void RowPart(const std::uint8_t* rgb, std::size_t y, std::size_t x, std::size_t count) const {
    std::ptrdiff_t at =
        (Start(static_cast<std::ptrdiff_t>(y)) + static_cast<std::ptrdiff_t>(x) * Step()) * 3;
    for (std::size_t i = 0; i < count; ++i, rgb += 3, at += Step() * 3) Put(at, rgb);
  }

  // Stored row `y` (storedWidth pixels).
  void Row(const std::uint8_t* rgb, std::size_t y) const { Rows(rgb, y, 1); }

  // `count` consecutive stored rows from `y` on, one after the other in `rgb`.
  void Rows(const std::uint8_t* rgb, std::size_t y, std::size_t count) const {
    const auto start = [this](std::ptrdiff_t r) { return Start(r); };
    const std::ptrdiff_t step = Step();
    const std::size_t rowBytes = width_ * 3;
    if (!SwapsAxes(orientation_)) {
      for (std::size_t i = 0; i < count; ++i, rgb += rowBytes) {
        const std::ptrdiff_t first = start(static_cast<std::ptrdiff_t>(y + i));
        if (step == 1) {
          std::memcpy(upright_ + first * 3, rgb, rowBytes);
          continue;
        }
        std::ptrdiff_t at = first * 3;
        for (std::size_t x = 0; x < width_; ++x, at -= 3) Put(at, rgb + 3 * x);
      }
      return;
    }
    // Column by column of the stored rows, so that the writes run along the
    // upright rows.
    const std::ptrdiff_t first = start(static_cast<std::ptrdiff_t>(y));
    const std::ptrdiff_t next = start(static_cast<std::ptrdiff_t>(y) + 1) - first;
    for (std::size_t x = 0; x < width_; ++x) {
      std::ptrdiff_t at = (first + static_cast<std::ptrdiff_t>(x) * step) * 3;
      const std::uint8_t* s = rgb + 3 * x;
      for (std::size_t i = 0; i < count; ++i, s += rowBytes, at += next * 3) Put(at, s);
    }
  }

 private:
  // For stored row r: the upright pixel of its pixel 0, and the step from one
  // stored pixel to the next, both in pixels.
  [[nodiscard]] std::ptrdiff_t Start(std::ptrdiff_t r) const {
    const auto w = static_cast<std::ptrdiff_t>(width_);
    const auto h = static_cast<std::ptrdiff_t>(height_);
    const auto across = static_cast<std::ptrdiff_t>(uprightWidth());
    switch (orientation_) {
      case 2: return r * across + w - 1;
      case 3: return (h - 1 - r) * across + w - 1;
      case 4: return (h - 1 - r) * across;
      case 5: return r;
      case 6: return h - 1 - r;
      case 7: return (w - 1) * across + h - 1 - r;
      case 8: return (w - 1) * across + r;
      default: return r * across;
    }
  }
  [[nodiscard]] std::ptrdiff_t Step() const {
    const auto across = static_cast<std::ptrdiff_t>(uprightWidth());
    return orientation_ == 2 || orientation_ == 3   ? -1
           : orientation_ == 5 || orientation_ == 6 ? across
           : orientation_ == 7 || orientation_ == 8 ? -across
                                                    : 1;
  }

  void Put(std::ptrdiff_t at, const std::uint8_t* rgb) const {
    std::uint8_t* d = upright_ + at;
    d[0] = rgb[0];
    d[1] = rgb[1];
    d[2] = rgb[2];
  }

  std::uint8_t* const upright_;
  const std::size_t width_;
  const std::size_t height_;
  const int orientation_;
};
