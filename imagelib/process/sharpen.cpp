/*
 * Sharpens a 24-bit image by pushing each channel value away from its eight neighbours.
 * SharpenImage refuses overlapping buffers, turns the amount into a factor, then filters row by
 * row from src into dst, reporting progress after each row. Only src is read, so the results do
 * not depend on the order of the pixels.
 */
#include "imagelib/process/sharpen.h"

#include <cstddef>
#include <cstdint>

#include "imagelib/core/library_call.h"
#include "imagelib/core/size_math.h"

namespace {

bool Overlap(const std::uint8_t* a, const std::uint8_t* b, std::size_t bytes) {
  const auto pa = reinterpret_cast<std::uintptr_t>(a);
  const auto pb = reinterpret_cast<std::uintptr_t>(b);
  // The ranges are half open, so buffers that merely touch do not overlap.
  return pa < pb + bytes && pb < pa + bytes;
}

}  // namespace

int SharpenImage(const std::uint8_t* src, std::uint8_t* dst, int width, int height, int amount) {
  LibraryCall call;
  const auto bytes = sizemath::ImageBytes(width, height, 3);
  // The filter reads neighbours that an in-place or overlapping write would
  // already have changed, so the two buffers must be apart.
  if (src == nullptr || dst == nullptr || !bytes || Overlap(src, dst, *bytes)) {
    call.Fail(kErrParameter);
    return 0;
  }
  if (amount > 100) amount = 100;
  if (amount < 0) amount = 0;
  const double k = amount * 0.005;

  const auto w = static_cast<std::size_t>(width);
  const std::size_t stride = w * 3;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* mid = src + static_cast<std::size_t>(y) * stride;
    // At an edge the missing neighbour is replaced by the centre row or column, so a 1 x 1 image
    // comes out unchanged.
    const std::uint8_t* up = y > 0 ? mid - stride : mid;
    const std::uint8_t* down = y + 1 < height ? mid + stride : mid;
    std::uint8_t* out = dst + static_cast<std::size_t>(y) * stride;
    for (std::size_t x = 0; x < w; ++x) {
      const std::size_t c = 3 * x;
      const std::size_t l = x > 0 ? c - 3 : c;
      const std::size_t r = x + 1 < w ? c + 3 : c;
      for (std::size_t ch = 0; ch < 3; ++ch) {
        const int centre = mid[c + ch];
        const int sum = up[l + ch] + up[c + ch] + up[r + ch] + mid[l + ch] + mid[r + ch] +
                        down[l + ch] + down[c + ch] + down[r + ch];
        // With amount 100, k is 0.5: a centre of 110 among neighbours of 100 gives 110 - 0.5 *
        // (800 - 880) = 150. The result can leave 0 to 255, and converting such a double to a byte
        // is undefined, hence the clamps before the cast.
        double value = centre - k * (sum - 8 * centre);
        if (value < 0) value = 0;
        if (value > 255) value = 255;
        out[c + ch] = static_cast<std::uint8_t>(value);
      }
    }
    if (!call.Progress(static_cast<unsigned>(y), height)) return 0;
  }
  return 1;
}
