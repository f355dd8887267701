#include "platform/desktop/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

#include "platform/desktop/temporary_files.h"

namespace platform {
namespace {

thread_local ReplacementSwapHook t_swapHook = nullptr;
std::atomic<bool> g_alwaysNamed{false};

// A copy of `name` that the unique-name calls may write into.
std::vector<char> Writable(const std::string& name) {
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  return buffer;
}

}  // namespace

ReplacementFile::ReplacementFile(int folderFd, const std::string& folderPath,
                                 const std::string& hiddenName, int suffixLength)
    : folderFd_(folderFd),
      folderPath_(folderPath),
      hiddenName_(hiddenName),
      suffixLength_(suffixLength) {
  if (!g_alwaysNamed.load()) {
    fd_ = ::openat(folderFd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    unnamed_ = fd_ >= 0;
    if (unnamed_) return;
  }
  // No O_TMPFILE here (EOPNOTSUPP and kin): a named file, which the
  // termination signals remove.
  std::vector<char> name = Writable(hiddenName_);
  fd_ = CreateNotedTemporaryFileAt(folderFd_, folderPath_.c_str(), name.data(), suffixLength_,
                                   ticket_);
  if (fd_ < 0) return;
  hiddenName_.assign(name.data());
  named_ = true;
}

ReplacementFile::~ReplacementFile() { Discard(); }

bool ReplacementFile::Name() {
  std::vector<char> name = Writable(hiddenName_);
  if (LinkNotedTemporaryFileAt(fd_, folderFd_, folderPath_.c_str(), name.data(), suffixLength_,
                               ticket_) != 0) {
    return false;
  }
  hiddenName_.assign(name.data());
  named_ = true;
  return true;
}

bool ReplacementFile::Place(const std::string& name) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  auto fail = [this]() {
    const int why = errno;
    Discard();
    errno = why;
    return false;
  };
  // An unnamed file cannot be renamed over a name; it is given a hidden one
  // of its own first (linkat cannot replace a file).
  if (!named_ && !Name()) return fail();
  if (t_swapHook != nullptr) t_swapHook(folderFd_, hiddenName_.c_str());
  struct stat written {};
  struct stat named {};
  if (::fstat(fd_, &written) != 0) return fail();
  const bool found = ::fstatat(folderFd_, hiddenName_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0;
  if (!found && errno != ENOENT) return fail();
  if (!found || named.st_dev != written.st_dev || named.st_ino != written.st_ino) {
    // Someone moved the file away, or put theirs at its name: that is not
    // ours to remove.
    named_ = false;
    errno = ESTALE;
    return fail();
  }
  if (::renameat(folderFd_, hiddenName_.c_str(), folderFd_, name.c_str()) != 0) return fail();
  named_ = false;
  Forget();
  return true;
}

void ReplacementFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (named_) (void)::unlinkat(folderFd_, hiddenName_.c_str(), 0);
  named_ = false;
  Forget();
}

void ReplacementFile::Forget() {
  ForgetTemporaryFile(ticket_);
  ticket_ = -1;
}

void SetReplacementSwapHookForTesting(ReplacementSwapHook hook) { t_swapHook = hook; }

void SetReplacementFilesNamedForTesting(bool named) { g_alwaysNamed.store(named); }

}  // namespace platform
