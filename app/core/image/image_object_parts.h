// What the two sources of the image object share: image_object.cpp, and
// image_display.cpp, the half that needs the graphics layer (device bitmaps,
// drawing, the display palette, bitmap resources), which a program that
// never draws does not link.
#pragma once

#include <cstdint>

#include "imagelib/core/library_state.h"
#include "platform/memory_block.h"

namespace imageobject {

inline void UnlockCompletely(ImageHandle handle) {
  while (platform::BlockUnlock(handle) > 0) {
  }
}

// Locks an image for a scope and takes every lock off when the scope ends.
class PixelLock {
 public:
  explicit PixelLock(ImageHandle handle)
      : handle_(handle), data_(static_cast<std::uint8_t*>(platform::BlockLock(handle))) {}
  PixelLock(const PixelLock&) = delete;
  PixelLock& operator=(const PixelLock&) = delete;
  ~PixelLock() { UnlockCompletely(handle_); }
  [[nodiscard]] std::uint8_t* data() const { return data_; }

 private:
  ImageHandle handle_;
  std::uint8_t* data_;
};

// A library failure that left no code of its own is still a failure.
inline ImageError FailureCode() {
  ImageError code = GetLastImageError();
  return code != kErrNone ? code : kErrInternal;
}

}  // namespace imageobject
