// How much one allocation inside a codec library (libpng, libtiff) may take
// while it reads a file. A hostile header can make those libraries ask for,
// and touch, gigabytes on behalf of a file of a few hundred bytes. Real data
// needs at most a small multiple of the file's size, so the limit is twice
// the file, and never below a floor that every real file of its kind fits in.
#pragma once

#include <cstddef>

[[nodiscard]] constexpr std::size_t LibraryAllocationLimit(long long fileBytes,
                                                           std::size_t floorBytes) {
  if (fileBytes <= 0) return floorBytes;
  const auto twice = static_cast<std::size_t>(fileBytes) * 2;
  return twice > floorBytes ? twice : floorBytes;
}
