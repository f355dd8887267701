// How many threads share the rows of one image file, and the helper threads
// that do it. Where the rows of a file can be encoded apart (the rows of a KRN
// file, the compressed runs of rows of a PNG file), a reader or writer hands
// them to helpers while it keeps the file's own reads and writes in order on
// the calling thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/memory_block.h"

namespace rowthreads {

// The processors of a run shared among its jobs, each of which works on one
// file at a time: a job's part is the processors over the jobs that still
// have a file to work on, so that the row threads of all of them together
// keep every processor busy. A run with fewer files than jobs, and the last
// files of a run, get the processors the idle jobs leave; a file begun with a
// smaller part takes on more threads as its part grows.
class ThreadBudget {
 public:
  // `jobs` threads take on the run's `files` files; `processors` 0: those
  // the process may use.
  ThreadBudget(int jobs, std::size_t files, int processors = 0);
  ThreadBudget(const ThreadBudget&) = delete;
  ThreadBudget& operator=(const ThreadBudget&) = delete;

  // A file of the run is done with, or passed over.
  void FileDone();
  // The threads each job's file may use now (at least 1).
  [[nodiscard]] int Part() const;
  [[nodiscard]] int Processors() const { return processors_; }

 private:
  int processors_;
  int jobs_;
  std::atomic<std::size_t> left_;
};

// While in force, the files read and written on this thread (a job of the
// run) use the budget's part (RowThreads()).
class ThreadBudgetScope {
 public:
  explicit ThreadBudgetScope(const ThreadBudget* budget);
  ThreadBudgetScope(const ThreadBudgetScope&) = delete;
  ThreadBudgetScope& operator=(const ThreadBudgetScope&) = delete;
  ~ThreadBudgetScope();

 private:
  const ThreadBudget* previous_;
};

// Threads for the rows of one file read or written on this thread: every
// processor the process may use, the part of a ThreadBudget in force on this
// thread, and no more than a RowThreadLimit in force on it.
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

// The threads of one file: `start` at first, and up to `most` while it is
// read or written, as the part of its job in a ThreadBudget grows. A single
// count is a fixed number of threads.
struct RowShare {
  RowShare(int threads) : start(threads), most(threads) {}  // NOLINT: a fixed count
  RowShare(int first, int upTo) : start(first), most(upTo < first ? first : upTo) {}
  // The threads the file may use now.
  [[nodiscard]] int Now() const;
  int start;
  int most;
};

// The share worth taking for `rows` rows of `rowBytes` bytes on this thread.
[[nodiscard]] RowShare RowShareFor(int rows, std::size_t rowBytes);

// The buffers of the rows a file shared among `threads` threads keeps in
// flight: many per thread, so that a thread the system holds back for a while
// does not stop the others, within a few megabytes, and no more than the
// rows. Row r uses buffer r mod Count().
class RowRing {
 public:
  RowRing(const RowShare& threads, std::size_t bufferBytes, int rows);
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

// Threads that each run `help` beside the calling thread; they are joined
// when the object ends. A thread the system refuses is not started: the
// calling thread must be able to finish the work alone.
class Helpers {
 public:
  explicit Helpers(std::function<void()> help) : help_(std::move(help)) {}
  Helpers(const Helpers&) = delete;
  Helpers& operator=(const Helpers&) = delete;
  ~Helpers() { Join(); }

  // Starts helpers until `count` have been started.
  void Reach(int count);
  [[nodiscard]] int Started() const { return static_cast<int>(threads_.size()); }
  // Waits for the helpers started to return.
  void Join();

 private:
  std::function<void()> help_;
  std::vector<std::thread> threads_;
  bool refused_ = false;
};

// Runs `help` on up to `helpers` new threads while the calling thread runs
// `lead`, and returns once all of them have.
void RunWithHelpers(int helpers, const std::function<void()>& help,
                    const std::function<void()>& lead);

// Encodes items 0 to count - 1 on `threads` threads (more as its share
// grows) and hands each on, in order, on the calling thread. Item i is
// encoded into slot i mod `slots` (the buffers of a RowRing) once item
// i - slots has been handed on. Helpers each make their own Worker
// (`makeWorker`; null: the helper does not start); while the calling thread
// waits for the next item to hand on, it encodes with `lead` the items no
// helper has taken yet, so it finishes the work alone if it has to.
// `encode(worker, item)` returns the item's Outcome; `handOn(item, outcome)`
// returns false to stop, and then no later item is handed on.
template <class Worker, class Outcome>
void EncodeInOrder(int count, const RowShare& threads, int slots,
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
  Helpers helpers(help);
  helpers.Reach(threads.start - 1);
  auto inOrder = [&] {
    for (int item = 0; item < count; ++item) {
      if (threads.most > threads.start) helpers.Reach(threads.Now() - 1);
      Slot& slot = ring[static_cast<std::size_t>(item % slots)];
      {
        std::unique_lock<std::mutex> hold(mutex);
        // Until the item is encoded, the calling thread takes the next items
        // no helper has taken, rather than wait for a helper the system
        // holds back.
        while (!slot.done) {
          if (next < count && next - handed < slots) {
            const int taken = next++;
            hold.unlock();
            work(lead, taken);
            hold.lock();
          } else {
            finished.wait(hold);
          }
        }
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
  inOrder();
  helpers.Join();
}

}  // namespace rowthreads
