#include "app/core/image/format_flags.h"

#include <array>
#include <cstddef>

namespace {

// The flag at each bit position, from bit 0 up.
constexpr std::array<int FormatFlags::*, 10> kBits = {
    &FormatFlags::spare, &FormatFlags::jpg, &FormatFlags::bmp, &FormatFlags::png, &FormatFlags::pcx,
    &FormatFlags::tif,   &FormatFlags::gif, &FormatFlags::wmf, &FormatFlags::tga, &FormatFlags::krn,
};

// The flags of the formats added later, from bit 10 up: a set bit hides.
constexpr std::array<int FormatFlags::*, 4> kHidingBits = {
    &FormatFlags::webp,
    &FormatFlags::heif,
    &FormatFlags::avif,
    &FormatFlags::jxl,
};

}  // namespace

std::int32_t FormatFlags::Pack() const {
  std::int32_t bits = 0;
  for (std::size_t i = 0; i < kBits.size(); ++i) {
    if (this->*kBits[i] != 0) bits |= std::int32_t{1} << i;
  }
  for (std::size_t i = 0; i < kHidingBits.size(); ++i) {
    if (this->*kHidingBits[i] == 0) bits |= std::int32_t{1} << (kBits.size() + i);
  }
  return bits;
}

FormatFlags FormatFlags::Unpack(std::int32_t bits) {
  FormatFlags flags;
  for (std::size_t i = 0; i < kBits.size(); ++i) flags.*kBits[i] = (bits >> i) & 1;
  for (std::size_t i = 0; i < kHidingBits.size(); ++i) {
    flags.*kHidingBits[i] = ((bits >> (kBits.size() + i)) & 1) ^ 1;
  }
  return flags;
}
