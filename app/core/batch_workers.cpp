/*
 * Runs batch tasks on two sets of threads, each set fed by its own queue. Submit and SubmitFlush
 * add to the queues, and Run and RunFlushes loop on Take until their queue is closed and drained.
 * One mutex guards both queues and both ending flags, while each set has its own condition
 * variable.
 */
#include "app/core/batch_workers.h"

#include <pthread.h>

#include "app/core/cancel_protocol.h"
#include "app/core/image_object.h"
#include "imagelib/core/library_state.h"
#include "protect/row_threads.h"

namespace {

constexpr unsigned kBudgetPercentOfMemory = 50;

}  // namespace

// The budget reference may bind to ownBudget_, which is therefore declared before it. The threads
// start in the body, when every member they use has been constructed.
BatchWorkers::BatchWorkers(int count, ImageMemoryBudget* budget)
    : ownBudget_(
          budget != nullptr ? 0 : ImageMemoryBudget::ShareOfPhysicalMemory(kBudgetPercentOfMemory)),
      budget_(budget != nullptr ? *budget : ownBudget_) {
  threads_.reserve(static_cast<std::size_t>(count));
  flushThreads_.reserve(static_cast<std::size_t>(count));
  // The workers first: no file waits for the disk before one was written.
  for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Run(); });
  for (int i = 0; i < count; ++i) flushThreads_.emplace_back([this] { RunFlushes(); });
}

// The workers end first: the files they write last are still flushed.
BatchWorkers::~BatchWorkers() {
  End(ending_, wake_, threads_);
  End(flushesEnding_, wakeFlush_, flushThreads_);
}

void BatchWorkers::End(bool& ending, std::condition_variable& wake,
                       std::vector<std::thread>& threads) {
  {
    // Setting the flag under the lock keeps a thread from missing it between its check and its
    // wait. The lock is released before the joins, since the threads need it to drain their queue.
    std::lock_guard<std::mutex> guard(lock_);
    ending = true;
  }
  wake.notify_all();
  for (std::thread& thread : threads) thread.join();
}

std::future<void> BatchWorkers::Submit(Task task) {
  // The packaged task stores an exception in the future, so a throwing task does not end its
  // worker.
  std::packaged_task<void(CImageObject&)> packaged(std::move(task));
  std::future<void> done = packaged.get_future();
  {
    std::lock_guard<std::mutex> guard(lock_);
    queue_.push_back(std::move(packaged));
  }
  wake_.notify_one();
  return done;
}

void BatchWorkers::SubmitFlush(FlushTask task) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    flushes_.push_back(std::move(task));
  }
  wakeFlush_.notify_one();
}

template <typename T>
bool BatchWorkers::Take(std::deque<T>& queue, std::condition_variable& wake, const bool& ending,
                        T& task) {
  std::unique_lock<std::mutex> guard(lock_);
  wake.wait(guard, [&] { return ending || !queue.empty(); });
  // Tests the queue and not the flag, so tasks queued before the end still run.
  if (queue.empty()) return false;
  task = std::move(queue.front());
  queue.pop_front();
  return true;
}

void BatchWorkers::RunFlushes() {
  ::pthread_setname_np(::pthread_self(), "batch flush");
  FlushTask task;
  while (Take(flushes_, wakeFlush_, flushesEnding_, task)) task();
}

void BatchWorkers::Run() {
  ::pthread_setname_np(::pthread_self(), "batch worker");
  SetImageProgressCallback(&ProgressPump);
  // The batch's jobs are its threads: a file's rows stay on its worker.
  const protect::RowThreadLimit oneThreadPerFile(1);
  SetThreadImageMemoryBudget(&budget_);
  {
    // The inner scope destroys the image while the thread's budget is still set.
    CImageObject image;
    image.SetGivesMemoryBack(false);
    std::packaged_task<void(CImageObject&)> task;
    while (Take(queue_, wake_, ending_, task)) {
      // The future becomes ready inside this call, so the submitter may go on while the image is
      // still being cleared.
      task(image);
      // Each file starts from an empty object, as a private object per file would.
      image.Clear();
      GiveBackThreadImageMemory();
    }
  }
  SetThreadImageMemoryBudget(nullptr);
  SetImageProgressCallback(nullptr);
}
