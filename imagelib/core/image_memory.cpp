/*
 * Limits what decoding may take: a process-wide pixel limit checked from an image's size, and a
 * byte budget shared by threads. Each thread keeps two counts, what it took from the budget and
 * what its blocks use, and goes back to the shared budget only when use would pass what it took.
 * Image blocks reach these counts through the meter set with the budget, library allocations
 * through CountedLibraryAlloc. GiveBackThreadImageMemory returns everything at the end of a task.
 */
#include "imagelib/core/image_memory.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/memory_block.h"
#include "platform/memory_limits.h"

namespace {

std::atomic<std::uint64_t> g_maxPixels{kDefaultMaxImagePixels};

thread_local ImageMemoryBudget* t_budget = nullptr;
// What this thread's task took from the budget, and what its blocks came to.
thread_local std::size_t t_taken = 0;
thread_local std::size_t t_used = 0;

thread_local bool t_libraryRefused = false;

// Takes for this thread's task until it holds `bytes`; false when refused.
bool TakeUpTo(std::size_t bytes) {
  // Only the shortfall is requested: a thread holding 200 that needs 250 takes 50 and reports the
  // 200 as held, which the budget needs to see when all holders are waiting.
  if (t_budget == nullptr || bytes <= t_taken) return true;
  if (!t_budget->Take(bytes - t_taken, t_taken)) {
    t_libraryRefused = true;
    return false;
  }
  t_taken = bytes;
  return true;
}

// Before each counted allocation, its size, in a header that keeps the
// allocation's alignment.
constexpr std::size_t kCountedHeader = alignof(std::max_align_t);

bool MeterBlock(std::size_t bytes) {
  if (!TakeUpTo(t_used + bytes)) return false;
  t_used += bytes;
  return true;
}

thread_local RefusedImageSize t_refused;

ImageError Refuse(std::int64_t width, std::int64_t height) {
  t_refused = {width, height};
  return kErrTooManyPixels;
}

}  // namespace

std::size_t DecodeCost(std::size_t imageBytes) {
  return imageBytes > SIZE_MAX / 2 ? SIZE_MAX : 2 * imageBytes;
}

void SetMaxImagePixels(std::uint64_t pixels) { g_maxPixels.store(pixels); }

std::uint64_t MaxImagePixels() { return g_maxPixels.load(); }

// With the default limit, 16384 x 16384 is exactly 2^28 and passes, while 20000 x 20000 =
// 400,000,000 is refused. A product that overflows 64 bits is refused without comparing.
ImageError CheckImagePixels(std::int64_t width, std::int64_t height) {
  const std::uint64_t limit = MaxImagePixels();
  if (limit == 0 || width <= 0 || height <= 0) return kErrNone;
  std::uint64_t pixels = 0;
  if (__builtin_mul_overflow(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height),
                             &pixels)) {
    return Refuse(width, height);
  }
  return pixels > limit ? Refuse(width, height) : kErrNone;
}

RefusedImageSize LastRefusedImageSize() { return t_refused; }

bool ImageMemoryBudget::Take(std::size_t bytes, std::size_t held) {
  std::unique_lock<std::mutex> guard(lock_);
  if (refuses_ && bytes > budget_ - std::min(taken_, budget_)) return false;
  const std::uint64_t ticket = nextTicket_++;
  waiting_.push_back(ticket);
  waitingHeld_ += held;
  // Others may now all be waiting.
  freed_.notify_all();
  // With a budget of 100, threads holding 60 and 30 that each ask for 50 would both wait for ever.
  // Here taken (90) equals what the waiters hold, so the older request goes and the total becomes
  // 140. Since the total can pass the budget, `taken_` is capped before the subtraction, which
  // would wrap otherwise. A thread running or waiting to run alone holds back everyone.
  freed_.wait(guard, [&] {
    if (waitingAlone_ > 0 || alone_) return false;
    const bool fits = bytes <= budget_ - std::min(taken_, budget_);
    // Nobody would give anything back: the oldest request goes.
    const bool allWait = taken_ <= waitingHeld_ && waiting_.front() == ticket;
    return fits || allWait;
  });
  waiting_.erase(std::find(waiting_.begin(), waiting_.end(), ticket));
  waitingHeld_ -= held;
  taken_ += bytes;
  peak_ = std::max(peak_, taken_);
  guard.unlock();
  freed_.notify_all();
  return true;
}

