// Watches the seals and renames of the files a batch saves, through the
// temporary save file's test hook: records them in the order they begin,
// makes chosen steps fail with a system error, and lets a test run code at
// the start of a step (to hold it back, or to cancel there).
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/core/image/temporary_save_file.h"

namespace batchfiles {

class SaveStepFaults {
 public:
  using Step = std::pair<SaveStep, std::string>;

  SaveStepFaults() {
    SetSaveStepHookForTesting([this](SaveStep step, const std::string& target) {
      if (before) before(step, target);
      std::lock_guard<std::mutex> guard(lock_);
      steps_.emplace_back(step, target);
      seen_.notify_all();
      const auto failure = failures_.find({step, target});
      return failure == failures_.end() ? 0 : failure->second;
    });
  }
  ~SaveStepFaults() { SetSaveStepHookForTesting(nullptr); }
  SaveStepFaults(const SaveStepFaults&) = delete;
  SaveStepFaults& operator=(const SaveStepFaults&) = delete;

  // `step` of the file that replaces `target` fails with `systemError`.
  void Fail(SaveStep step, const std::string& target, int systemError) {
    failures_[{step, target}] = systemError;
  }
  // Waits, at most five seconds, until `step` of `target` has begun.
  bool WaitFor(SaveStep step, const std::string& target) {
    std::unique_lock<std::mutex> guard(lock_);
    return seen_.wait_for(guard, std::chrono::seconds(5), [&] {
      for (const Step& s : steps_) {
        if (s == Step{step, target}) return true;
      }
      return false;
    });
  }
  [[nodiscard]] std::vector<std::string> Targets(SaveStep step) {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::string> targets;
    for (const auto& [s, target] : steps_) {
      if (s == step) targets.push_back(target);
    }
    return targets;
  }
  [[nodiscard]] std::vector<Step> Steps() {
    std::lock_guard<std::mutex> guard(lock_);
    return steps_;
  }

  // Runs at the start of every step, on the thread doing it.
  std::function<void(SaveStep step, const std::string& target)> before;

 private:
  std::mutex lock_;
  std::condition_variable seen_;
  std::vector<Step> steps_;
  std::map<Step, int> failures_;
};

}  // namespace batchfiles
