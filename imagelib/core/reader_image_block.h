// The block a reader decodes an image into: allocated zero-filled and locked
// in one step, the memory error recorded when either fails, unlocked and
// freed on every path but the one that hands it to the caller. A reader that
// writes the picture top row first may let another thread see the rows that
// are in (ReportRowsFromTop); the block is withdrawn from that thread before
// it is handed over or freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "imagelib/core/decoded_rows.h"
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
  ~ReaderImageBlock() {
    EndReport();
    Unlock();
  }

  // False when the block could not be had; the call has failed then.
  explicit operator bool() const { return pixels_ != nullptr; }
  [[nodiscard]] std::uint8_t* pixels() const { return pixels_; }
  template <typename T>
  [[nodiscard]] T* as() const {
    return reinterpret_cast<T*>(pixels_);
  }

  // The block holds the picture of width x height pixels of 3 bytes, which
  // the reader writes top row first: the outermost read of a thread that
  // asked for a row report reports it (RowsFromTop then says how far it is).
  void ReportRowsFromTop(const LibraryCall& call, int width, int height) {
    DecodedRows* report = call.state().decodedRows;
    if (report == nullptr || call.state().nestingDepth != 1 || pixels_ == nullptr) return;
    report_ = report;
    report_->Begin(pixels_, width, height);
  }
  // The first `rows` rows are final.
  void RowsFromTop(int rows) const {
    if (report_ != nullptr) report_->Rows(rows);
  }

  // The decoded image, unlocked, for the reader to return.
  [[nodiscard]] ImageHandle Release() {
    EndReport();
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
    TakeThreadImageMemory(DecodeCost(*bytes));
    return platform::BlockAlloc(*bytes);
  }

  void EndReport() {
    if (report_ != nullptr) report_->End();
    report_ = nullptr;
  }
  void Unlock() {
    if (pixels_ != nullptr) platform::BlockUnlock(block_.get());
    pixels_ = nullptr;
  }

  platform::UniqueBlock block_;
  std::uint8_t* pixels_;
  DecodedRows* report_ = nullptr;
};
