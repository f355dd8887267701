// The frames of a JPEG XL animation against what libjxl says of the file
// (frames, durations, loops), the first against the reader's picture.
#include "imagelib/codecs/jxl/jxl_frames.h"

#include <gtest/gtest.h>

#include "imagelib/codecs/jxl/jxl_reader.h"
#include "imagelib/codecs/whole_file.h"
#include "platform/memory_block.h"
#include "tests/support/decoded_reference.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes FixtureBytes(const char* name) {
  Bytes bytes;
  EXPECT_EQ(ReadWholeFile(decodedref::Fixture(name).c_str(), bytes), kErrNone);
  return bytes;
}

TEST(JxlFrames, FramesAndDurationsOfAnAnimation) {
  ImageError error = kErrInternal;
  std::unique_ptr<AnimationFrames> animation =
      OpenJXLAnimation(FixtureBytes("animated.jxl"), &error);
  ASSERT_TRUE(animation) << error;
  ASSERT_EQ(animation->frameCount(), 2);
  EXPECT_EQ(animation->plays(), 0) << "cjxl keeps no loop count of the APNG: for ever";
  Bytes first(static_cast<std::size_t>(animation->width()) * animation->height() * 3);
  Bytes rgb(first.size());
  // Made with durations of 120 and 80 ms; after the last, the first again.
  const int delays[] = {120, 80, 120};
  for (int n = 0; n < 3; ++n) {
    int delay = -1;
    ASSERT_EQ(animation->Next(n == 0 ? first.data() : rgb.data(), &delay), kErrNone);
    EXPECT_EQ(delay, delays[n]) << n;
    if (n == 1) {
      EXPECT_NE(rgb, first) << "the frames differ";
    }
    if (n == 2) {
      EXPECT_EQ(rgb, first);
    }
  }
  int width = 0;
  int height = 0;
  ImageHandle still = ReadJXL(decodedref::Fixture("animated.jxl").c_str(), &width, &height);
  ASSERT_NE(still, nullptr);
  const auto* pixels = static_cast<const std::uint8_t*>(platform::BlockLock(still));
  EXPECT_TRUE(std::equal(first.begin(), first.end(), pixels)) << "the reader's picture";
  platform::BlockUnlock(still);
  platform::BlockFree(still);
}

TEST(JxlFrames, RefusedFiles) {
  ImageError error = kErrNone;
  EXPECT_FALSE(OpenJXLAnimation({}, &error));
  EXPECT_EQ(error, kErrInvalidJxl);
  Bytes cut = FixtureBytes("animated.jxl");
  cut.resize(cut.size() / 2);
  EXPECT_FALSE(OpenJXLAnimation(cut, &error));
  EXPECT_EQ(error, kErrInvalidJxl);
  std::unique_ptr<AnimationFrames> still = OpenJXLAnimation(FixtureBytes("blocks.jxl"), &error);
  ASSERT_TRUE(still);
  EXPECT_EQ(still->frameCount(), 1);
}

}  // namespace
