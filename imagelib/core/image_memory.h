// What decoding an image may cost: one pixel limit for every reader, checked
// from the header before the image is allocated, and a memory budget that the
// threads of a parallel batch share, so that several large files at once do
// not exceed the machine.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "imagelib/core/image_error.h"

// 256 megapixels (2^28: 16384 x 16384) unless set otherwise.
inline constexpr std::uint64_t kDefaultMaxImagePixels = std::uint64_t{1} << 28;

// For the whole process; 0 is taken as no limit.
void SetMaxImagePixels(std::uint64_t pixels);
[[nodiscard]] std::uint64_t MaxImagePixels();

// kErrNone when a width x height image is within the pixel limit,
// kErrTooManyPixels otherwise. Sizes that are not positive pass: the readers
// reject them with their own codes.
[[nodiscard]] ImageError CheckImagePixels(std::int64_t width, std::int64_t height);

// Bytes that threads take before they allocate an image and give back when
// their work is done. A request waits while it would take the total past the
// budget, except when nothing is taken (one image larger than the budget
// still goes, alone).
class ImageMemoryBudget {
 public:
  explicit ImageMemoryBudget(std::size_t bytes) : budget_(bytes) {}
  ImageMemoryBudget(const ImageMemoryBudget&) = delete;
  ImageMemoryBudget& operator=(const ImageMemoryBudget&) = delete;

  void Take(std::size_t bytes);
  void Give(std::size_t bytes);

  [[nodiscard]] std::size_t budget() const { return budget_; }
  [[nodiscard]] std::size_t Taken() const;
  // The most that was taken at once.
  [[nodiscard]] std::size_t Peak() const;

  // A share of the machine's physical memory.
  [[nodiscard]] static std::size_t ShareOfPhysicalMemory(unsigned percent);
  // A share of the memory the process may really use (platform/memory_limits.h).
  [[nodiscard]] static std::size_t ShareOfUsableMemory(unsigned percent);

 private:
  const std::size_t budget_;
  mutable std::mutex lock_;
  std::condition_variable freed_;
  std::size_t taken_ = 0;
  std::size_t peak_ = 0;
};

// The budget the image blocks of this thread are taken from; none by default.
// What the thread took is given back by GiveBackThreadImageMemory, once the
// images of its task are freed.
void SetThreadImageMemoryBudget(ImageMemoryBudget* budget);
// Called before a block of `bytes` is allocated for an image on this thread.
void TakeThreadImageMemory(std::size_t bytes);
void GiveBackThreadImageMemory();
