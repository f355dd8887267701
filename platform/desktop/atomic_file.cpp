/*
 * Writes whole files by replacement and adds records to existing ones in place.
 * WriteFileAtomically fills a temporary file in the target's folder and puts it under the target's
 * name last; AppendRecordToFile locks the file, trims it to whole records, writes at the end and
 * cuts back on failure. Both send their bytes through WriteAll, where the test fault strikes.
 * Errors travel in errno until a status is returned, so a failure must be recorded before another
 * system call can change it.
 */
#include "platform/desktop/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "platform/desktop/replacement_file.h"

namespace platform {
namespace {

thread_local std::optional<std::size_t> t_faultAfterBytes;

// The folder that holds `target`, open, and the target's name in it.
struct TargetFolder {
  // The destructor closes fd, so a copy would close the same descriptor twice.
  TargetFolder(const TargetFolder&) = delete;
  TargetFolder& operator=(const TargetFolder&) = delete;
  explicit TargetFolder(const std::string& target) {
    const std::string::size_type slash = target.rfind('/');
    // "a/b.dat" splits into "a" and "b.dat", "/b.dat" into "/" and "b.dat", and a bare "b.dat"
    // into "." and itself.
    path = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    name = slash == std::string::npos ? target : target.substr(slash + 1);
    fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder we may write but not list still takes the file (not synced).
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  ~TargetFolder() {
    if (fd >= 0) ::close(fd);
  }
  std::string path;
  std::string name;
  int fd = -1;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t limit = bytes.size();
  bool injected = false;
  // A fault set at or past the size of the data does not fire. Below it, that many bytes are
  // really written first, so the callers' cleanup has a partial write to deal with.
  if (t_faultAfterBytes && *t_faultAfterBytes < limit) {
    limit = *t_faultAfterBytes;
    injected = true;
  }
  std::size_t done = 0;
  while (done < limit) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; a call
    // interrupted by a signal is simply repeated.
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

}  // namespace

AtomicWriteStatus WriteFileAtomically(const std::string& target,
                                      std::span<const std::uint8_t> bytes, mode_t mode,
                                      std::error_code& error) {
  error.clear();
  const TargetFolder folder(target);
  if (folder.fd < 0) {
    error.assign(errno, std::generic_category());
    return AtomicWriteStatus::CreateFailed;
  }
  ReplacementFile temp(folder.fd, folder.path, "." + folder.name + ".XXXXXX", 0);
  if (!temp.IsOpen()) {
    error.assign(errno, std::generic_category());
    return AtomicWriteStatus::CreateFailed;
  }
  // Reads errno when called, so it has to follow the failed call directly.
  auto fail = [&error]() {
    error.assign(errno, std::generic_category());
    return AtomicWriteStatus::WriteFailed;
  };
  if (!WriteAll(temp.fd(), bytes)) return fail();
  // The mode is set through the descriptor and before the rename, so the file has its final
  // permissions when it appears under the target's name; fchmod is not subject to the umask.
  if (::fchmod(temp.fd(), mode) != 0) return fail();
  // Must come before Place: after a crash, the new name could otherwise stand for contents that
  // had not reached the disk.
  if (::fsync(temp.fd()) != 0) return fail();
  if (!temp.Place(folder.name)) return fail();
  // Makes the rename itself durable.
  ::fsync(folder.fd);
  return AtomicWriteStatus::Ok;
}

int OpenRegularFile(const std::string& path, int flags) {
  // O_NONBLOCK keeps the open from waiting on a FIFO with no partner, and O_NOCTTY keeps a
  // terminal from becoming the controlling one. The type is then checked on the descriptor, so it
  // is that of the file actually opened.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  const bool known = ::fstat(fd, &info) == 0;
  if (!known || !S_ISREG(info.st_mode)) {
    const int why = known ? EINVAL : errno;
    ::close(fd);
    errno = why;
    return -1;
  }
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    const int why = errno;
    ::close(fd);
    errno = why;
    return -1;
  }
  return fd;
}

AppendStatus AppendRecordToFile(const std::string& path, std::span<const std::uint8_t> record,
                                std::size_t headerSize, std::error_code& error) {
  error.clear();
  const int fd = OpenRegularFile(path, O_WRONLY);
  if (fd < 0) {
    error.assign(errno, std::generic_category());
    return AppendStatus::OpenFailed;
  }
  auto fail = [&error, fd]() {
    error.assign(errno, std::generic_category());
    ::close(fd);
    return AppendStatus::WriteFailed;
  };
  // Released when the descriptor closes.
  int locked = -1;
  do {
    // flock is advisory: it holds off only those who take the lock too. The length is read after
    // it, since another appender may have changed it during the wait.
    locked = ::flock(fd, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) return fail();
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail();
  const auto length = static_cast<std::size_t>(info.st_size);
  if (length < headerSize) {
    errno = EINVAL;
    return fail();
  }
  const std::size_t unit = record.size();
  // With a header of 16, records of 100 and a length of 250, this is 16 + 234 / 100 * 100 = 216,
  // and the last 34 bytes are cut off. An empty record gives no unit to divide by and leaves the
  // length alone.
  const std::size_t whole = unit == 0 ? length : headerSize + (length - headerSize) / unit * unit;
  if (whole != length && ::ftruncate(fd, static_cast<off_t>(whole)) != 0) return fail();
  // The descriptor is not opened for appending, so its offset still stands at 0, on the header.
  if (::lseek(fd, static_cast<off_t>(whole), SEEK_SET) < 0) return fail();
  if (!WriteAll(fd, record) || ::fsync(fd) != 0) {
    const int why = errno;
    // The old length back, whatever part of the record reached the disk.
    if (::ftruncate(fd, static_cast<off_t>(whole)) == 0) (void)::fsync(fd);
    errno = why;
    return fail();
  }
  // Does not go through fail(), which would close the descriptor a second time.
  if (::close(fd) != 0) {
    error.assign(errno, std::generic_category());
    return AppendStatus::WriteFailed;
  }
  return AppendStatus::Ok;
}

void SetAtomicWriteFaultForTesting(std::size_t bytes) { t_faultAfterBytes = bytes; }
void ClearAtomicWriteFaultForTesting() { t_faultAfterBytes.reset(); }

}  // namespace platform
