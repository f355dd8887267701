// The block a reader decodes an image into: allocated zero-filled and locked
// in one step, the memory error recorded when either fails, unlocked and
// freed on every path but the one that hands it to the caller. A reader that
// writes the picture top row first may let another thread see the rows that
// are in (ReportRowsFromTop); the block is withdrawn from that thread before
// it is handed over or freed. The checks a reader makes of its header's sizes
// before the image is had are made here too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "imagelib/core/codec_file.h"
#include "imagelib/core/decoded_rows.h"
#include "imagelib/core/image_memory.h"
#include "imagelib/core/library_call.h"
#include "imagelib/core/size_math.h"
#include "platform/memory_block.h"

// What a header's sizes are checked for before a reader's image block is had.
struct ReaderImageChecks {
  // The code when the width or the height is not positive.
  ImageError invalidSize = kErrNoMemory;
  // When given, the file must hold `leastStored` bytes from where it stands
  // (empty: a size that did not compute), else the image fails with
  // `shortFile`: a file too short for its pixels would fail at the first
  // missing one, and finding that out first spares the image memory.
  CodecFile* file = nullptr;
  std::optional<std::uint64_t> leastStored;
  ImageError shortFile = kErrReadFile;
};

class ReaderImageBlock {
 public:
  using Checks = ReaderImageChecks;

  // `bytes` empty (a size that did not compute) fails as memory would. The
  // bytes are taken from the thread's image memory budget first.
  ReaderImageBlock(LibraryCall& call, std::optional<std::size_t> bytes) { Take(call, bytes); }
  // The image of a header: width x height pixels of `bytesPerPixel` bytes.
  // A file too short for it and a size that is not positive fail as `checks`
  // say, an image past the pixel limit with its own code; nothing is
  // allocated then.
  ReaderImageBlock(LibraryCall& call, std::int64_t width, std::int64_t height,
                   std::int64_t bytesPerPixel, const Checks& checks = {}) {
    Take(call, Checked(call, width, height, bytesPerPixel, checks));
  }
  ReaderImageBlock(const ReaderImageBlock&) = delete;
  ReaderImageBlock& operator=(const ReaderImageBlock&) = delete;
  ~ReaderImageBlock() {
    EndReport();
    Unlock();
  }

  // False when the block could not be had; the call has failed then, with
  // error().
  explicit operator bool() const { return pixels_ != nullptr; }
  [[nodiscard]] ImageError error() const { return error_; }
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
  std::optional<std::size_t> Checked(LibraryCall& call, std::int64_t width, std::int64_t height,
                                     std::int64_t bytesPerPixel, const Checks& checks) {
    if (checks.file != nullptr && !FileHolds(*checks.file, checks.leastStored)) {
      Fail(call, checks.shortFile);
      return std::nullopt;
    }
    if (width <= 0 || height <= 0) {
      Fail(call, checks.invalidSize);
      return std::nullopt;
    }
    if (const ImageError limit = CheckImagePixels(width, height); limit != kErrNone) {
      Fail(call, limit);
      return std::nullopt;
    }
    return sizemath::ImageBytes(width, height, bytesPerPixel);
  }
  // A file whose length is not known holds what it is asked for.
  static bool FileHolds(CodecFile& file, std::optional<std::uint64_t> bytes) {
    if (!bytes) return false;
    const long here = file.Tell();
    const long long length = file.Length();
    if (here < 0 || length < 0) return true;
    return here <= length && *bytes <= static_cast<std::uint64_t>(length - here);
  }
  // The first failure is the one kept, as the call keeps it.
  void Fail(LibraryCall& call, ImageError error) {
    if (error_ == kErrNone) error_ = error;
    call.Fail(error);
  }
  void Take(LibraryCall& call, std::optional<std::size_t> bytes) {
    if (bytes) {
      if (TakeThreadImageMemory(DecodeCost(*bytes))) {
        block_ = platform::UniqueBlock(platform::BlockAlloc(*bytes));
      }
      pixels_ = static_cast<std::uint8_t*>(platform::BlockLock(block_.get()));
    }
    if (pixels_ == nullptr) Fail(call, kErrNoMemory);
  }

  void EndReport() {
    if (report_ != nullptr) report_->End();
    report_ = nullptr;
  }
  void Unlock() {
    if (pixels_ != nullptr) platform::BlockUnlock(block_.get());
    pixels_ = nullptr;
  }

  ImageError error_ = kErrNone;
  platform::UniqueBlock block_;
  std::uint8_t* pixels_ = nullptr;
  DecodedRows* report_ = nullptr;
};
