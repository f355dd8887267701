#include "app/core/batch_workers.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/core/cancel_protocol.h"
#include "app/core/image_object.h"
#include "imagelib/core/library_state.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// The image object gives freed memory back with malloc_trim. Under the
// address sanitizer glibc's own heap is set up only by the first such call,
// and that setup is not safe on several threads at once: make it here.
void PrepareHeapForThreads() {
#if defined(__GLIBC__)
  if (kAddressSanitizer) ::malloc_trim(0);
#endif
}

}  // namespace

BatchWorkers::BatchWorkers(int count) {
  PrepareHeapForThreads();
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
    }
  }
  SetImageProgressCallback(nullptr);
}
