#include "app/core/batch/batch_workers.h"

#include <pthread.h>

#include <system_error>

#include "app/core/batch/cancel_protocol.h"
#include "app/core/image/image_object.h"
#include "imagelib/core/library_state.h"
#include "imagelib/core/row_threads.h"
#include "platform/memory_block.h"
#include "platform/memory_limits.h"

namespace {

constexpr unsigned kBudgetPercentOfMemory = 50;

}  // namespace

BatchWorkers::BatchWorkers(int count, const rowthreads::ThreadBudget& threads,
                           ImageMemoryBudget* budget)
    : ownBudget_(0), budget_(budget != nullptr ? *budget : ownBudget_), processors_(threads) {
  threads_.reserve(static_cast<std::size_t>(count));
  flushThreads_.reserve(static_cast<std::size_t>(count));
  platform::FitAllocatorToAddressSpaceLimit();
  for (int i = 0; i < 2 * count; ++i) wakers_.push_back(std::make_unique<std::binary_semaphore>(0));
  // The workers first: no file waits for the disk before one was written.
  // Where the system gives no more threads (an address-space limit, a cap
  // on processes) the run goes on with those it has, a flusher for each
  // worker; with none of either it cannot run in parallel at all.
  try {
    for (int i = 0; i < count; ++i) {
      threads_.emplace_back([this, &woken = *wakers_[static_cast<std::size_t>(i)]] { Run(woken); });
    }
  } catch (const std::system_error&) {
  }
  try {
    for (std::size_t i = 0; i < threads_.size(); ++i) {
      flushThreads_.emplace_back(
          [this, &woken = *wakers_[static_cast<std::size_t>(count) + i]] { RunFlushes(woken); });
    }
  } catch (const std::system_error&) {
  }
  if (threads_.empty() || flushThreads_.empty()) {
    EndThreads();
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                            "no threads for the batch");
  }
  // Read once the threads have their stacks: under an address-space limit
  // those count against what is left for the images.
  if (budget == nullptr)
    ownBudget_.SetBudget(ImageMemoryBudget::ShareOfUsableMemory(kBudgetPercentOfMemory));
}

BatchWorkers::~BatchWorkers() { EndThreads(); }

// The workers end first: the files they write last are still flushed.
void BatchWorkers::EndThreads() {
  tasks_.Close();
  for (std::thread& thread : threads_) thread.join();
  flushes_.Close();
  for (std::thread& thread : flushThreads_) thread.join();
}

template <typename T>
void BatchWorkers::TaskQueue<T>::Push(T task) {
  std::binary_semaphore* wake = nullptr;
  {
    std::lock_guard<std::mutex> guard(lock_);
    tasks_.push_back(std::move(task));
    if (!idle_.empty()) {
      wake = idle_.back();
      idle_.pop_back();
    }
  }
  if (wake != nullptr) wake->release();
}

template <typename T>
bool BatchWorkers::TaskQueue<T>::Pop(T& task, std::binary_semaphore& woken) {
  for (;;) {
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (!tasks_.empty()) {
        task = std::move(tasks_.front());
        tasks_.pop_front();
        return true;
      }
      if (closed_) return false;
      // Taken off the list by the one who releases it, so released once.
      idle_.push_back(&woken);
    }
    woken.acquire();
  }
}

template <typename T>
void BatchWorkers::TaskQueue<T>::Close() {
  std::vector<std::binary_semaphore*> waiting;
  {
    std::lock_guard<std::mutex> guard(lock_);
    closed_ = true;
    waiting.swap(idle_);
  }
  for (std::binary_semaphore* wake : waiting) wake->release();
}

std::future<void> BatchWorkers::Submit(Task task) {
  std::packaged_task<void(CImageObject&)> packaged(std::move(task));
  std::future<void> done = packaged.get_future();
  tasks_.Push(std::move(packaged));
  return done;
}

void BatchWorkers::SubmitFlush(FlushTask task) { flushes_.Push(std::move(task)); }

void BatchWorkers::RunFlushes(std::binary_semaphore& woken) {
  ::pthread_setname_np(::pthread_self(), "batch flush");
  FlushTask task;
  while (flushes_.Pop(task, woken)) task();
}

void BatchWorkers::Run(std::binary_semaphore& woken) {
  ::pthread_setname_np(::pthread_self(), "batch worker");
  SetImageProgressCallback(&ProgressPump);
  // A file's rows get the worker's part of the run's processors.
  const rowthreads::ThreadBudgetScope part(&processors_);
  const platform::HugePagesScope converting(true);
  SetThreadImageMemoryBudget(&budget_);
  {
    CImageObject image;
    image.SetGivesMemoryBack(false);
    std::packaged_task<void(CImageObject&)> task;
    while (tasks_.Pop(task, woken)) {
      task(image);
      // Each file starts from an empty object, as a private object per file would.
      image.Clear();
      GiveBackThreadImageMemory();
    }
  }
  SetThreadImageMemoryBudget(nullptr);
  SetImageProgressCallback(nullptr);
}
