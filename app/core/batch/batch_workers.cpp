#include "app/core/batch/batch_workers.h"

#include <pthread.h>

#include "app/core/batch/cancel_protocol.h"
#include "app/core/image/image_object.h"
#include "imagelib/core/library_state.h"
#include "imagelib/core/row_threads.h"
#include "platform/memory_block.h"

namespace {

constexpr unsigned kBudgetPercentOfMemory = 50;

}  // namespace

BatchWorkers::BatchWorkers(int count, const rowthreads::ThreadBudget& threads,
                           ImageMemoryBudget* budget)
    : ownBudget_(0), budget_(budget != nullptr ? *budget : ownBudget_), processors_(threads) {
  threads_.reserve(static_cast<std::size_t>(count));
  flushThreads_.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < 2 * count; ++i) wakers_.push_back(std::make_unique<std::binary_semaphore>(0));
  // The workers first: no file waits for the disk before one was written.
  for (int i = 0; i < count; ++i) {
    threads_.emplace_back([this, &woken = *wakers_[static_cast<std::size_t>(i)]] { Run(woken); });
  }
  for (int i = count; i < 2 * count; ++i) {
    flushThreads_.emplace_back(
        [this, &woken = *wakers_[static_cast<std::size_t>(i)]] { RunFlushes(woken); });
  }
  // Read once the threads have their stacks: under an address-space limit
  // those count against what is left for the images.
  if (budget == nullptr)
    ownBudget_.SetBudget(ImageMemoryBudget::ShareOfUsableMemory(kBudgetPercentOfMemory));
}

// The workers end first: the files they write last are still flushed.
BatchWorkers::~BatchWorkers() {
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
