// Shared by the JPEG, PNG and TIFF codec tests: a decoded image taken out of
// the block a reader returned (checking the block's shape), a recording
// progress callback, synthetic test pictures and file helpers.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/core/codec_file.h"
#include "imagelib/core/library_state.h"
#include "platform/memory_block.h"

namespace jpttest {

struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
  }
};

struct Decoded {
  ImageError error = kErrNone;
  bool gotImage = false;
  int width = 0;
  int height = 0;
  std::size_t blockSize = 0;
  std::vector<std::uint8_t> rgb;  // width x height x 3

  [[nodiscard]] Rgb At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// Takes the image out of a reader's result and frees the block. The error is
// read first, as callers of the library do.
inline Decoded Take(ImageHandle handle, int width, int height) {
  Decoded d;
  d.error = GetLastImageError();
  d.width = width;
  d.height = height;
  if (handle == nullptr) return d;
  d.gotImage = true;
  d.blockSize = platform::BlockSize(handle);
  EXPECT_EQ(platform::BlockLockCount(handle), 0) << "the handle comes back unlocked";
  const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
  EXPECT_GE(d.blockSize, bytes);
  if (d.blockSize >= bytes) {
    const auto* p = static_cast<const std::uint8_t*>(platform::BlockLock(handle));
    d.rgb.assign(p, p + bytes);
    platform::BlockUnlock(handle);
  }
  platform::BlockFree(handle);
  return d;
}

template <typename Reader>
Decoded Read(Reader reader, const std::string& path) {
  int width = -1;
  int height = -1;
  ImageHandle handle = reader(path.c_str(), &width, &height);
  return Take(handle, width, height);
}

// A picture with smooth gradients and some edges, as a photo has.
inline std::vector<std::uint8_t> TestPicture(int width, int height) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      p[0] = static_cast<std::uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / (height > 1 ? height - 1 : 1));
      p[2] = static_cast<std::uint8_t>(((x / 8 + y / 8) % 2) != 0 ? 200 : 40);
    }
  }
  return rgb;
}

inline std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Installs a callback that records every (current, total) and returns 0 on
// call number `stopAt` (1 = the first; 0 never stops). Removed on scope exit.
class ScopedProgress {
 public:
  explicit ScopedProgress(int stopAt = 0) {
    Calls().clear();
    StopAt() = stopAt;
    SetImageProgressCallback(&Record);
  }
  ScopedProgress(const ScopedProgress&) = delete;
  ScopedProgress& operator=(const ScopedProgress&) = delete;
  ~ScopedProgress() { SetImageProgressCallback(nullptr); }
  [[nodiscard]] const std::vector<std::pair<unsigned, int>>& calls() const { return Calls(); }

 private:
  static std::vector<std::pair<unsigned, int>>& Calls() {
    thread_local std::vector<std::pair<unsigned, int>> calls;
    return calls;
  }
  static int& StopAt() {
    thread_local int stopAt = 0;
    return stopAt;
  }
  static int Record(unsigned current, int total) {
    Calls().emplace_back(current, total);
    return StopAt() != 0 && static_cast<int>(Calls().size()) == StopAt() ? 0 : 1;
  }
};

// Streams opened while it lives fail after `bytes` bytes of writing.
class ScopedWriteFault {
 public:
  explicit ScopedWriteFault(long long bytes) {
    SetCodecFileFaultForTesting(CodecFileFault::Write, bytes);
  }
  ScopedWriteFault(const ScopedWriteFault&) = delete;
  ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;
  ~ScopedWriteFault() { ClearCodecFileFaultForTesting(); }
};

}  // namespace jpttest