void ImageMemoryBudget::TakeAll() {
  std::unique_lock<std::mutex> guard(lock_);
  ++waitingAlone_;
  // Memory held by threads that wait in Take does not stop this one; they cannot give it back
  // until it has finished.
  freed_.wait(guard, [&] { return !alone_ && taken_ <= waitingHeld_; });
  --waitingAlone_;
  alone_ = true;
}

void ImageMemoryBudget::GiveAll() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    alone_ = false;
  }
  freed_.notify_all();
}

void ImageMemoryBudget::SetBudget(std::size_t bytes) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    budget_ = bytes;
  }
  freed_.notify_all();
}

std::size_t ImageMemoryBudget::budget() const {
  std::lock_guard<std::mutex> guard(lock_);
  return budget_;
}

void ImageMemoryBudget::Give(std::size_t bytes) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    taken_ -= std::min(bytes, taken_);
  }
  freed_.notify_all();
}

std::size_t ImageMemoryBudget::Taken() const {
  std::lock_guard<std::mutex> guard(lock_);
  return taken_;
}

std::size_t ImageMemoryBudget::ShareOfUsableMemory(unsigned percent) {
  return static_cast<std::size_t>(platform::UsableMemoryBytes() / 100 * percent);
}

std::size_t ImageMemoryBudget::Peak() const {
  std::lock_guard<std::mutex> guard(lock_);
  return peak_;
}

void SetThreadImageMemoryBudget(ImageMemoryBudget* budget) {
  // Has to come before the switch, so that the bytes return to the budget they were taken from.
  GiveBackThreadImageMemory();
  t_budget = budget;
  platform::SetThreadBlockMeter(budget != nullptr ? &MeterBlock : nullptr);
}

// Reserves without raising `t_used`, so the blocks that follow use up the reservation: with 10
// used, a cost of 200 takes up to 210, and two blocks of 100 then need nothing more.
bool TakeThreadImageMemory(std::size_t bytes) { return TakeUpTo(t_used + bytes); }

void* CountedLibraryAlloc(std::size_t bytes) {
  if (bytes > SIZE_MAX - kCountedHeader) return nullptr;
  if (!TakeUpTo(t_used + bytes)) return nullptr;
  auto* memory = static_cast<unsigned char*>(std::malloc(kCountedHeader + bytes));
  if (memory == nullptr) return nullptr;
  t_used += bytes;
  *reinterpret_cast<std::size_t*>(memory) = bytes;
  return memory + kCountedHeader;
}

void CountedLibraryFree(void* memory) {
  if (memory == nullptr) return;
  auto* start = static_cast<unsigned char*>(memory) - kCountedHeader;
  // What was taken for it stays taken until the task ends; its room serves
  // the allocations that follow.
  t_used -= std::min(*reinterpret_cast<std::size_t*>(start), t_used);
  std::free(start);
}

bool TakeLibraryMemoryRefused() { return std::exchange(t_libraryRefused, false); }

void GiveBackThreadImageMemory() {
  if (t_budget != nullptr && t_taken > 0) t_budget->Give(t_taken);
  t_taken = 0;
  t_used = 0;
}

AloneWithImageMemory::AloneWithImageMemory() : budget_(t_budget) {
  if (budget_ == nullptr) return;
  // The thread's own share must go back first, or TakeAll would wait for bytes that only this
  // thread can return.
  GiveBackThreadImageMemory();
  budget_->TakeAll();
  // Without a budget, allocations made while alone skip Take, which would otherwise wait for this
  // same thread to finish.
  t_budget = nullptr;
  platform::SetThreadBlockMeter(nullptr);
}

AloneWithImageMemory::~AloneWithImageMemory() {
  if (budget_ == nullptr) return;
  budget_->GiveAll();
  t_budget = budget_;
  platform::SetThreadBlockMeter(&MeterBlock);
}
