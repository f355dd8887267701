// How many threads share the rows of one image file, and the helper threads
// that do it. Where the rows of a file can be encoded apart (the rows of a KRN
// file, the compressed runs of rows of a PNG file), a reader or writer hands
// them to helpers while it keeps the file's own reads and writes in order on
// the calling thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/memory_block.h"

namespace rowthreads {

// Threads for the rows of one file read or written on this thread: every
// processor of the machine, or fewer while a RowThreadLimit is in force on
// this thread (the batch workers, which already keep every processor busy,
// give each file one).
[[nodiscard]] int RowThreads();

class RowThreadLimit {
 public:
  explicit RowThreadLimit(int threads);
  RowThreadLimit(const RowThreadLimit&) = delete;
  RowThreadLimit& operator=(const RowThreadLimit&) = delete;
  ~RowThreadLimit();

 private:
  int previous_;
};

// The threads worth using for `rows` rows of `rowBytes` bytes at most
// `limit` threads: one for small images, where starting threads costs more
// than it saves.
[[nodiscard]] int RowThreadsFor(int limit, int rows, std::size_t rowBytes);

// The buffers of the rows a file shared among `threads` threads keeps in
// flight: many per thread, so that a thread the system holds back for a while
// does not stop the others, within a few megabytes, and no more than the
// rows. Row r uses buffer r mod Count().
class RowRing {
 public:
  RowRing(int threads, std::size_t bufferBytes, int rows);
  RowRing(const RowRing&) = delete;
  RowRing& operator=(const RowRing&) = delete;

  // False when the memory could not be had.
  [[nodiscard]] bool Ready() const { return base_ != nullptr; }
  [[nodiscard]] int Count() const { return count_; }
  [[nodiscard]] std::uint8_t* Buffer(int row) const {
    return base_ + static_cast<std::size_t>(row % count_) * bufferBytes_;
  }

 private:
  std::size_t bufferBytes_;
  int count_;
  platform::UniqueBlock block_;
  platform::BlockLockGuard lock_;
  std::uint8_t* base_;
};

// Runs `help` on up to `helpers` new threads while the calling thread runs
// `lead`, and returns once all of them have. A thread the system refuses is
// not started: `lead` must be able to finish the work alone.
void RunWithHelpers(int helpers, const std::function<void()>& help,
                    const std::function<void()>& lead);

}  // namespace rowthreads
