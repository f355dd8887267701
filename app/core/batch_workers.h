// The threads of a parallel batch. Each has its own image object and its own
// image-library state, with the progress pump installed so that a cancel
// request stops the library call it is in. The images they decode at once
// share one memory budget: a thread whose next image would exceed it waits
// until others have finished theirs.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "imagelib/core/image_memory.h"

class CImageObject;

class BatchWorkers {
 public:
  using Task = std::function<void(CImageObject& image)>;

  // `budget` null: half of the machine's physical memory.
  explicit BatchWorkers(int count, ImageMemoryBudget* budget = nullptr);
  BatchWorkers(const BatchWorkers&) = delete;
  BatchWorkers& operator=(const BatchWorkers&) = delete;
  // Runs the tasks already queued, then ends the threads.
  ~BatchWorkers();

  // Queues a task; the future is ready once it has run.
  [[nodiscard]] std::future<void> Submit(Task task);

 private:
  void Run();

  ImageMemoryBudget ownBudget_;
  ImageMemoryBudget& budget_;
  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<void(CImageObject&)>> queue_;
  bool ending_ = false;
  std::vector<std::thread> threads_;
};
