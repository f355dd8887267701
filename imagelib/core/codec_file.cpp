/*
 * Wraps one stdio stream per object and remembers its write failures. Open picks the route: a mode
 * without "w", "a" or "+" goes through the regular-file check, while other modes use the
 * descriptor bound on this thread if the name matches, and fopen only if it does not. A per-thread
 * fault setting can put a cookie stream with a byte budget in front of the chosen one. The Put
 * methods end in Write, and Close collects errors that users of the raw FILE* left in the stream,
 * so the outcome of a write is settled only after Close.
 */
#include "imagelib/core/codec_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "imagelib/core/library_state.h"
#include "platform/byte_order.h"

namespace {

// Read when a stream is opened and copied into its cookie, so a later change leaves streams
// already open as they were.
struct FaultSetting {
  bool active = false;
  CodecFileFault kind = CodecFileFault::Write;
  long long bytes = 0;
};
thread_local FaultSetting t_fault;

// A stream in front of the real one that fails after a byte budget.
struct FaultCookie {
  std::FILE* inner;
  CodecFileFault kind;
  long long budget;
};

// With a read budget of 10, a request for 16 is cut to 10 and the next one fails with EIO. The
// budget is charged with what arrived, not with what was asked for. A Write fault leaves reads
// alone.
ssize_t CookieRead(void* cookie, char* buffer, size_t size) {
  auto* c = static_cast<FaultCookie*>(cookie);
  if (c->kind == CodecFileFault::Read) {
    if (c->budget <= 0) {
      errno = EIO;
      return -1;
    }
    if (static_cast<long long>(size) > c->budget) size = static_cast<size_t>(c->budget);
  }
  size_t n = std::fread(buffer, 1, size, c->inner);
  if (c->kind == CodecFileFault::Read) c->budget -= static_cast<long long>(n);
  if (n == 0 && std::ferror(c->inner)) return -1;
  return static_cast<ssize_t>(n);
}

ssize_t CookieWrite(void* cookie, const char* buffer, size_t size) {
  auto* c = static_cast<FaultCookie*>(cookie);
  size_t allowed = size;
  if (c->kind == CodecFileFault::Write) {
    if (c->budget <= 0) {
      errno = ENOSPC;
      return -1;
    }
    // A request larger than the budget is written in part first, so the real file ends up holding
    // exactly the budgeted bytes, as on a disk that fills midway.
    if (static_cast<long long>(allowed) > c->budget) allowed = static_cast<size_t>(c->budget);
  }
  size_t n = std::fwrite(buffer, 1, allowed, c->inner);
  if (c->kind == CodecFileFault::Write) c->budget -= static_cast<long long>(n);
  if (n == 0) {
    errno = ENOSPC;
    return -1;
  }
  return static_cast<ssize_t>(n);
}

// Seeking costs no budget. The cookie interface expects the new absolute position back in
// `offset`, whatever `whence` was.
int CookieSeek(void* cookie, off64_t* offset, int whence) {
  auto* c = static_cast<FaultCookie*>(cookie);
  if (std::fseek(c->inner, static_cast<long>(*offset), whence) != 0) return -1;
  *offset = std::ftell(c->inner);
  return 0;
}

int CookieClose(void* cookie) {
  auto* c = static_cast<FaultCookie*>(cookie);
  int result = std::fclose(c->inner);
  delete c;
  return result;
}

// Takes over `inner` in every case: it is closed on both failure paths, and otherwise by
// CookieClose when the outer stream is closed. The caller must not close it after a null result.
std::FILE* WrapWithFault(std::FILE* inner, const char* mode) {
  auto* cookie = new (std::nothrow) FaultCookie{inner, t_fault.kind, t_fault.bytes};
  if (cookie == nullptr) {
    std::fclose(inner);
    return nullptr;
  }
  cookie_io_functions_t functions{CookieRead, CookieWrite, CookieSeek, CookieClose};
  std::FILE* outer = fopencookie(cookie, mode, functions);
  if (outer == nullptr) CookieClose(cookie);
  return outer;
}

// The name and descriptor a CodecWriteDescriptor set up on this thread.
struct WriteBinding {
  const char* path = nullptr;
  int fd = -1;
};
thread_local WriteBinding t_binding;

// The bound descriptor, emptied, as a stream of its own; null when `path` is
// not the bound name (errno 0), or on failure.
std::FILE* OpenBoundForWriting(const char* path, const char* mode) {
  // Open tells "not bound" from "bound but failed" by errno alone, so it has to be cleared before
  // the name is compared.
  errno = 0;
  if (t_binding.path == nullptr || std::strcmp(t_binding.path, path) != 0) return nullptr;
  // The stream gets a duplicate because fclose closes its descriptor, and the caller's must stay
  // open.
  const int fd = ::fcntl(t_binding.fd, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  std::FILE* file = nullptr;
  // fdopen does not truncate, not even with "wb", and a duplicate shares its file offset with the
  // original, so both are reset by hand.
  if (::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0) file = ::fdopen(fd, mode);
  if (file == nullptr) {
    // close may overwrite errno, which Open still has to report.
    const int why = errno;
    ::close(fd);
    errno = why;
  }
  return file;
}

}  // namespace

// The earlier binding is saved and put back by the destructor, so bindings nest and have to end in
// reverse order on the thread that made them.
CodecWriteDescriptor::CodecWriteDescriptor(const char* path, int fd)
    : previousPath_(t_binding.path), previousFd_(t_binding.fd) {
  t_binding = WriteBinding{path, fd};
}

CodecWriteDescriptor::~CodecWriteDescriptor() {
  t_binding = WriteBinding{previousPath_, previousFd_};
}

int OpenRegularFileForReading(const char* path) {
  // O_NONBLOCK lets the open of a FIFO without a writer return at once. The type is then checked
  // with fstat on the descriptor itself, so the file examined is the file that will be read.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  const bool known = ::fstat(fd, &info) == 0;
  const int flags = known && S_ISREG(info.st_mode) ? ::fcntl(fd, F_GETFL) : -1;
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    // fstat succeeds on a FIFO and leaves no errno to pass on, so EINVAL is supplied here.
    const int why = known && !S_ISREG(info.st_mode) ? EINVAL : errno;
    ::close(fd);
    errno = why;
    return -1;
  }
  return fd;
}

