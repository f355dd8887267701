/*
 * Wraps one memfd descriptor that is filled by appending and then sealed against change. Create
 * starts an empty file, Append adds bytes at its end, and Finish applies the seals, after which
 * writes fail.
 */
#include "platform/desktop/memory_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {

MemoryFile::MemoryFile(MemoryFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), finished_(std::exchange(other.finished_, false)) {}

MemoryFile& MemoryFile::operator=(MemoryFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    // The source is left with -1, so its destructor closes nothing.
    fd_ = std::exchange(other.fd_, -1);
    finished_ = std::exchange(other.finished_, false);
  }
  return *this;
}

MemoryFile::~MemoryFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool MemoryFile::Create(const char* label) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = ::memfd_create(label, MFD_CLOEXEC | MFD_ALLOW_SEALING);
  finished_ = false;
  return fd_ >= 0;
}

bool MemoryFile::Append(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd_, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    // A short write is normal and the loop goes on with the rest; after a failure, the bytes
    // already written stay in the file.
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool MemoryFile::Finish() {
  if (finished_) return true;
  // F_SEAL_SEAL also locks the set of seals itself.
  finished_ =
      ::fcntl(fd_, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) == 0;
  return finished_;
}

std::string MemoryFile::path() const { return "/proc/self/fd/" + std::to_string(fd_); }

}  // namespace platform
