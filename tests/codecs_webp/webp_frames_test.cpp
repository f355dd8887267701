// The frames of an animated WebP against what libwebp's demuxer says of the
// file (frames, durations, loop count), the first against the reader's
// picture, and files libwebp refuses.
#include "imagelib/codecs/webp/webp_frames.h"

#include <webp/demux.h>

#include <gtest/gtest.h>

#include "imagelib/codecs/webp/webp_reader.h"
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

TEST(WebPFrames, FramesDelaysAndLoopsAsTheDemuxerTellsThem) {
  const Bytes file = FixtureBytes("animated.webp");
  const WebPData data{file.data(), file.size()};
  WebPDemuxer* demux = WebPDemux(&data);
  ASSERT_NE(demux, nullptr);
  const int frames = static_cast<int>(WebPDemuxGetI(demux, WEBP_FF_FRAME_COUNT));
  const int loops = static_cast<int>(WebPDemuxGetI(demux, WEBP_FF_LOOP_COUNT));
  std::vector<int> durations;
  WebPIterator it;
  if (WebPDemuxGetFrame(demux, 1, &it) != 0) {
    do durations.push_back(it.duration);
    while (WebPDemuxNextFrame(&it) != 0);
    WebPDemuxReleaseIterator(&it);
  }
  WebPDemuxDelete(demux);
  ASSERT_EQ(frames, 2);

  ImageError error = kErrInternal;
  std::unique_ptr<AnimationFrames> animation = OpenWebPAnimation(file, &error);
  ASSERT_TRUE(animation) << error;
  EXPECT_EQ(animation->frameCount(), frames);
  EXPECT_EQ(animation->plays(), loops);
  // Twice through: after the last frame the first comes again.
  std::vector<int> delays = durations;
  delays.insert(delays.end(), durations.begin(), durations.end());
  Bytes first;
  ASSERT_NO_FATAL_FAILURE(framescheck::ExpectFramesInTurn(*animation, delays, first));
  int width = 0;
  int height = 0;
  framescheck::ExpectReaderPicture(
      ReadWebP(decodedref::Fixture("animated.webp").c_str(), &width, &height), first);
}

TEST(WebPFrames, RefusedFiles) {
  ImageError error = kErrNone;
  EXPECT_FALSE(OpenWebPAnimation({}, &error));
  EXPECT_EQ(error, kErrInvalidWebp);
  Bytes cut = FixtureBytes("animated.webp");
  cut.resize(cut.size() / 2);
  error = kErrNone;
  EXPECT_FALSE(OpenWebPAnimation(cut, &error));
  EXPECT_EQ(error, kErrInvalidWebp);
  // A still picture is one frame.
  std::unique_ptr<AnimationFrames> still = OpenWebPAnimation(FixtureBytes("blocks.webp"), &error);
  ASSERT_TRUE(still);
  EXPECT_EQ(still->frameCount(), 1);
}

}  // namespace
