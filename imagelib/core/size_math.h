// Overflow-checked arithmetic for buffer sizes. Every product of image
// dimensions goes through here; nullopt means the size cannot be represented.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

namespace sizemath {

[[nodiscard]] constexpr std::optional<std::size_t> Mul(std::size_t a, std::size_t b) {
  std::size_t r = 0;
  if (__builtin_mul_overflow(a, b, &r)) return std::nullopt;
  return r;
}

[[nodiscard]] constexpr std::optional<std::size_t> Mul(std::size_t a, std::size_t b,
                                                       std::size_t c) {
  auto ab = Mul(a, b);
  if (!ab) return std::nullopt;
  return Mul(*ab, c);
}

[[nodiscard]] constexpr std::optional<std::size_t> Add(std::size_t a, std::size_t b) {
  std::size_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) return std::nullopt;
  return r;
}

// Bytes of an unpadded image: width x height x bytesPerPixel. Dimensions that
// are zero or negative give nullopt, as do products that overflow.
[[nodiscard]] constexpr std::optional<std::size_t> ImageBytes(std::int64_t width,
                                                              std::int64_t height,
                                                              std::int64_t bytesPerPixel) {
  if (width <= 0 || height <= 0 || bytesPerPixel <= 0) return std::nullopt;
  return Mul(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height),
             static_cast<std::uint64_t>(bytesPerPixel));
}

// Bytes of one row of `bitsPerPixel` pixels, rounded up to whole bytes.
[[nodiscard]] constexpr std::optional<std::size_t> RowBytes(std::int64_t width,
                                                            std::int64_t bitsPerPixel) {
  if (width <= 0 || bitsPerPixel <= 0) return std::nullopt;
  auto bits = Mul(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(bitsPerPixel));
  if (!bits) return std::nullopt;
  return *bits / 8 + (*bits % 8 != 0 ? 1 : 0);
}

// Row bytes rounded up to a multiple of 4, the row layout of device-independent bitmaps.
[[nodiscard]] constexpr std::optional<std::size_t> PaddedRowBytes(std::int64_t width,
                                                                  std::int64_t bitsPerPixel) {
  auto bytes = RowBytes(width, bitsPerPixel);
  if (!bytes || *bytes > std::numeric_limits<std::size_t>::max() - 3) return std::nullopt;
  return (*bytes + 3) & ~static_cast<std::size_t>(3);
}

}  // namespace sizemath
