// Saving an image without putting the file it replaces at risk: the writer
// is handed a temporary file beside the target, which takes the target's
// place only once it was written completely.
#pragma once

#include <functional>
#include <string>

#include "imagelib/core/image_error.h"

// Puts the folder that holds `path` on disk: the names renamed into it.
void SyncFolderOf(const std::string& path);

// Test hook: runs before the seal (the flush to disk) and before the rename
// of every temporary save file, on the thread doing it, with the target the
// file replaces. A non-zero result makes that step fail with that system
// error, as the system call would. Set and cleared while no save runs; null
// removes it.
enum class SaveStep { Seal, Rename };
using SaveStepHook = std::function<int(SaveStep step, const std::string& target)>;
void SetSaveStepHookForTesting(SaveStepHook hook);

class TemporarySaveFile {
 public:
  // Makes an empty private file in the target's folder, named
  // ".<title>.XXXXXX<extension>" after the target, so writers see the
  // target's extension. A target that is a symbolic link is resolved where
  // it may be followed (see save_target.h): the file it points to is the one
  // replaced.
  // `privateNewFile`: a file that is new is readable by its owner only.
  explicit TemporarySaveFile(const std::string& target, bool privateNewFile = false);
  TemporarySaveFile(const TemporarySaveFile&) = delete;
  TemporarySaveFile& operator=(const TemporarySaveFile&) = delete;
  // Removes the temporary file unless it was committed.
  ~TemporarySaveFile();

  // kErrNone when the temporary file is ready; kErrOpenFile when the target may not be
  // replaced (a folder, a file we may not write) or no file can be made in
  // its folder; kErrUnsafeLink for a link that may not be followed.
  [[nodiscard]] ImageError status() const { return status_; }
  [[nodiscard]] const std::string& path() const { return path_; }
  // The file that Commit replaces (the target, its links resolved).
  [[nodiscard]] const std::string& target() const { return target_; }

  // Gives the written file the permissions of the file it replaces (of a new
  // file as the umask makes it when there is none, no more than 0600 for a
  // private one) and puts it on disk: the
  // first half of Commit, which may run on another thread, ahead of it.
  // False when that fails; the temporary file is then removed.
  [[nodiscard]] bool Seal();
  // Seals the file unless that was done, renames it over the target and,
  // unless `syncFolder` is false, puts the target's folder on disk, so that
  // the new name survives a crash. A caller that renames many files into one
  // folder passes false and calls SyncFolderOf once for all of them. False
  // when that fails; the temporary file is then removed and the target left
  // alone.
  [[nodiscard]] bool Commit(bool syncFolder = true);

 private:
  void Remove();

  std::string target_;
  std::string path_;
  ImageError status_ = kErrOpenFile;
  // The temporary file's place in the list a termination signal cleans up.
  int ticket_ = -1;
  bool privateNewFile_ = false;
  bool targetExists_ = false;
  bool sealed_ = false;
  unsigned targetMode_ = 0;
  unsigned targetGid_ = 0;
};
