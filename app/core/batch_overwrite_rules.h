// The overwrite rules that both batch conversions apply to a target that is
// already there: the confirmation's six answers and the "all" flags they set.
#pragma once

#include <string>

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
  // Name `target` becomes the edited name.
  Decision Apply(BatchUi& ui, std::string& target);

 private:
  bool overwriteAll_ = false;
  bool skipAll_ = false;
};
