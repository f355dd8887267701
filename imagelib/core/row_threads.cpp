/*
 * Works out how many threads the rows of one file deserve and runs the helper threads that share
 * them. Two thread-local settings, a limit and a budget, are put in force by scope objects that
 * restore the previous value, so scopes must end in reverse order on the thread that made them.
 * RowThreads() combines both, RowShareFor() then weighs the size of the image, and the resulting
 * share sizes a RowRing and tells how far Helpers may grow.
 */
#include "imagelib/core/row_threads.h"

#include "imagelib/core/size_math.h"
#include "platform/processors.h"

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace rowthreads {

namespace {

// 0: no limit on this thread.
thread_local int threadLimit = 0;
thread_local const ThreadBudget* threadBudget = nullptr;

// Below this many bytes per thread a thread costs more to start than its
// share of the rows takes to compress.
constexpr std::size_t kMinBytesPerThread = std::size_t{256} * 1024;

}  // namespace

ThreadBudget::ThreadBudget(int jobs, std::size_t files, int processors)
    : processors_(processors > 0 ? processors : platform::UsableProcessors()),
      jobs_(std::max(1, jobs)),
      left_(files) {}

void ThreadBudget::FileDone() {
  std::size_t left = left_.load(std::memory_order_relaxed);
  // A failed exchange reloads left, so the loop retries with the current count and stops at 0,
  // where a further decrement would wrap the unsigned value.
  while (left > 0 && !left_.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
  }
}

int ThreadBudget::Part() const {
  const std::size_t left = left_.load(std::memory_order_relaxed);
  // The lower bound of 1 keeps the division valid once no files are left. With 16 processors, 4
  // jobs and 2 files left, busy is 2 and the part is 8.
  const std::size_t busy = std::clamp<std::size_t>(left, 1, static_cast<std::size_t>(jobs_));
  return std::max(1, processors_ / static_cast<int>(busy));
}

ThreadBudgetScope::ThreadBudgetScope(const ThreadBudget* budget) : previous_(threadBudget) {
  threadBudget = budget;
}

ThreadBudgetScope::~ThreadBudgetScope() { threadBudget = previous_; }

int RowThreads() {
  const int processors =
      threadBudget != nullptr ? threadBudget->Part() : platform::UsableProcessors();
  return threadLimit > 0 ? std::min(threadLimit, processors) : processors;
}

RowThreadLimit::RowThreadLimit(int threads) : previous_(threadLimit) {
  // At least 1 is stored because 0 means no limit.
  threadLimit = std::max(1, threads);
}

RowThreadLimit::~RowThreadLimit() { threadLimit = previous_; }

int RowThreadsFor(int limit, int rows, std::size_t rowBytes) {
  if (limit <= 1 || rows <= 1) return 1;
  const std::size_t bytes = static_cast<std::size_t>(rows) * rowBytes;
  // 1000 rows of 3000 bytes are 3,000,000 bytes, worth 11 threads even under a limit of 16.
  const std::size_t worth = std::max<std::size_t>(1, bytes / kMinBytesPerThread);
  return static_cast<int>(std::min<std::size_t>(
      {static_cast<std::size_t>(limit), static_cast<std::size_t>(rows), worth}));
}

int RowShare::Now() const { return most > start ? std::clamp(RowThreads(), start, most) : start; }

RowShare RowShareFor(int rows, std::size_t rowBytes) {
  const int now = RowThreadsFor(RowThreads(), rows, rowBytes);
  if (threadBudget == nullptr) return RowShare(now);
  const int limit = threadLimit > 0 ? std::min(threadLimit, threadBudget->Processors())
                                    : threadBudget->Processors();
  // The file starts with the present part but may grow towards all the budget's processors, still
  // capped by the thread's limit and the image's size.
  return {now, RowThreadsFor(limit, rows, rowBytes)};
}

namespace {

// Enough buffers for the threads a file starts with, and within a few
// megabytes for those it may grow to.
int RingCount(const RowShare& threads, std::size_t bufferBytes, int rows) {
  constexpr std::size_t kRingBytes = std::size_t{8} << 20;
  const std::size_t fit = kRingBytes / std::max<std::size_t>(1, bufferBytes);
  // The lower bound wins over the memory target: 4 MiB buffers fit twice, yet 4 starting threads
  // still get 12, if there are that many rows.
  const std::size_t wanted =
      std::clamp<std::size_t>(fit, 3 * static_cast<std::size_t>(std::max(1, threads.start)),
                              16 * static_cast<std::size_t>(std::max(1, threads.most)));
  return static_cast<int>(std::min(wanted, static_cast<std::size_t>(std::max(1, rows))));
}

platform::BlockHandle AllocateRing(std::size_t bufferBytes, int count) {
  const auto bytes = sizemath::Mul(bufferBytes, static_cast<std::size_t>(count));
  return bytes ? platform::BlockAlloc(*bytes) : nullptr;
}

}  // namespace

RowRing::RowRing(const RowShare& threads, std::size_t bufferBytes, int rows)
    : bufferBytes_(bufferBytes),
      count_(RingCount(threads, bufferBytes, rows)),
      block_(AllocateRing(bufferBytes, count_)),
      lock_(block_.get()),
      base_(lock_.as<std::uint8_t>()) {}

void Helpers::Reach(int count) {
  while (!refused_ && static_cast<int>(threads_.size()) < count) {
    try {
      threads_.emplace_back(help_);
    } catch (const std::system_error&) {
      // The refusal is remembered, so later calls do not try again.
      refused_ = true;
    }
  }
}

void Helpers::Join() {
  for (std::thread& t : threads_) t.join();
  threads_.clear();
}

void RunWithHelpers(int helpers, const std::function<void()>& help,
                    const std::function<void()>& lead) {
  Helpers started(help);
  started.Reach(helpers);
  lead();
  // Should lead throw, the destructor of started joins the helpers instead.
  started.Join();
}

}  // namespace rowthreads
