// The frames of an AVIF image sequence against what libavif says of the
// file (frames and durations), the first against the reader's picture.
#include "imagelib/codecs/avif/avif_frames.h"

#include <gtest/gtest.h>

#include "imagelib/codecs/avif/avif_reader.h"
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

TEST(AvifFrames, FramesAndDurationsOfASequence) {
  ImageError error = kErrInternal;
  std::unique_ptr<AnimationFrames> animation =
      OpenAVIFAnimation(FixtureBytes("animated.avif"), &error);
  ASSERT_TRUE(animation) << error;
  ASSERT_EQ(animation->frameCount(), 2);
  EXPECT_EQ(animation->plays(), 0);
  Bytes first;
  // Made with durations of 120 and 80 ms; after the last, the first again.
  ASSERT_NO_FATAL_FAILURE(framescheck::ExpectFramesInTurn(*animation, {120, 80, 120}, first));
  int width = 0;
  int height = 0;
  framescheck::ExpectReaderPicture(
      ReadAVIF(decodedref::Fixture("animated.avif").c_str(), &width, &height), first);
}

TEST(AvifFrames, RefusedFiles) {
  ImageError error = kErrNone;
  EXPECT_FALSE(OpenAVIFAnimation({}, &error));
  EXPECT_EQ(error, kErrInvalidAvif);
  // Turned: its frames would not be the upright picture.
  EXPECT_FALSE(OpenAVIFAnimation(FixtureBytes("irot1.avif"), &error));
  std::unique_ptr<AnimationFrames> still = OpenAVIFAnimation(FixtureBytes("blocks.avif"), &error);
  ASSERT_TRUE(still);
  EXPECT_EQ(still->frameCount(), 1);
}

}  // namespace
