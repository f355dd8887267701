#include "app/core/image/temporary_save_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "imagelib/core/library_state.h"
#include "platform/desktop/replacement_file.h"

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

// The hidden name of the file beside `name`, with six X's to make unique
// and the extension last, so writers see the target's extension; kept within
// what the file system takes, the extension dropped only when it alone would
// not fit. `extensionLength` is set to the extension's length.
std::string HiddenName(const std::string& name, int& extensionLength) {
  const std::string::size_type dot = name.rfind('.');
  std::string title = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  std::string extension = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
  if (1 + kUniquePart.size() + extension.size() > kMaxNameLength) extension.clear();
  const std::size_t roomForTitle = kMaxNameLength - 1 - kUniquePart.size() - extension.size();
  if (title.size() > roomForTitle) title.resize(roomForTitle);
  extensionLength = static_cast<int>(extension.size());
  return "." + title + std::string(kUniquePart) + extension;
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
  status_ = OpenSaveTarget(target, place_);
  if (status_ != kErrNone) return;
  status_ = kErrOpenFile;
  const int folder = place_.folderFd();
  const char* name = place_.name().c_str();
  struct stat info {};
  // A link here leads to nothing (see save_target.h) and is replaced itself.
  if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(info.st_mode)) {
    // Renaming would replace what opening for writing refuses: a folder, or a
    // file the user may not write (renaming needs only the folder's rights).
    if (!S_ISREG(info.st_mode)) {
      NoteSystemError(EISDIR);
      return;
    }
    if (::faccessat(folder, name, W_OK, 0) != 0) {
      NoteSystemError(errno);
      return;
    }
    targetExists_ = true;
    targetMode_ = info.st_mode & 07777;
    targetUid_ = info.st_uid;
    targetGid_ = info.st_gid;
  }
  int extensionLength = 0;
  const std::string hidden = HiddenName(place_.name(), extensionLength);
  file_ =
      std::make_unique<platform::ReplacementFile>(folder, place_.folder(), hidden, extensionLength);
  if (!file_->IsOpen()) {
    NoteSystemError(errno);
    file_.reset();
    return;
  }
  path_ = place_.folder() == "/" ? "/" + hidden : place_.folder() + "/" + hidden;
  status_ = kErrNone;
}

TemporarySaveFile::~TemporarySaveFile() { Remove(); }

CodecWriteDescriptor TemporarySaveFile::WriteThrough() const {
  return CodecWriteDescriptor(path_.c_str(), file_ != nullptr ? file_->fd() : -1);
}

int TemporarySaveFile::fd() const { return file_ != nullptr ? file_->fd() : -1; }

void TemporarySaveFile::Remove() { file_.reset(); }

bool TemporarySaveFile::Seal() {
  if (status_ != kErrNone || file_ == nullptr) return false;
  const int fd = file_->fd();
  mode_t mode = 0;
  if (privateNewFile_) {
    // A file of the user's own that was already as private keeps its mode;
    // anything wider becomes the owner's alone.
    const bool narrow = targetExists_ && targetUid_ == ::geteuid() && (targetMode_ & ~0600U) == 0;
    mode = narrow ? static_cast<mode_t>(targetMode_) : 0600;
  } else {
    mode = targetExists_ ? static_cast<mode_t>(targetMode_) : NewFileMode();
  }
  // Keeps the group of a shared file where we may; the owner can only be
  // kept by its owner, which we then are.
  if (targetExists_) (void)!::fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(targetGid_));
  bool ok = ::fchmod(fd, mode) == 0;
  // The new file must be on disk before it takes the old one's name, or a
  // crash could leave an empty file where the old image was.
  if (ok) {
    const int injected = InjectedFailure(SaveStep::Seal, target());
    ok = injected == 0 && ::fsync(fd) == 0;
    if (injected != 0) errno = injected;
  }
  if (!ok) {
    NoteSystemError(errno);
    Remove();
    return false;
  }
  sealed_ = true;
  return true;
}

ImageError TemporarySaveFile::Commit(bool syncFolder) {
  if (!sealed_ && !Seal()) return kErrWriteFile;
  if (status_ != kErrNone || file_ == nullptr) return kErrWriteFile;
  const int injected = InjectedFailure(SaveStep::Rename, target());
  if (injected != 0 || !file_->Place(place_.name())) {
    const int why = injected != 0 ? injected : errno;
    Remove();
    // The code says all there is: the system's text for it would not.
    if (why == ESTALE) return kErrFileReplaced;
    NoteSystemError(why);
    return kErrWriteFile;
  }
  file_.reset();
  if (syncFolder) {
    const int fd = ::openat(place_.folderFd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
  }
  return kErrNone;
}
