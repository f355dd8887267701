// A file that exists in memory only (memfd_create): it has no name on any
// disk and is gone with its last descriptor. Readers that take a path read it
// by /proc/self/fd/N, so a picture opened from a sealed file is decoded with
// no clear copy written anywhere.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

class MemoryFile {
 public:
  MemoryFile() = default;
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  MemoryFile(MemoryFile&& other) noexcept;
  MemoryFile& operator=(MemoryFile&& other) noexcept;
  ~MemoryFile();

  // Makes an empty file; `label` shows in /proc only. False with errno.
  [[nodiscard]] bool Create(const char* label);
  // Appends; false with errno when not every byte went in.
  [[nodiscard]] bool Append(const void* data, std::size_t size);
  // No more changes from here on (the file's seals); readers see it whole.
  // Finishing a finished file does nothing.
  [[nodiscard]] bool Finish();

  [[nodiscard]] bool IsOpen() const { return fd_ >= 0; }
  [[nodiscard]] int fd() const { return fd_; }
  // The path the file is read by in this process.
  [[nodiscard]] std::string path() const;

 private:
  int fd_ = -1;
  bool finished_ = false;
};

}  // namespace platform
