#include "app/core/batch/batch_overwrite_rules.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "app/core/batch/batch_targets.h"
#include "app/core/batch/batch_ui.h"
#include "app/core/image/save_target.h"
#include "app/core/translated_text.h"
#include "platform/desktop/temporary_files.h"
#include "platform/translatable_text.h"

namespace {

// The catalogue of this file's texts.
constexpr const char* kTextContext = "Batch";

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

std::string::size_type FolderEnd(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

// `path` as the stem and the extension (with its dot) that free names are
// made of: "a/photo.krn" is "a/photo" and ".krn".
std::pair<std::string, std::string> StemAndExtension(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  const std::string::size_type dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {path, {}};
  return {path.substr(0, dot), path.substr(dot)};
}

// Whether `name` is `wanted` numbered as free names are: photo-3.krn of
// photo.krn.
bool NumberedFrom(const std::string& name, const std::string& wanted) {
  const auto [stem, extension] = StemAndExtension(wanted);
  if (name.size() < stem.size() + 2 + extension.size() || name.compare(0, stem.size(), stem) != 0 ||
      name[stem.size()] != '-' ||
      name.compare(name.size() - extension.size(), extension.size(), extension) != 0) {
    return false;
  }
  const auto first = name.begin() + static_cast<std::ptrdiff_t>(stem.size() + 1);
  const auto last = name.end() - static_cast<std::ptrdiff_t>(extension.size());
  return std::all_of(first, last, [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Makes the folders above `path` that are missing, with `mode`. False when
// one cannot be made.
bool MakeFoldersAbove(const std::string& path, mode_t mode) {
  const std::string::size_type end = path.rfind('/');
  if (end == std::string::npos || end == 0) return false;
  for (std::string::size_type at = path.find('/', 1); at != std::string::npos && at <= end;
       at = path.find('/', at + 1)) {
    if (::mkdir(path.substr(0, at).c_str(), mode) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// Whether `newName` names a file in the folder of `target`: a name alone,
// not one that leads out of it ("../../escaped") or anywhere else.
bool NamesAFileBeside(const std::string& target, const std::string& newName) {
  const std::string::size_type folder = FolderEnd(target);
  if (FolderEnd(newName) != folder || newName.compare(0, folder, target, 0, folder) != 0) {
    return false;
  }
  const std::string name = newName.substr(folder);
  return !name.empty() && name != "." && name != "..";
}

}  // namespace

BatchOverwriteRules::~BatchOverwriteRules() {
  // Names decided on and never settled: their files were not written.
  while (!reserved_.empty()) Settle(reserved_.begin()->first, false);
}

BatchOverwriteRules::Decision BatchOverwriteRules::Apply(BatchUi& ui, std::string& target,
                                                         std::string* renamedFrom,
                                                         BatchNameTaken* takenBy) {
  if (renamedFrom != nullptr) renamedFrom->clear();
  if (takenBy != nullptr) *takenBy = BatchNameTaken::ByThisRun;
  if (ui.AsksAboutFilesOfThisRun()) return ApplyAsking(ui, target, renamedFrom, takenBy);
  // The question and the messages name the file that would be replaced; a
  // link that may not be followed stays as it is, and its save fails.
  std::string resolved;
  if (ResolveSaveTarget(target, resolved) == kErrNone) target = resolved;
  const std::string wanted = target;
  const bool claimed = Claimed(target);
  // The file that is there and that the answer replaces, if any.
  const std::string replacing = !claimed && Exists(target) ? target : std::string();
  const Decision decision = claimed ? Decision::Write : Ask(ui, target);
  if (decision != Decision::Write) return decision;
  // Also for Use New Name: the edited name may be one written already.
  if (Claimed(target)) {
    if (renamedFrom != nullptr) *renamedFrom = target;
    target = DistinctName(target);
  }
  // A file replaced as asked is there already. Any other name, a new one
  // included, is made here: another process may have taken it since it was
  // seen free, and its file is never written over.
  if (names_ == BatchNames::Exclusive && target != replacing) {
    CreateExclusively(target, wanted, renamedFrom, takenBy);
  }
  claimed_.insert(BatchPathKey(target));
  return Decision::Write;
}

void BatchOverwriteRules::CreateExclusively(std::string& target, const std::string& wanted,
                                            std::string* renamedFrom, BatchNameTaken* takenBy) {
  const int mode = privateFiles_ ? 0600 : 0666;
  // A name numbered already goes on from the name it was made of: photo-2
  // taken meanwhile by another program gives photo-3, not photo-2-2.
  const std::string base = NumberedFrom(target, wanted) ? wanted : target;
  // Another krn writing into this folder removes the folders it made when it
  // ends with them empty; a folder gone from under the name is made again.
  constexpr int kFolderRemakes = 4;
  int remade = 0;
  for (;;) {
    const int fd =
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      ::close(fd);
      reserved_[BatchPathKey(target)] = platform::NoteTemporaryFile(target.c_str());
      return;
    }
    if (errno == ENOENT && remade < kFolderRemakes &&
        MakeFoldersAbove(target, privateFiles_ ? 0700 : 0777)) {
      ++remade;
      continue;
    }
    // Any other failure is the save's to report.
    if (errno != EEXIST) return;
    if (renamedFrom != nullptr && renamedFrom->empty()) {
      *renamedFrom = target;
      if (takenBy != nullptr) *takenBy = BatchNameTaken::ByAnother;
    }
    target = DistinctName(base);
  }
}

void BatchOverwriteRules::Settle(const std::string& target, bool written) {
  const std::string key = BatchPathKey(target);
  auto found = reserved_.find(key);
  if (found == reserved_.end()) return;
  platform::ForgetTemporaryFile(found->second);
  reserved_.erase(found);
  if (written) return;
  // Only the empty file made for it goes; a file that took its place stays.
  // Nothing writes into the target itself: saves rename a finished file
  // over it, on this thread.
  struct stat info {};
  if (::lstat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0) {
    (void)::unlink(target.c_str());
  }
  claimed_.erase(key);
}

BatchOverwriteRules::Decision BatchOverwriteRules::ApplyAsking(BatchUi& ui, std::string& target,
                                                               std::string* renamedFrom,
                                                               BatchNameTaken* takenBy) {
  // The file that is there and that the answer replaces, if any.
  std::string replacing;
  // A name typed under Use New Name goes through the same rules again.
  for (;;) {
    std::string resolved;
    if (ResolveSaveTarget(target, resolved) == kErrNone) target = resolved;
    const bool ofThisRun = Claimed(target);
    const bool exists = Exists(target);
    if (!ofThisRun && (overwriteAll_ || !exists)) {
      if (exists) replacing = target;
      break;
    }
    if (skipAll_) {
      SkipSteps(ui);
      return Decision::Skip;
    }
    if (ofThisRun && overwriteAll_) {
      TakeFreeName(ui, target, renamedFrom);
      break;
    }
    ui.HideBusy();
    std::string newName = ofThisRun ? DistinctName(target) : target;
    const OverwriteAnswer answer = ui.GetPrompts().AskOverwrite(target, newName);
    ui.ShowBusy();
    switch (answer) {
      case OverwriteAnswer::SkipThisFile:
        overwriteAll_ = skipAll_ = false;
        SkipSteps(ui);
        return Decision::Skip;
      case OverwriteAnswer::Abort: overwriteAll_ = skipAll_ = false; return Decision::Abort;
      case OverwriteAnswer::SkipAll:
        skipAll_ = true;
        overwriteAll_ = false;
        SkipSteps(ui);
        return Decision::Skip;
      case OverwriteAnswer::UseNewName:
        overwriteAll_ = skipAll_ = false;
        // The name as it stood: the file is replaced (not one of this run).
        if (newName == target) {
          if (ofThisRun) {
            TakeFreeName(ui, target, renamedFrom);
          } else {
            replacing = target;
          }
          break;
        }
        target = newName;
        continue;
      case OverwriteAnswer::OverwriteAll:
      case OverwriteAnswer::Overwrite:
        if (answer == OverwriteAnswer::OverwriteAll) {
          overwriteAll_ = true;
          skipAll_ = false;
        }
        if (ofThisRun) {
          TakeFreeName(ui, target, renamedFrom);
        } else {
          replacing = target;
        }
        break;
    }
    break;
  }
  if (names_ == BatchNames::Exclusive && target != replacing) {
    CreateExclusively(target, target, renamedFrom, takenBy);
  }
  claimed_.insert(BatchPathKey(target));
  return Decision::Write;
}

void BatchOverwriteRules::TakeFreeName(BatchUi& ui, std::string& target,
                                       std::string* renamedFrom) const {
  const std::string free = DistinctName(target);
  ui.GetPrompts().ShowMessage(
      Translated(kTextContext,
                 KORRIN_TEXT("Batch",
                             "%1 was written by this batch and is not replaced: this "
                             "file is written to %2."),
                 target, free),
      MessageButtons::Ok, MessageIcon::Information);
  if (renamedFrom != nullptr) *renamedFrom = target;
  target = free;
}

void BatchOverwriteRules::SkipSteps(BatchUi& ui) const {
  ui.Step();
  ui.Step();
}

bool BatchOverwriteRules::Claimed(const std::string& target) const {
  return claimed_.count(BatchPathKey(target)) != 0;
}

std::string BatchOverwriteRules::DistinctName(const std::string& target) const {
  const auto [stem, extension] = StemAndExtension(target);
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
      if (!NamesAFileBeside(target, newName)) {
        ui.HideBusy();
        (void)ui.GetPrompts().ShowMessage(
            newName + "\n\n" +
                Translated(
                    kTextContext,
                    KORRIN_TEXT(
                        "Batch",
                        "The new name must be a file name in the folder of %1, without a path."),
                    target),
            MessageButtons::Ok, MessageIcon::Exclamation);
        ui.ShowBusy();
        return Ask(ui, target);
      }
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
