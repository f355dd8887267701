/*
 * Reorders pixels inside the caller's buffer, setting one row aside in a temporary block. Both
 * functions check the size product first, so later row offsets cannot overflow. When a progress
 * call returns false they stop at once, and rows already turned stay turned.
 */
#include "imagelib/process/geometry.h"

#include <cstddef>
#include <cstring>

#include "imagelib/core/library_call.h"
#include "imagelib/core/size_math.h"

int FlipImageVertical(std::uint8_t* buffer, int bytesPerRow, int rows) {
  LibraryCall call;
  if (buffer == nullptr || !sizemath::ImageBytes(bytesPerRow, rows, 1)) {
    call.Fail(kErrParameter);
    return 0;
  }
  const auto stride = static_cast<std::size_t>(bytesPerRow);
  platform::UniqueBlock temp(platform::BlockAlloc(stride));
  platform::BlockLockGuard lock(temp.get());
  if (!lock) {
    call.Fail(kErrNoMemory);
    return 0;
  }
  auto* aside = lock.as<std::uint8_t>();
  // Rounding up takes in the middle row of an odd count for its progress report alone: 5 rows swap
  // 0 with 4 and 1 with 3, then row 2 reports 4 uncopied.
  for (int i = 0; i < (rows + 1) / 2; ++i) {
    std::uint8_t* top = buffer + static_cast<std::size_t>(i) * stride;
    std::uint8_t* bottom = buffer + static_cast<std::size_t>(rows - 1 - i) * stride;
    if (top != bottom) {
      std::memcpy(aside, top, stride);
      std::memcpy(top, bottom, stride);
      std::memcpy(bottom, aside, stride);
    }
    if (!call.Progress(static_cast<unsigned>(2 * i), rows)) return 0;
  }
  return 1;
}

int MirrorImage(std::uint8_t* rgb, int width, int height) {
  LibraryCall call;
  if (rgb == nullptr || !sizemath::ImageBytes(width, height, 3)) {
    call.Fail(kErrParameter);
    return 0;
  }
  const auto w = static_cast<std::size_t>(width);
  platform::UniqueBlock temp(platform::BlockAlloc(w * 3));
  platform::BlockLockGuard lock(temp.get());
  if (!lock) {
    call.Fail(kErrNoMemory);
    return 0;
  }
  auto* aside = lock.as<std::uint8_t>();
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = rgb + static_cast<std::size_t>(y) * w * 3;
    std::memcpy(aside, row, w * 3);
    for (std::size_t x = 0; x < w; ++x) {
      // Reads the copy, since the row's left half is overwritten before the right half needs it.
      const std::uint8_t* from = aside + 3 * (w - 1 - x);
      row[3 * x] = from[0];
      row[3 * x + 1] = from[1];
      row[3 * x + 2] = from[2];
    }
    if (!call.Progress(static_cast<unsigned>(y), height)) return 0;
  }
  return 1;
}
