/*
 * Decides for one file of a batch whether it is written, skipped or ends the batch. Apply first
 * swaps the target for its resolved path, then lets the two remembered flags answer, and asks the
 * user only when the target exists and neither flag is set. The flags live in the object, so an
 * "all" answer reaches later files only if the same object serves them.
 */
#include "app/core/batch_overwrite_rules.h"

#include <sys/stat.h>

#include "app/core/batch_ui.h"
#include "app/core/save_target.h"

namespace {

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

BatchOverwriteRules::Decision BatchOverwriteRules::Apply(BatchUi& ui, std::string& target) {
  // The question and the messages name the file that would be replaced; a
  // link that may not be followed stays as it is, and its save fails.
  std::string resolved;
  if (ResolveSaveTarget(target, resolved) == kErrNone) target = resolved;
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
    // Both flags are already false here, because a set one returned before the question.
    case OverwriteAnswer::Overwrite: return Decision::Write;
  }
  return Decision::Abort;
}
