#include "imagelib/core/library_state.h"

#include <memory>
#include <mutex>

namespace {

// Records are owned here rather than by their threads: a record stays valid
// until exit even after its thread has ended, and every record is freed once.
class ThreadStateRegistry {
 public:
  LibraryThreadState& Register() {
    auto record = std::make_unique<LibraryThreadState>();
    LibraryThreadState& result = *record;
    std::lock_guard<std::mutex> lock(mutex_);
    records_.push_back(std::move(record));
    return result;
  }
  std::size_t Count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return records_.size();
  }

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<LibraryThreadState>> records_;
};

ThreadStateRegistry& Registry() {
  // Destroyed at process exit, which frees every record it holds.
  static ThreadStateRegistry registry;
  return registry;
}

}  // namespace

LibraryThreadState& ThreadState() {
  thread_local LibraryThreadState* record = &Registry().Register();
  return *record;
}

void SetImageProgressCallback(ImageProgressCallback callback) {
  ThreadState().progressCallback = callback;
}

ImageError GetLastImageError() { return ThreadState().lastError; }

std::size_t RegisteredThreadStateCountForTesting() { return Registry().Count(); }

void NoteSystemError(int errnoValue) {
  LibraryThreadState& state = ThreadState();
  if (state.systemError == 0) state.systemError = errnoValue;
}

void ClearSystemError() {
  LibraryThreadState& state = ThreadState();
  state.systemError = 0;
  state.damagedRow = -1;
  state.endedEarly = false;
}

void NoteDamagedRow(int row) { ThreadState().damagedRow = row; }

int GetDamagedRow() { return ThreadState().damagedRow; }

void NoteSourceEndedEarly() { ThreadState().endedEarly = true; }

bool SourceEndedEarly() { return ThreadState().endedEarly; }

int GetSystemError() { return ThreadState().systemError; }