namespace {

std::FILE* OpenRegularForReading(const char* path, const char* mode) {
  const int fd = OpenRegularFileForReading(path);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, mode);
  if (file == nullptr) {
    const int why = errno;
    ::close(fd);
    errno = why;
  }
  return file;
}

}  // namespace

bool CodecFile::Open(const char* path, const char* mode) {
  Close();
  writeFailed_ = false;
  if (path == nullptr || mode == nullptr) return false;
  const bool reading = std::strpbrk(mode, "wa+") == nullptr;
  std::FILE* file = nullptr;
  if (reading) {
    file = OpenRegularForReading(path, mode);
  } else {
    file = OpenBoundForWriting(path, mode);
    // Only an unbound name may fall back to fopen. After a failed bound open, it would write to
    // whatever the name leads to now.
    if (file == nullptr && errno == 0) file = std::fopen(path, mode);
  }
  if (file == nullptr) {
    NoteSystemError(errno);
    return false;
  }
  if (t_fault.active) file = WrapWithFault(file, mode);
  if (file == nullptr) return false;
  // The buffer is kept for the next Open. If it cannot be allocated, the stream keeps stdio's own.
  // setvbuf has to come before the first transfer, and the buffer must outlive the stream, which
  // the destructor ensures by closing first.
  if (!buffer_) buffer_.reset(new (std::nothrow) char[kBufferBytes]);
  if (buffer_) std::setvbuf(file, buffer_.get(), _IOFBF, kBufferBytes);
  file_ = file;
  writing_ = std::strpbrk(mode, "wa+") != nullptr;
  return true;
}

std::size_t CodecFile::Read(void* data, std::size_t count) {
  if (file_ == nullptr || count == 0) return 0;
  const std::size_t read = std::fread(data, 1, count, file_);
  // A short count at the end of the file is no error; only the stream's error flag makes it one.
  if (read < count && std::ferror(file_)) NoteSystemError(errno);
  return read;
}

int CodecFile::GetByte() { return file_ == nullptr ? EOF : std::fgetc(file_); }

bool CodecFile::Seek(long offset, int origin) {
  return file_ != nullptr && std::fseek(file_, offset, origin) == 0;
}

long CodecFile::Tell() { return file_ == nullptr ? -1 : std::ftell(file_); }

long long CodecFile::Length() {
  if (file_ == nullptr) return -1;
  long here = std::ftell(file_);
  if (here < 0 || std::fseek(file_, 0, SEEK_END) != 0) return -1;
  long end = std::ftell(file_);
  if (std::fseek(file_, here, SEEK_SET) != 0) return -1;
  return end;
}

bool CodecFile::Write(const void* data, std::size_t count) {
  if (file_ == nullptr) {
    // Writing without an open stream counts as a failed write, so a caller that ignores the result
    // still learns of it from WriteFailed or Close.
    writeFailed_ = true;
    return false;
  }
  if (count == 0) return true;
  if (std::fwrite(data, 1, count, file_) != count) {
    NoteSystemError(errno);
    writeFailed_ = true;
    return false;
  }
  return true;
}

bool CodecFile::PutByte(std::uint8_t byte) { return Write(&byte, 1); }

bool CodecFile::PutLE16(std::uint16_t value) {
  std::uint8_t bytes[2];
  byteorder::PutLE16(bytes, value);
  return Write(bytes, 2);
}

bool CodecFile::PutLE32(std::uint32_t value) {
  std::uint8_t bytes[4];
  byteorder::PutLE32(bytes, value);
  return Write(bytes, 4);
}

bool CodecFile::Flush() {
  if (file_ == nullptr) return false;
  if (std::fflush(file_) != 0) {
    NoteSystemError(errno);
    writeFailed_ = true;
    return false;
  }
  return true;
}

void CodecFile::NoteStreamError() {
  // A library that wrote through the raw FILE* leaves its failures in the
  // stream's error flag; they count as failed writes.
  if (writing_ && std::ferror(file_)) {
    NoteSystemError(errno);
    writeFailed_ = true;
  }
}

bool CodecFile::Close() {
  if (file_ == nullptr) return !writeFailed_;
  // Must come before fclose, after which the stream and its error flag are gone.
  NoteStreamError();
  bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  // A failed close of a stream opened for reading makes the result false but is not remembered as
  // a failed write.
  if (!closed && writing_) {
    NoteSystemError(errno);
    writeFailed_ = true;
  }
  return closed && !writeFailed_;
}

void SetCodecFileFaultForTesting(CodecFileFault kind, long long bytes) {
  if (bytes < 0) {
    t_fault = FaultSetting{};
    return;
  }
  t_fault = FaultSetting{true, kind, bytes};
}

void ClearCodecFileFaultForTesting() { t_fault = FaultSetting{}; }
