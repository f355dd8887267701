// The frames of a JPEG XL animation against what libjxl says of the file
// (frames, durations, loops), the first against the reader's picture.
#include "imagelib/codecs/jxl/jxl_frames.h"

#include <gtest/gtest.h>

#include "imagelib/codecs/jxl/jxl_reader.h"
#include "imagelib/codecs/whole_file.h"
#include "tests/support/animation_frames_check.h"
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
  Bytes first;
  // Made with durations of 120 and 80 ms; after the last, the first again.
  ASSERT_NO_FATAL_FAILURE(framescheck::ExpectFramesInTurn(*animation, {120, 80, 120}, first));
  int width = 0;
  int height = 0;
  framescheck::ExpectReaderPicture(
      ReadJXL(decodedref::Fixture("animated.jxl").c_str(), &width, &height), first);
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
