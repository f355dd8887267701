// The block a reader decodes an image into: allocated zero-filled and locked
// in one step, the memory error recorded when either fails, unlocked and
// freed on every path but the one that hands it to the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "imagelib/core/library_call.h"
#include "platform/memory_block.h"

class ReaderImageBlock {
 public:
  // `bytes` empty (a size that did not compute) fails as memory would.
  ReaderImageBlock(LibraryCall& call, std::optional<std::size_t> bytes)
      : block_(bytes ? platform::BlockAlloc(*bytes) : nullptr),
        pixels_(static_cast<std::uint8_t*>(platform::BlockLock(block_.get()))) {
    if (pixels_ == nullptr) call.Fail(kErrNoMemory);
  }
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
  void Unlock() {
    if (pixels_ != nullptr) platform::BlockUnlock(block_.get());
    pixels_ = nullptr;
  }

  platform::UniqueBlock block_;
  std::uint8_t* pixels_;
};
