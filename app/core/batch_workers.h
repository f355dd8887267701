// The threads of a parallel batch. Each has its own image object and its own
// image-library state, with the progress pump installed so that a cancel
// request stops the library call it is in. The images they decode at once
// share one memory budget: a thread whose next image would exceed it waits
// until others have finished theirs. Their image objects keep the memory of
// one image for the next (see CImageObject::SetGivesMemoryBack).
//
// Beside them run as many flushing threads, which only wait for the disk: a
// worker hands its written file over to them and takes its next file at once,
// so that a file waiting for the disk holds no worker, the workers keep to
// computing, and the disk takes in several files at a time.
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
  using FlushTask = std::function<void()>;

  // `budget` null: half of the machine's physical memory.
  explicit BatchWorkers(int count, ImageMemoryBudget* budget = nullptr);
  BatchWorkers(const BatchWorkers&) = delete;
  BatchWorkers& operator=(const BatchWorkers&) = delete;
  // Runs the tasks already queued, then ends the threads.
  ~BatchWorkers();

  // Queues a task; the future is ready once it has run.
  [[nodiscard]] std::future<void> Submit(Task task);
  // Queues a task for a flushing thread; it must not throw.
  void SubmitFlush(FlushTask task);

 private:
  void Run();
  void RunFlushes();
  // Takes the next task of `queue`, waiting for one; false once `ending` is
  // set and the queue is empty.
  template <typename T>
  bool Take(std::deque<T>& queue, std::condition_variable& wake, const bool& ending, T& task);
  void End(bool& ending, std::condition_variable& wake, std::vector<std::thread>& threads);

  ImageMemoryBudget ownBudget_;
  ImageMemoryBudget& budget_;
  std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable wakeFlush_;
  std::deque<std::packaged_task<void(CImageObject&)>> queue_;
  std::deque<FlushTask> flushes_;
  bool ending_ = false;
  bool flushesEnding_ = false;
  std::vector<std::thread> threads_;
  std::vector<std::thread> flushThreads_;
};
