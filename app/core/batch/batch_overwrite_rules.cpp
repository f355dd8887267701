#include "app/core/batch/batch_overwrite_rules.h"

#include <sys/stat.h>

#include "app/core/batch/batch_targets.h"
#include "app/core/batch/batch_ui.h"
#include "app/core/image/save_target.h"

namespace {

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

BatchOverwriteRules::Decision BatchOverwriteRules::Apply(BatchUi& ui, std::string& target,
                                                         std::string* renamedFrom) {
  if (renamedFrom != nullptr) renamedFrom->clear();
  // The question and the messages name the file that would be replaced; a
  // link that may not be followed stays as it is, and its save fails.
  std::string resolved;
  if (ResolveSaveTarget(target, resolved) == kErrNone) target = resolved;
  const Decision decision = Claimed(target) ? Decision::Write : Ask(ui, target);
  if (decision != Decision::Write) return decision;
  // Also for Use New Name: the edited name may be one written already.
  if (Claimed(target)) {
    if (renamedFrom != nullptr) *renamedFrom = target;
    target = DistinctName(target);
  }
  claimed_.insert(BatchPathKey(target));
  return Decision::Write;
}

bool BatchOverwriteRules::Claimed(const std::string& target) const {
  return claimed_.count(BatchPathKey(target)) != 0;
}

std::string BatchOverwriteRules::DistinctName(const std::string& target) const {
  const std::string::size_type slash = target.rfind('/');
  const std::string::size_type dot = target.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasExtension ? target.substr(0, dot) : target;
  const std::string extension = hasExtension ? target.substr(dot) : std::string();
  for (unsigned n = 2;; ++n) {
    std::string candidate = stem + "-" + std::to_string(n) + extension;
    struct stat info {};
    if (!Claimed(candidate) && ::lstat(candidate.c_str(), &info) != 0) return candidate;
  }
}

BatchOverwriteRules::Decision BatchOverwriteRules::Ask(BatchUi& ui, std::string& target) {
  if (overwriteAll_ || !Exists(target)) return Decision::Write;
  if (skipAll_) {
    ui.Step();
    ui.Step();
    return Decision::Skip;
  }
  ui.HideBusy();
  std::string newName = target;
  const OverwriteAnswer answer = ui.GetPrompts().AskOverwrite(target, newName);
  ui.ShowBusy();
  switch (answer) {
    case OverwriteAnswer::SkipThisFile:
      overwriteAll_ = skipAll_ = false;
      ui.Step();
      ui.Step();
      return Decision::Skip;
    case OverwriteAnswer::Abort: overwriteAll_ = skipAll_ = false; return Decision::Abort;
    case OverwriteAnswer::UseNewName:
      target = newName;
      overwriteAll_ = skipAll_ = false;
      return Decision::Write;
    case OverwriteAnswer::OverwriteAll:
      overwriteAll_ = true;
      skipAll_ = false;
      return Decision::Write;
    case OverwriteAnswer::SkipAll:
      skipAll_ = true;
      overwriteAll_ = false;
      ui.Step();
      ui.Step();
      return Decision::Skip;
    case OverwriteAnswer::Overwrite: return Decision::Write;
  }
  return Decision::Abort;
}
