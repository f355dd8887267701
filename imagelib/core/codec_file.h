// The codecs' file stream: one buffered stdio stream per library call, opened
// and closed by that call's worker. It remembers every failed write, flush and
// close, so a writer can never report success for a file that did not reach
// the disk. libjpeg and libpng are handed the raw FILE*.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

class CodecFile {
 public:
  CodecFile() = default;
  CodecFile(const CodecFile&) = delete;
  CodecFile& operator=(const CodecFile&) = delete;
  ~CodecFile() { Close(); }

  // Opens with a stdio mode ("rb" or "wb"). False when the file cannot be
  // opened or created.
  [[nodiscard]] bool Open(const char* path, const char* mode);
  [[nodiscard]] bool IsOpen() const { return file_ != nullptr; }
  [[nodiscard]] std::FILE* get() const { return file_; }

  // Reads up to `count` bytes and returns how many arrived.
  std::size_t Read(void* data, std::size_t count);
  // True only when all `count` bytes were read.
  [[nodiscard]] bool ReadExact(void* data, std::size_t count) { return Read(data, count) == count; }
  // The next byte, or EOF.
  int GetByte();
  [[nodiscard]] bool Seek(long offset, int origin);
  [[nodiscard]] long Tell();
  // Size of the file in bytes, or -1; the position is kept.
  [[nodiscard]] long long Length();

  // False when not every byte was accepted; the failure is remembered.
  bool Write(const void* data, std::size_t count);
  bool PutByte(std::uint8_t byte);
  bool PutLE16(std::uint16_t value);
  bool PutLE32(std::uint32_t value);
  bool Flush();

  // Closes the stream (a closed stream is left alone). False when the close,
  // or the flush of buffered data it does, failed; the failure is remembered.
  bool Close();

  // True once any write, flush or close of this stream has failed, including
  // failures of the raw FILE* that were visible as a stream error at close.
  [[nodiscard]] bool WriteFailed() const { return writeFailed_; }

 private:
  void NoteStreamError();

  // Streams get a large buffer of their own: image files are read and written
  // in long runs, and the stdio default costs a system call every few KiB.
  static constexpr std::size_t kBufferBytes = std::size_t{1} << 18;
  std::unique_ptr<char[]> buffer_;
  std::FILE* file_ = nullptr;
  bool writing_ = false;
  bool writeFailed_ = false;
};

// Opens `path` for reading only when it is a regular file, without blocking
// on the way: a FIFO or a device put at an input's name, even after it was
// looked at, would hang the open or the reads. The descriptor is blocking
// again when returned; -1 with errno set otherwise (EINVAL for a file that
// is not regular). Every reader and probe of a named file opens it so.
[[nodiscard]] int OpenRegularFileForReading(const char* path);

// For the calling thread while it lives: a stream opened for writing under
// the name `path` writes to the open descriptor `fd` instead (a duplicate of
// it, emptied first), not to whatever file that name leads to by then. A save
// hands its writers the temporary file it made this way, so that nobody who
// may write the folder can swap the name for a file or a link of theirs
// between the creation and the writes. The descriptor must be open for
// reading and writing; it stays the caller's, and `path` must outlive the
// binding (it is kept, not copied).
class CodecWriteDescriptor {
 public:
  CodecWriteDescriptor(const char* path, int fd);
  ~CodecWriteDescriptor();
  CodecWriteDescriptor(const CodecWriteDescriptor&) = delete;
  CodecWriteDescriptor& operator=(const CodecWriteDescriptor&) = delete;

 private:
  const char* previousPath_;
  int previousFd_;
};

// Test hook, for the calling thread: streams opened from now on accept only
// `bytes` bytes of reading (kind Read) or writing (kind Write) and then fail as
// a full disk or an unreadable file would. A negative count turns it off.
enum class CodecFileFault { Read, Write };
void SetCodecFileFaultForTesting(CodecFileFault kind, long long bytes);
void ClearCodecFileFaultForTesting();
