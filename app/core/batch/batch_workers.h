// The threads of a parallel batch. Each has its own image object and its own
// image-library state, with the progress pump installed so that a cancel
// request stops the library call it is in. The images they decode at once
// share one memory budget: a thread whose next image would exceed it waits
// until others have finished theirs. Their image objects keep the memory of
// one image for the next (see CImageObject::SetGivesMemoryBack). The rows of
// their files share the run's processors (rowthreads::ThreadBudget): one
// thread each while every worker has a file, more for a run of fewer files
// than workers and for the last files of a run.
//
// Beside them run as many flushing threads, which only wait for the disk: a
// worker hands its written file over to them and takes its next file at once,
// so that a file waiting for the disk holds no worker, the workers keep to
// computing, and the disk takes in several files at a time.
#pragma once

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

#include "imagelib/core/image_memory.h"
#include "imagelib/core/row_threads.h"

class CImageObject;

class BatchWorkers {
 public:
  using Task = std::function<void(CImageObject& image)>;
  using FlushTask = std::function<void()>;

  // The files' rows share the processors of `threads`. `budget` null: half
  // of the memory the process may really use (platform/memory_limits.h).
  BatchWorkers(int count, const rowthreads::ThreadBudget& threads,
               ImageMemoryBudget* budget = nullptr);
  BatchWorkers(const BatchWorkers&) = delete;
  BatchWorkers& operator=(const BatchWorkers&) = delete;
  // Runs the tasks already queued, then ends the threads.
  ~BatchWorkers();

  // The threads that run tasks: `count`, or fewer where the system gave no
  // more. The constructor throws std::system_error when it gave none.
  [[nodiscard]] int Count() const { return static_cast<int>(threads_.size()); }

  // Queues a task; the future is ready once it has run.
  [[nodiscard]] std::future<void> Submit(Task task);
  // Queues a task for a flushing thread; it must not throw.
  void SubmitFlush(FlushTask task);

 private:
  // The tasks of one kind of thread. Handing a task over never makes the
  // thread that does it wait, and wakes one idle thread: each idle thread
  // waits on a semaphore of its own. (A condition variable's signal may wait
  // until threads woken before have got a processor, which a busy batch does
  // not give them at once.)
  template <typename T>
  class TaskQueue {
   public:
    void Push(T task);
    // Waits for a task, by `woken`, the calling thread's own semaphore;
    // false once the queue is closed and empty.
    [[nodiscard]] bool Pop(T& task, std::binary_semaphore& woken);
    // No task comes any more: the threads stop once the tasks queued
    // before are taken.
    void Close();

   private:
    std::mutex lock_;
    std::deque<T> tasks_;
    // The threads waiting for a task, each by its own semaphore.
    std::vector<std::binary_semaphore*> idle_;
    bool closed_ = false;
  };

  void Run(std::binary_semaphore& woken);
  void EndThreads();
  void RunFlushes(std::binary_semaphore& woken);

  ImageMemoryBudget ownBudget_;
  ImageMemoryBudget& budget_;
  const rowthreads::ThreadBudget& processors_;
  TaskQueue<std::packaged_task<void(CImageObject&)>> tasks_;
  TaskQueue<FlushTask> flushes_;
  // One for each thread; they outlive the threads, so that a release never
  // comes after its semaphore is gone.
  std::vector<std::unique_ptr<std::binary_semaphore>> wakers_;
  std::vector<std::thread> threads_;
  std::vector<std::thread> flushThreads_;
};
