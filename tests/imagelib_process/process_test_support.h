// Helpers shared by the image-processing tests: a recording progress callback
// and small test images.
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "imagelib/core/library_state.h"

namespace processtest {

// Records every progress call; returns 0 (stop) on call number `stopAt`
// (1 = the first), never when stopAt is 0.
struct ProgressLog {
  std::vector<std::pair<unsigned, int>> calls;
  int stopAt = 0;
};

inline ProgressLog*& CurrentLog() {
  static thread_local ProgressLog* log = nullptr;
  return log;
}

inline int RecordProgress(unsigned current, int total) {
  ProgressLog* log = CurrentLog();
  log->calls.emplace_back(current, total);
  return log->stopAt != 0 && static_cast<int>(log->calls.size()) == log->stopAt ? 0 : 1;
}

// Installs RecordProgress with `log` for a scope.
class ScopedProgress {
 public:
  explicit ScopedProgress(ProgressLog& log) {
    CurrentLog() = &log;
    SetImageProgressCallback(&RecordProgress);
  }
  ScopedProgress(const ScopedProgress&) = delete;
  ScopedProgress& operator=(const ScopedProgress&) = delete;
  ~ScopedProgress() {
    SetImageProgressCallback(nullptr);
    CurrentLog() = nullptr;
  }
};

inline std::vector<std::uint8_t> RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<std::uint8_t> v(n);
  for (auto& b : v) b = static_cast<std::uint8_t>(byte(gen));
  return v;
}

}  // namespace processtest
