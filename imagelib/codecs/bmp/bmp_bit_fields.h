// Pixels of 16- and 32-bit BMP files whose channels are given by bit masks.
#pragma once

#include <cstdint>
#include <vector>

// One channel of a bit-field pixel, widened to 8 bits as v x 255 / max,
// rounded (an 8-bit channel stays as it is).
class BitFieldChannel {
 public:
  // False when the set bits of `mask` are not one contiguous run. A mask of 0
  // gives a channel that is always 0.
  [[nodiscard]] bool Set(std::uint32_t mask);
  [[nodiscard]] bool present() const { return max_ != 0; }
  [[nodiscard]] std::uint8_t operator()(std::uint32_t pixel) const {
    const std::uint32_t v = (pixel >> shift_) & max_;
    return lut_.empty() ? Widen(v) : lut_[v];
  }

 private:
  [[nodiscard]] std::uint8_t Widen(std::uint32_t v) const {
    return static_cast<std::uint8_t>((std::uint64_t{v} * 255 + max_ / 2) / max_);
  }

  unsigned shift_ = 0;
  std::uint32_t max_ = 0;
  // The widened values of channels of up to 16 bits, looked up per pixel.
  std::vector<std::uint8_t> lut_;
};

// The layout of a bit-field file: its depth and its four channels.
class BitFieldPixels {
 public:
  // False when the depth is not 16 or 32, a mask does not fit the depth or is
  // not contiguous, or no colour mask is set.
  [[nodiscard]] bool Set(unsigned bits, const std::uint32_t masks[4]);
  [[nodiscard]] bool hasAlpha() const { return alpha_.present(); }

  // One stored row of `width` pixels into red, green, blue bytes; the alpha
  // of each pixel goes to `alpha` when the layout has alpha.
  void Row(const std::uint8_t* source, std::uint8_t* rgb, std::uint8_t* alpha, int width) const;

 private:
  unsigned bytes_ = 0;
  BitFieldChannel red_, green_, blue_, alpha_;
};
