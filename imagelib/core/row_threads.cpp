/*
 * Sizes and runs threaded work on image rows. A per-thread limit and the amount of data settle the
 * thread count, a ring of row buffers is sized from that count, and RunWithHelpers runs the work
 * on helper threads and the calling thread together.
 */
#include "imagelib/core/row_threads.h"

#include "imagelib/core/size_math.h"

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace rowthreads {

namespace {

// 0: no limit on this thread.
thread_local int threadLimit = 0;

// Below this many bytes per thread a thread costs more to start than its
// share of the rows takes to compress.
constexpr std::size_t kMinBytesPerThread = std::size_t{256} * 1024;

}  // namespace

int RowThreads() {
  // hardware_concurrency may return 0 when the number is unknown.
  const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return threadLimit > 0 ? std::min(threadLimit, processors) : processors;
}

RowThreadLimit::RowThreadLimit(int threads) : previous_(threadLimit) {
  // Raised to at least 1, because 0 would mean no limit.
  threadLimit = std::max(1, threads);
}

RowThreadLimit::~RowThreadLimit() { threadLimit = previous_; }

int RowThreadsFor(int limit, int rows, std::size_t rowBytes) {
  if (limit <= 1 || rows <= 1) return 1;
  const std::size_t bytes = static_cast<std::size_t>(rows) * rowBytes;
  // 1000 rows of 1000 bytes give 1000000 / 262144 = 3, so a limit of 8 still yields 3 threads.
  const std::size_t worth = std::max<std::size_t>(1, bytes / kMinBytesPerThread);
  return static_cast<int>(std::min<std::size_t>(
      {static_cast<std::size_t>(limit), static_cast<std::size_t>(rows), worth}));
}

namespace {

int RingCount(int threads, std::size_t bufferBytes, int rows) {
  constexpr std::size_t kRingBytes = std::size_t{8} << 20;
  const std::size_t fit = kRingBytes / std::max<std::size_t>(1, bufferBytes);
  // For 4 threads the count stays within 12 to 64: 1 MiB buffers fit 8 times and get 12, 64 KiB
  // buffers fit 128 times and get 64. A picture with fewer rows lowers it further.
  const std::size_t wanted = std::clamp<std::size_t>(fit, 3 * static_cast<std::size_t>(threads),
                                                     16 * static_cast<std::size_t>(threads));
  return static_cast<int>(std::min(wanted, static_cast<std::size_t>(std::max(1, rows))));
}

platform::BlockHandle AllocateRing(std::size_t bufferBytes, int count) {
  const auto bytes = sizemath::Mul(bufferBytes, static_cast<std::size_t>(count));
  return bytes ? platform::BlockAlloc(*bytes) : nullptr;
}

}  // namespace

RowRing::RowRing(int threads, std::size_t bufferBytes, int rows)
    : bufferBytes_(bufferBytes),
      count_(RingCount(threads, bufferBytes, rows)),
      block_(AllocateRing(bufferBytes, count_)),
      lock_(block_.get()),
      base_(lock_.as<std::uint8_t>()) {}

void RunWithHelpers(int helpers, const std::function<void()>& help,
                    const std::function<void()>& lead) {
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(std::max(0, helpers)));
  for (int i = 0; i < helpers; ++i) {
    try {
      threads.emplace_back(help);
    } catch (const std::system_error&) {
      // When the system refuses a thread, the work goes on with those already started, so lead
      // must be able to finish with no helper at all.
      break;
    }
  }
  lead();
  // Joining before the return keeps whatever the callbacks refer to in the caller alive while
  // helpers run.
  for (std::thread& t : threads) t.join();
}

}  // namespace rowthreads
