#include "imagelib/core/image_memory.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "platform/memory_limits.h"

namespace {

std::atomic<std::uint64_t> g_maxPixels{kDefaultMaxImagePixels};

thread_local ImageMemoryBudget* t_budget = nullptr;
thread_local std::size_t t_taken = 0;

}  // namespace

void SetMaxImagePixels(std::uint64_t pixels) { g_maxPixels.store(pixels); }

std::uint64_t MaxImagePixels() { return g_maxPixels.load(); }

ImageError CheckImagePixels(std::int64_t width, std::int64_t height) {
  const std::uint64_t limit = MaxImagePixels();
  if (limit == 0 || width <= 0 || height <= 0) return kErrNone;
  std::uint64_t pixels = 0;
  if (__builtin_mul_overflow(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height),
                             &pixels)) {
    return kErrTooManyPixels;
  }
  return pixels > limit ? kErrTooManyPixels : kErrNone;
}

void ImageMemoryBudget::Take(std::size_t bytes) {
  std::unique_lock<std::mutex> guard(lock_);
  freed_.wait(guard, [&] { return taken_ == 0 || bytes <= budget_ - std::min(taken_, budget_); });
  taken_ += bytes;
  peak_ = std::max(peak_, taken_);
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

std::size_t ImageMemoryBudget::ShareOfPhysicalMemory(unsigned percent) {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return std::size_t{1} << 30;
  return static_cast<std::size_t>(pages) / 100 * percent * static_cast<std::size_t>(pageSize);
}

std::size_t ImageMemoryBudget::ShareOfUsableMemory(unsigned percent) {
  return static_cast<std::size_t>(platform::UsableMemoryBytes() / 100 * percent);
}

std::size_t ImageMemoryBudget::Peak() const {
  std::lock_guard<std::mutex> guard(lock_);
  return peak_;
}

void SetThreadImageMemoryBudget(ImageMemoryBudget* budget) {
  GiveBackThreadImageMemory();
  t_budget = budget;
}

void TakeThreadImageMemory(std::size_t bytes) {
  if (t_budget == nullptr) return;
  t_budget->Take(bytes);
  t_taken += bytes;
}

void GiveBackThreadImageMemory() {
  if (t_budget != nullptr && t_taken > 0) t_budget->Give(t_taken);
  t_taken = 0;
}
