/*
 * Turns the channel masks of a bit-field BMP into shifts and lookup tables once, in Set, so that
 * Row only shifts, masks and looks up; Row needs a Set that returned true.
 */
#include "imagelib/codecs/bmp/bmp_bit_fields.h"

#include <bit>
#include <cstddef>

bool BitFieldChannel::Set(std::uint32_t mask) {
  if (mask == 0) {
    shift_ = 0;
    max_ = 0;
    lut_.assign(1, 0);
    return true;
  }
  shift_ = static_cast<unsigned>(std::countr_zero(mask));
  max_ = mask >> shift_;
  // A contiguous run shifted down is 2^n - 1, which shares no bit with its successor: 0xF800 gives
  // 31 & 32 = 0, while 0x0500 gives 5 & 6 = 4 and fails.
  if ((max_ & (max_ + 1)) != 0) return false;
  lut_.clear();
  // Wider channels leave the table empty, which makes operator() compute each value instead.
  if (std::bit_width(max_) <= 16) {
    lut_.resize(std::size_t{max_} + 1);
    for (std::uint32_t v = 0; v <= max_; ++v) lut_[v] = Widen(v);
  }
  return true;
}

bool BitFieldPixels::Set(unsigned bits, const std::uint32_t masks[4]) {
  if (bits != 16 && bits != 32) return false;
  bytes_ = bits / 8;
  if (bits == 16) {
    for (int i = 0; i < 4; ++i) {
      if (masks[i] > 0xFFFF) return false;
    }
  }
  if ((masks[0] | masks[1] | masks[2]) == 0) return false;
  return red_.Set(masks[0]) && green_.Set(masks[1]) && blue_.Set(masks[2]) && alpha_.Set(masks[3]);
}

void BitFieldPixels::Row(const std::uint8_t* s, std::uint8_t* rgb, std::uint8_t* alpha,
                         int width) const {
  const auto w = static_cast<std::size_t>(width);
  for (std::size_t x = 0; x < w; ++x, s += bytes_, rgb += 3) {
    std::uint32_t p = s[0] | (static_cast<std::uint32_t>(s[1]) << 8);
    if (bytes_ == 4)
      p |= (static_cast<std::uint32_t>(s[2]) << 16) | (static_cast<std::uint32_t>(s[3]) << 24);
    rgb[0] = red_(p);
    rgb[1] = green_(p);
    rgb[2] = blue_(p);
    if (alpha != nullptr && alpha_.present()) alpha[x] = alpha_(p);
  }
}
