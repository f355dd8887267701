#include "app/core/image/temporary_save_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <string_view>
#include <vector>
#include "imagelib/core/library_state.h"

#include "app/core/image/save_target.h"
#include "platform/desktop/temporary_files.h"

namespace {

constexpr std::string_view kUniquePart = ".XXXXXX";
constexpr std::size_t kMaxNameLength = NAME_MAX;

SaveStepHook& StepHook() {
  static SaveStepHook hook;
  return hook;
}

// The system error a test makes `step` fail with; 0 to go on.
int InjectedFailure(SaveStep step, const std::string& target) {
  const SaveStepHook& hook = StepHook();
  return hook ? hook(step, target) : 0;
}

// The permissions a file created with 0666 gets under the process's umask.
// /proc gives the mask without changing it; umask() itself can only be read
// by setting it, which would race with other threads creating files.
mode_t NewFileMode() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) {
      char* end = nullptr;
      unsigned long mask = std::strtoul(line.c_str() + 6, &end, 8);
      if (end != line.c_str() + 6) return static_cast<mode_t>(0666 & ~mask);
    }
  }
  mode_t mask = ::umask(022);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

void SetSaveStepHookForTesting(SaveStepHook hook) { StepHook() = std::move(hook); }

void SyncFolderOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

TemporarySaveFile::TemporarySaveFile(const std::string& target, bool privateNewFile)
    : privateNewFile_(privateNewFile) {
  if (target.empty()) return;
  status_ = ResolveSaveTarget(target, target_);
  if (status_ != kErrNone) return;
  status_ = kErrOpenFile;
  struct stat info {};
  if (::stat(target_.c_str(), &info) == 0) {
    // Renaming would replace what opening for writing refuses: a folder, or a
    // file the user may not write (renaming needs only the folder's rights).
    if (!S_ISREG(info.st_mode)) {
      NoteSystemError(EISDIR);
      return;
    }
    if (::access(target_.c_str(), W_OK) != 0) {
      NoteSystemError(errno);
      return;
    }
    targetExists_ = true;
    targetMode_ = info.st_mode & 07777;
    targetGid_ = info.st_gid;
  }

  const std::string::size_type slash = target_.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  const std::string::size_type dot = name.rfind('.');
  std::string title = dot == std::string::npos ? name : name.substr(0, dot);
  std::string extension = dot == std::string::npos ? "" : name.substr(dot);
  // Keep the name within what the file system takes; the extension goes
  // last, only when it alone would not fit.
  if (1 + kUniquePart.size() + extension.size() > kMaxNameLength) extension.clear();
  const std::size_t roomForTitle = kMaxNameLength - 1 - kUniquePart.size() - extension.size();
  if (title.size() > roomForTitle) title.resize(roomForTitle);

  std::string pattern = folder + "." + title + std::string(kUniquePart) + extension;
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  int fd = platform::CreateNotedTemporaryFile(buffer.data(), static_cast<int>(extension.size()),
                                              ticket_);
  if (fd < 0) {
    NoteSystemError(errno);
    return;
  }
  ::close(fd);
  path_.assign(buffer.data());
  status_ = kErrNone;
}

TemporarySaveFile::~TemporarySaveFile() { Remove(); }

void TemporarySaveFile::Remove() {
  if (!path_.empty()) ::unlink(path_.c_str());
  path_.clear();
  platform::ForgetTemporaryFile(ticket_);
  ticket_ = -1;
}

bool TemporarySaveFile::Seal() {
  if (status_ != kErrNone || path_.empty()) return false;
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    NoteSystemError(errno);
    Remove();
    return false;
  }
  bool ok = true;
  if (targetExists_) {
    // Keeps the group of a shared file where we may; the owner can only be
    // kept by its owner, which we then are.
    (void)!::fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(targetGid_));
    ok = ::fchmod(fd, static_cast<mode_t>(targetMode_)) == 0;
  } else {
    const mode_t mode = NewFileMode();
    ok = ::fchmod(fd, privateNewFile_ ? (mode & 0600) : mode) == 0;
  }
  // The new file must be on disk before it takes the old one's name, or a
  // crash could leave an empty file where the old image was.
  if (ok) {
    const int injected = InjectedFailure(SaveStep::Seal, target_);
    ok = injected == 0 && ::fsync(fd) == 0;
    if (injected != 0) errno = injected;
  }
  if (!ok) NoteSystemError(errno);
  if (::close(fd) != 0) {
    NoteSystemError(errno);
    ok = false;
  }
  if (!ok) {
    Remove();
    return false;
  }
  sealed_ = true;
  return true;
}

bool TemporarySaveFile::Commit(bool syncFolder) {
  if (!sealed_ && !Seal()) return false;
  if (status_ != kErrNone || path_.empty()) return false;
  const int injected = InjectedFailure(SaveStep::Rename, target_);
  if (injected != 0 || ::rename(path_.c_str(), target_.c_str()) != 0) {
    NoteSystemError(injected != 0 ? injected : errno);
    Remove();
    return false;
  }
  path_.clear();
  platform::ForgetTemporaryFile(ticket_);
  ticket_ = -1;
  if (syncFolder) SyncFolderOf(target_);
  return true;
}
