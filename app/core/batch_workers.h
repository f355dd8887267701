// The threads of a parallel batch. Each has its own image object and its own
// image-library state, with the progress pump installed so that a cancel
// request stops the library call it is in.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

class CImageObject;

class BatchWorkers {
 public:
  using Task = std::function<void(CImageObject& image)>;

  explicit BatchWorkers(int count);
  BatchWorkers(const BatchWorkers&) = delete;
  BatchWorkers& operator=(const BatchWorkers&) = delete;
  // Runs the tasks already queued, then ends the threads.
  ~BatchWorkers();

  // Queues a task; the future is ready once it has run.
  [[nodiscard]] std::future<void> Submit(Task task);

 private:
  void Run();

  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<void(CImageObject&)>> queue_;
  bool ending_ = false;
  std::vector<std::thread> threads_;
};
