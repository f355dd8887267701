#include "platform/desktop/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

namespace platform {
namespace {

thread_local std::optional<std::size_t> t_faultAfterBytes;

class TempFile {
 public:
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  explicit TempFile(const std::string& target) {
    std::string::size_type slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string pattern = folder + "." + name + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    fd_ = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd_ >= 0) path_.assign(buffer.data());
  }
  ~TempFile() {
    CloseFd();
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  [[nodiscard]] bool IsOpen() const { return fd_ >= 0; }
  [[nodiscard]] int fd() const { return fd_; }
  [[nodiscard]] const std::string& path() const { return path_; }

  bool CloseFd() {
    if (fd_ < 0) return true;
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }
  // After a successful rename there is nothing left to remove.
  void Release() { path_.clear(); }

 private:
  int fd_ = -1;
  std::string path_;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t limit = bytes.size();
  bool injected = false;
  if (t_faultAfterBytes && *t_faultAfterBytes < limit) {
    limit = *t_faultAfterBytes;
    injected = true;
  }
  std::size_t done = 0;
  while (done < limit) {
    ssize_t n = ::write(fd, bytes.data() + done, limit - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (injected) {
    errno = ENOSPC;
    return false;
  }
  return true;
}

// Makes the rename itself durable.
void SyncFolderOf(const std::string& target) {
  std::string::size_type slash = target.rfind('/');
  std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

AtomicWriteStatus WriteFileAtomically(const std::string& target,
                                      std::span<const std::uint8_t> bytes, mode_t mode,
                                      std::error_code& error) {
  error.clear();
  TempFile temp(target);
  if (!temp.IsOpen()) {
    error.assign(errno, std::generic_category());
    return AtomicWriteStatus::CreateFailed;
  }
  auto fail = [&error]() {
    error.assign(errno, std::generic_category());
    return AtomicWriteStatus::WriteFailed;
  };
  if (!WriteAll(temp.fd(), bytes)) return fail();
  if (::fchmod(temp.fd(), mode) != 0) return fail();
  if (::fsync(temp.fd()) != 0) return fail();
  if (!temp.CloseFd()) return fail();
  if (::rename(temp.path().c_str(), target.c_str()) != 0) return fail();
  temp.Release();
  SyncFolderOf(target);
  return AtomicWriteStatus::Ok;
}

void SetAtomicWriteFaultForTesting(std::size_t bytes) { t_faultAfterBytes = bytes; }
void ClearAtomicWriteFaultForTesting() { t_faultAfterBytes.reset(); }

}  // namespace platform
