// The overwrite rules that both batch conversions apply to a target that is
// already there: the confirmation's six answers and the "all" flags they set,
// and the names the run has written already, which it never overwrites.
#pragma once

#include <string>
#include <unordered_set>

class BatchUi;

class BatchOverwriteRules {
 public:
  enum class Decision {
    // Write the file to the (possibly new) target.
    Write,
    // Pass over this file; the progress has been advanced by two.
    Skip,
    // Stop the batch.
    Abort,
  };

  // Applies the rules to `target`, asking the confirmation (with the busy
  // dialog hidden) when it exists and neither "all" flag decides. For Use New
  // Name `target` becomes the edited name. A target that this run decided to
  // write before (two sources with one title) is not asked about: it becomes
  // the first free "<title>-<n>.<ext>" from n = 2, and `renamedFrom` (when
  // given) is set to the name it would have had; it is emptied otherwise.
  Decision Apply(BatchUi& ui, std::string& target, std::string* renamedFrom = nullptr);

 private:
  Decision Ask(BatchUi& ui, std::string& target);
  [[nodiscard]] bool Claimed(const std::string& target) const;
  [[nodiscard]] std::string DistinctName(const std::string& target) const;

  bool overwriteAll_ = false;
  bool skipAll_ = false;
  // The targets the run writes, as BatchPathKey gives them.
  std::unordered_set<std::string> claimed_;
};
