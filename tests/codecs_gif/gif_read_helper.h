// Runs ReadGIF on a file or on bytes and hands back what it produced as
// plain values, checking that the block it returned is exactly the image.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/codecs/gif/gif_reader.h"
#include "imagelib/core/library_state.h"
#include "platform/memory_block.h"
#include "tests/codecs_gif/gif_test_builder.h"
#include "tests/support/test_paths.h"

namespace giftest {

struct ReadResult {
  ImageError error = kErrNone;
  bool gotImage = false;
  int width = -7;
  int height = -7;
  COLORREF transparent = 0x12345678;
  std::vector<std::uint8_t> rgb;

  // (red, green, blue) of pixel (x, y).
  [[nodiscard]] Rgb At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

inline ReadResult ReadGifFile(const std::string& path) {
  ReadResult r;
  ImageHandle handle = ReadGIF(path.c_str(), &r.width, &r.height, &r.transparent);
  r.error = GetLastImageError();
  if (handle != nullptr) {
    r.gotImage = true;
    EXPECT_EQ(platform::BlockSize(handle), static_cast<std::size_t>(r.width) * r.height * 3);
    EXPECT_EQ(platform::BlockLockCount(handle), 0) << "the handle comes back unlocked";
    const auto* p = static_cast<const std::uint8_t*>(platform::BlockLock(handle));
    r.rgb.assign(p, p + platform::BlockSize(handle));
    platform::BlockUnlock(handle);
    platform::BlockFree(handle);
  }
  return r;
}

inline ReadResult ReadGifBytes(const std::vector<std::uint8_t>& bytes) {
  testpaths::ScratchDir dir;
  const std::string path = dir.file("in.gif");
  WriteFile(path, bytes);
  return ReadGifFile(path);
}

inline bool operator==(const Rgb& a, const Rgb& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

}  // namespace giftest
