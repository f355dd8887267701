// How many threads share the rows of one image file, and the helper threads
// that do it. Where the rows of a file can be encoded apart (the rows of a KRN
// file, the compressed runs of rows of a PNG file), a reader or writer hands
// them to helpers while it keeps the file's own reads and writes in order on
// the calling thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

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

// Encodes items 0 to count - 1 on `threads` threads and hands each on, in
// order, on the calling thread. Item i is encoded into slot i mod `slots`
// (the buffers of a RowRing) once item i - slots has been handed on. Helpers
// each make their own Worker (`makeWorker`; null: the helper does not start);
// the calling thread encodes with `lead` whenever the next item to hand on is
// one no helper has taken yet, so it finishes the work alone if it has to.
// `encode(worker, item)` returns the item's Outcome; `handOn(item, outcome)`
// returns false to stop, and then no later item is handed on.
template <class Worker, class Outcome>
void EncodeInOrder(int count, int threads, int slots,
                   const std::function<std::unique_ptr<Worker>()>& makeWorker, Worker& lead,
                   const std::function<Outcome(Worker&, int item)>& encode,
                   const std::function<bool(int item, Outcome& outcome)>& handOn) {
  struct Slot {
    Outcome outcome{};
    bool done = false;
  };
  std::vector<Slot> ring(static_cast<std::size_t>(slots));
  std::mutex mutex;
  std::condition_variable claimable;
  std::condition_variable finished;
  int next = 0;    // the next item no thread has taken yet
  int handed = 0;  // items handed on
  bool stop = false;

  auto work = [&](Worker& worker, int item) {
    Outcome outcome = encode(worker, item);
    const std::lock_guard<std::mutex> hold(mutex);
    ring[static_cast<std::size_t>(item % slots)] = {std::move(outcome), true};
    finished.notify_one();
  };
  auto help = [&] {
    const std::unique_ptr<Worker> worker = makeWorker();
    if (!worker) return;
    std::unique_lock<std::mutex> hold(mutex);
    for (;;) {
      claimable.wait(hold, [&] { return stop || next >= count || next - handed < slots; });
      if (stop || next >= count) return;
      const int item = next++;
      hold.unlock();
      work(*worker, item);
      hold.lock();
    }
  };
  auto inOrder = [&] {
    for (int item = 0; item < count; ++item) {
      Slot& slot = ring[static_cast<std::size_t>(item % slots)];
      {
        std::unique_lock<std::mutex> hold(mutex);
        if (next == item) {
          ++next;
          hold.unlock();
          work(lead, item);
          hold.lock();
        }
        finished.wait(hold, [&] { return slot.done; });
      }
      if (!handOn(item, slot.outcome)) break;
      {
        const std::lock_guard<std::mutex> hold(mutex);
        slot.done = false;
        ++handed;
      }
      claimable.notify_one();
    }
    {
      const std::lock_guard<std::mutex> hold(mutex);
      stop = true;
    }
    claimable.notify_all();
  };
  RunWithHelpers(threads - 1, help, inOrder);
}

}  // namespace rowthreads
