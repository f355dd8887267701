// Shared by the fuzz targets: a scratch file holding the input (the readers
// take paths), and the memory cap that keeps huge declared sizes bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/memory_block.h"

namespace fuzzsupport {

// Largest image block a fuzz input may obtain; bigger ones fail as out of memory.
inline constexpr std::size_t kBlockLimit = std::size_t{256} << 20;

// Writes the input to a file of this process and returns its path.
inline const std::string& WriteInput(const std::uint8_t* data, std::size_t size,
                                     const char* extension) {
  static std::string path;
  if (path.empty()) {
    const char* dir = std::getenv("TMPDIR");
    path = std::string(dir != nullptr ? dir : "/tmp") + "/korrin-fuzz-" +
           std::to_string(::getpid()) + extension;
    platform::SetBlockSizeLimitForTesting(kBlockLimit);
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f != nullptr) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

}  // namespace fuzzsupport
