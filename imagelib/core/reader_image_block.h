// The block a reader decodes an image into: allocated zero-filled and locked
// in one step, the memory error recorded when either fails, unlocked and
// freed on every path but the one that hands it to the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "imagelib/core/image_memory.h"
#include "imagelib/core/library_call.h"
#include "imagelib/core/size_math.h"
#include "platform/memory_block.h"

class ReaderImageBlock {
 public:
  // `bytes` empty (a size that did not compute) fails as memory would. The
  // bytes are taken from the thread's image memory budget first.
  ReaderImageBlock(LibraryCall& call, std::optional<std::size_t> bytes)
      : block_(Allocate(bytes)),
        pixels_(static_cast<std::uint8_t*>(platform::BlockLock(block_.get()))) {
    if (pixels_ == nullptr) call.Fail(kErrNoMemory);
  }
  // The image of a header: width x height pixels of `bytesPerPixel` bytes.
  // An image past the pixel limit fails with its own code, and nothing is
  // allocated.
  ReaderImageBlock(LibraryCall& call, std::int64_t width, std::int64_t height,
                   std::int64_t bytesPerPixel)
      : ReaderImageBlock(call, Checked(call, width, height, bytesPerPixel)) {}
  ReaderImageBlock(const ReaderImageBlock&) = delete;
  ReaderImageBlock& operator=(const ReaderImageBlock&) = delete;
  ~ReaderImageBlock() { Unlock(); }

  // False when the block could not be had; the call has failed then.
  explicit operator bool() const { return pixels_ != nullptr; }
  [[nodiscard]] std::uint8_t* pixels() const { return pixels_; }
  template <typename T>
  [[nodiscard]] T* as() const {
    return reinterpret_cast<T*>(pixels_);
  }

  // The decoded image, unlocked, for the reader to return.
  [[nodiscard]] ImageHandle Release() {
    Unlock();
    return block_.release();
  }

 private:
  static std::optional<std::size_t> Checked(LibraryCall& call, std::int64_t width,
                                            std::int64_t height, std::int64_t bytesPerPixel) {
    if (const ImageError limit = CheckImagePixels(width, height); limit != kErrNone) {
      call.Fail(limit);
      return std::nullopt;
    }
    return sizemath::ImageBytes(width, height, bytesPerPixel);
  }
  static platform::BlockHandle Allocate(std::optional<std::size_t> bytes) {
    if (!bytes) return nullptr;
    TakeThreadImageMemory(*bytes);
    return platform::BlockAlloc(*bytes);
  }

  void Unlock() {
    if (pixels_ != nullptr) platform::BlockUnlock(block_.get());
    pixels_ = nullptr;
  }

  platform::UniqueBlock block_;
  std::uint8_t* pixels_;
};
