// What the image-object tests share: a fixture that starts every test with no
// faults, no progress callback and an empty thread state for the texts, and
// checks that no memory block outlives the test; images made from a pattern;
// file bytes and folder listings.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/image/image_object.h"
#include "app/core/settings/settings_store.h"
#include "imagelib/codecs/jpeg/jpeg_metadata.h"
#include "imagelib/codecs/png/png_metadata.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/library_state.h"
#include "platform/memory_block.h"
#include "tests/support/test_paths.h"

namespace imagetest {

using Rgb = std::array<std::uint8_t, 3>;
using Pattern = std::function<Rgb(int x, int y)>;

// A smooth pattern that every lossless format keeps exactly.
inline Rgb Gradient(int x, int y) {
  return {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11),
          static_cast<std::uint8_t>((x + y) * 3)};
}

// Four flat colours in quarters: the colour reducer keeps them exactly.
inline Rgb Quarters(int x, int y) {
  static constexpr Rgb kColours[4] = {{200, 30, 30}, {30, 200, 30}, {30, 30, 200}, {250, 250, 0}};
  return kColours[(x % 8 < 4 ? 0 : 1) + (y % 8 < 4 ? 0 : 2)];
}

inline void Fill(CImageObject& image, int width, int height, const Pattern& pattern) {
  ASSERT_EQ(image.CreateBlank(width, height), kErrNone);
  std::uint8_t* p = image.LockPixels();
  ASSERT_NE(p, nullptr);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb c = pattern(x, y);
      std::copy(c.begin(), c.end(), p + (static_cast<std::size_t>(y) * width + x) * 3);
    }
  }
  image.UnlockPixels();
}

inline std::vector<std::uint8_t> Pixels(CImageObject& image) {
  const ImageSize size = image.GetSize();
  std::vector<std::uint8_t> out;
  if (const std::uint8_t* p = image.LockPixels()) {
    out.assign(p, p + static_cast<std::size_t>(size.cx) * size.cy * 3);
  }
  image.UnlockPixels();
  return out;
}

inline std::vector<std::uint8_t> Expected(int width, int height, const Pattern& pattern) {
  std::vector<std::uint8_t> out;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb c = pattern(x, y);
      out.insert(out.end(), c.begin(), c.end());
    }
  }
  return out;
}

// The largest difference of any channel; -1 when the sizes differ.
inline int MaxDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  if (a.size() != b.size()) return -1;
  int worst = 0;
  for (std::size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
  return worst;
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Names in the folder, sorted; hidden ones included.
inline std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline PasswordKey KeyOf(const std::string& password) {
  PasswordKey key;
  key.SetFromText(password);
  return key;
}

class ImageObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    blocks_ = platform::LiveBlockCountForTesting();
  }
  void TearDown() override {
    Reset();
    EXPECT_EQ(platform::LiveBlockCountForTesting(), blocks_) << "memory blocks leaked";
  }

  testpaths::ScratchDir scratch_;
  PasswordKey noKey_;
  KrnFileId noId_;

 private:
  static void Reset() {
    SetImageProgressCallback(nullptr);
    ClearCodecFileFaultForTesting();
    platform::FailNthBlockAllocationForTesting(0);
    ClearPNGTexts();
    ClearJPEGComments();
    theSettings.Clear();
  }
  long blocks_ = 0;
};

}  // namespace imagetest
