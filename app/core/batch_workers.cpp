#include "app/core/batch_workers.h"

#include "app/core/cancel_protocol.h"
#include "app/core/image_object.h"
#include "imagelib/core/library_state.h"
#include "protect/row_threads.h"

namespace {

constexpr unsigned kBudgetPercentOfMemory = 50;

}  // namespace

BatchWorkers::BatchWorkers(int count, ImageMemoryBudget* budget)
    : ownBudget_(
          budget != nullptr ? 0 : ImageMemoryBudget::ShareOfPhysicalMemory(kBudgetPercentOfMemory)),
      budget_(budget != nullptr ? *budget : ownBudget_) {
  threads_.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Run(); });
}

BatchWorkers::~BatchWorkers() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    ending_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

std::future<void> BatchWorkers::Submit(Task task) {
  std::packaged_task<void(CImageObject&)> packaged(std::move(task));
  std::future<void> done = packaged.get_future();
  {
    std::lock_guard<std::mutex> guard(lock_);
    queue_.push_back(std::move(packaged));
  }
  wake_.notify_one();
  return done;
}

void BatchWorkers::Run() {
  SetImageProgressCallback(&ProgressPump);
  // The batch's jobs are its threads: a file's rows stay on its worker.
  const protect::RowThreadLimit oneThreadPerFile(1);
  SetThreadImageMemoryBudget(&budget_);
  {
    CImageObject image;
    for (;;) {
      std::packaged_task<void(CImageObject&)> task;
      {
        std::unique_lock<std::mutex> guard(lock_);
        wake_.wait(guard, [this] { return ending_ || !queue_.empty(); });
        if (queue_.empty()) break;
        task = std::move(queue_.front());
        queue_.pop_front();
      }
      task(image);
      // Each file starts from an empty object, as a private object per file would.
      image.Clear();
      GiveBackThreadImageMemory();
    }
  }
  SetThreadImageMemoryBudget(nullptr);
  SetImageProgressCallback(nullptr);
}
