#include "app/core/image/format_flags.h"

#include <array>
#include <cstddef>

namespace {

// The flag at each bit position, from bit 0 up.
constexpr std::array<int FormatFlags::*, 10> kBits = {
    &FormatFlags::spare, &FormatFlags::jpg, &FormatFlags::bmp, &FormatFlags::png, &FormatFlags::pcx,
    &FormatFlags::tif,   &FormatFlags::gif, &FormatFlags::wmf, &FormatFlags::tga, &FormatFlags::krn,
};

}  // namespace

std::int32_t FormatFlags::Pack() const {
  std::int32_t bits = 0;
  for (std::size_t i = 0; i < kBits.size(); ++i) {
    if (this->*kBits[i] != 0) bits |= std::int32_t{1} << i;
  }
  return bits;
}

FormatFlags FormatFlags::Unpack(std::int32_t bits) {
  FormatFlags flags;
  for (std::size_t i = 0; i < kBits.size(); ++i) flags.*kBits[i] = (bits >> i) & 1;
  return flags;
}
