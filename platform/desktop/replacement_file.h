// A new file that takes a name in a folder only once it is written whole,
// written through the descriptor it was made with and never reopened by a
// name: in a folder that others may write, a name can be swapped for their
// file or their link between two calls, a descriptor cannot.
//
// Where the file system allows it the file has no name at all until it is
// put in place (O_TMPFILE), so a process killed part way, even by SIGKILL,
// leaves nothing behind. Elsewhere it has a hidden unique name, noted for the
// termination signals (temporary_files.h).
#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

class ReplacementFile {
 public:
  // Makes the file, private (0600), in the folder open at `folderFd` (kept
  // by the caller while this lives), whose path is `folderPath`. A named
  // file is called `hiddenName` with its six X's made unique; `suffixLength`
  // characters follow the X's. IsOpen tells whether that worked (errno set).
  ReplacementFile(int folderFd, const std::string& folderPath, const std::string& hiddenName,
                  int suffixLength);
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  // Removes the file unless it was put in place.
  ~ReplacementFile();

  [[nodiscard]] bool IsOpen() const { return fd_ >= 0; }
  // Open for reading and writing.
  [[nodiscard]] int fd() const { return fd_; }
  // Whether the file has no name (nothing to remove after a crash).
  [[nodiscard]] bool Unnamed() const { return unnamed_; }

  // Gives the file the name `name` in its folder, replacing what is there,
  // after checking that the hidden name still leads to this very file (ESTALE
  // when someone moved it away or put another there). The descriptor stays open. False with
  // errno; the file is then removed.
  [[nodiscard]] bool Place(const std::string& name);
  // Closes and removes the file, unless it was put in place.
  void Discard();

 private:
  // Gives an unnamed file a hidden name of its own.
  bool Name();
  void Forget();

  int folderFd_;
  std::string folderPath_;
  std::string hiddenName_;
  int suffixLength_;
  int fd_ = -1;
  int ticket_ = -1;
  bool unnamed_ = false;
  // The hidden name is the file's (made, or linked, by us).
  bool named_ = false;
};

// Test hook for this thread: runs just before a ReplacementFile checks its
// hidden name and renames it, with the folder and the hidden name, so a test
// can swap the name as another user would. Null removes it.
using ReplacementSwapHook = void (*)(int folderFd, const char* hiddenName);
void SetReplacementSwapHookForTesting(ReplacementSwapHook hook);

// Test hook for the process: make every file named, as on a file system
// without O_TMPFILE.
void SetReplacementFilesNamedForTesting(bool named);

}  // namespace platform
