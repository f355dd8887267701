// What decoding an image may cost: one pixel limit for every reader, checked
// from the header before the image is allocated, and a memory budget that the
// threads of a parallel batch share, so that several large files at once do
// not exceed the machine.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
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

// The size CheckImagePixels last refused on this thread (0 x 0 before any),
// for messages that give the picture's size beside the limit.
struct RefusedImageSize {
  std::int64_t width = 0;
  std::int64_t height = 0;
};
[[nodiscard]] RefusedImageSize LastRefusedImageSize();

// What decoding an image of `imageBytes` is reckoned to cost before it is
// allocated: the image and one copy of it, for turning it upright or
// converting its colours, or the decoder's own rows and tables. A task's
// blocks beyond that are counted as they are allocated.
[[nodiscard]] std::size_t DecodeCost(std::size_t imageBytes);

// Bytes that threads take before they allocate an image and give back when
// their work is done. A request waits while it would take the total past the
// budget, except when every thread that holds some is waiting too (then the
// oldest request goes: one image larger than the budget still goes, alone,
// and threads that hold a little never wait on each other for ever).
class ImageMemoryBudget {
 public:
  // `refuses`: a request that does not fit fails at once instead of waiting
  // (for work that may be left undone, as reading ahead).
  explicit ImageMemoryBudget(std::size_t bytes, bool refuses = false)
      : budget_(bytes), refuses_(refuses) {}
  ImageMemoryBudget(const ImageMemoryBudget&) = delete;
  ImageMemoryBudget& operator=(const ImageMemoryBudget&) = delete;

  // `held`: what the calling thread holds already. False when a budget that
  // refuses had no room (nothing is taken then).
  bool Take(std::size_t bytes, std::size_t held = 0);
  void Give(std::size_t bytes);
  // Waits until nothing is taken, then takes the whole budget, so that no
  // other request goes until GiveAll: a task that ran out of memory beside
  // others is tried again alone.
  void TakeAll();
  void GiveAll();
  // For a budget made before the memory it shares could be known (threads
  // that reserve their stacks first).
  void SetBudget(std::size_t bytes);

  [[nodiscard]] std::size_t budget() const;
  [[nodiscard]] std::size_t Taken() const;
  // The most that was taken at once.
  [[nodiscard]] std::size_t Peak() const;

  // A share of the memory the process may really use (platform/memory_limits.h).
  [[nodiscard]] static std::size_t ShareOfUsableMemory(unsigned percent);

 private:
  std::size_t budget_;
  const bool refuses_;
  mutable std::mutex lock_;
  std::condition_variable freed_;
  std::size_t taken_ = 0;
  // The requests waiting, oldest first, and what their threads hold.
  std::deque<std::uint64_t> waiting_;
  std::uint64_t nextTicket_ = 0;
  std::size_t waitingHeld_ = 0;
  // Requests of TakeAll waiting: others wait behind them.
  int waitingAlone_ = 0;
  bool alone_ = false;
  std::size_t peak_ = 0;
};

// The budget the image blocks of this thread are taken from; none by default.
// Every block the thread allocates is counted (platform::SetThreadBlockMeter).
// What the thread took is given back by GiveBackThreadImageMemory, once the
// images of its task are freed.
void SetThreadImageMemoryBudget(ImageMemoryBudget* budget);
// Called before the image of a task is allocated, with what it is reckoned
// to cost (DecodeCost): that much more than its blocks took so far is taken
// for the task, waiting for room as Take does. False when the budget refused:
// the image is then not to be allocated.
[[nodiscard]] bool TakeThreadImageMemory(std::size_t bytes);
void GiveBackThreadImageMemory();

// The allocator of a codec library that allocates on the calling thread
// only (libpng): each allocation is counted against the thread's budget as
// a block is, while it lives, so a file whose decoding needs more than the
// budget has room for is refused by the library as out of memory, before
// the memory is taken. Without a budget it only allocates.
[[nodiscard]] void* CountedLibraryAlloc(std::size_t bytes);
void CountedLibraryFree(void* memory);
// Whether the budget refused memory on this thread (a counted allocation, a
// block, TakeThreadImageMemory) since the last call: a reader tells the
// library's failure, or its passing over what it could not hold, as
// kErrNoMemory.
[[nodiscard]] bool TakeLibraryMemoryRefused();

// While it lives, the calling thread runs alone: it waits until the other
// threads of its budget have given back what they hold, keeps them from
// taking more, and counts nothing itself. For a task tried again after it
// ran out of memory beside the others.
class AloneWithImageMemory {
 public:
  AloneWithImageMemory();
  ~AloneWithImageMemory();
  AloneWithImageMemory(const AloneWithImageMemory&) = delete;
  AloneWithImageMemory& operator=(const AloneWithImageMemory&) = delete;

 private:
  ImageMemoryBudget* budget_;
};
