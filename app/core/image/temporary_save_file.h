// Saving an image without putting the file it replaces at risk: the writer
// is handed a temporary file beside the target, which takes the target's
// place only once it was written completely. The file is written through
// the descriptor that made it, never reopened by a name, and has no name
// at all where the file system allows it (see replacement_file.h).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/core/image/save_target.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/image_error.h"

namespace platform {
class ReplacementFile;
}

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
  // Makes an empty private file in the target's folder (hidden, named
  // ".<title>.XXXXXX<extension>" after the target, where it needs a name).
  // The target's path is walked as save_target.h says: a link that may be
  // followed is, and the file it points to is the one replaced.
  // `privateNewFile`: the file is readable by its owner only, whatever it
  // replaces (a clear copy of a protected image).
  explicit TemporarySaveFile(const std::string& target, bool privateNewFile = false);
  TemporarySaveFile(const TemporarySaveFile&) = delete;
  TemporarySaveFile& operator=(const TemporarySaveFile&) = delete;
  // Removes the temporary file unless it was committed.
  ~TemporarySaveFile();

  // kErrNone when the temporary file is ready; kErrOpenFile when the target may not be
  // replaced (a folder, a file we may not write) or no file can be made in
  // its folder; kErrUnsafeLink for a link that may not be followed.
  [[nodiscard]] ImageError status() const { return status_; }
  // The name the writers are given: while WriteThrough's binding lives on
  // the thread, codec streams opened for writing under it write this file.
  [[nodiscard]] const std::string& path() const { return path_; }
  [[nodiscard]] CodecWriteDescriptor WriteThrough() const;
  // The file's descriptor, for a writer of our own that writes it directly;
  // -1 unless status() is kErrNone.
  [[nodiscard]] int fd() const;
  // The file that Commit replaces (the target, its links resolved).
  [[nodiscard]] const std::string& target() const { return place_.path(); }

  // Gives the written file its permissions and puts it on disk: the first
  // half of Commit, which may run on another thread, ahead of it. A private
  // file is 0600, or the mode of a file of the user's own it replaces when
  // that is no wider; any other keeps the mode of the file it replaces (of
  // a new file, as the umask makes it). False when that fails; the
  // temporary file is then removed.
  [[nodiscard]] bool Seal();
  // Seals the file unless that was done, renames it over the target (once
  // its hidden name is checked to be still this file) and, unless
  // `syncFolder` is false, puts the target's folder on disk, so that the new
  // name survives a crash. A caller that renames many files into one folder
  // passes false and calls SyncFolderOf once for all of them. When that
  // fails the temporary file is removed and the target left alone:
  // kErrFileReplaced when another program took the hidden name (moved the
  // file away or put its own there), kErrWriteFile otherwise.
  [[nodiscard]] ImageError Commit(bool syncFolder = true);

 private:
  void Remove();

  SaveTargetPlace place_;
  std::unique_ptr<platform::ReplacementFile> file_;
  std::string path_;
  ImageError status_ = kErrOpenFile;
  bool privateNewFile_ = false;
  bool targetExists_ = false;
  bool sealed_ = false;
  unsigned targetMode_ = 0;
  unsigned targetUid_ = 0;
  unsigned targetGid_ = 0;
};
