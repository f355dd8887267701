// The frames of an animated WebP against what libwebp's demuxer says of the
// file (frames, durations, loop count), the first against the reader's
// picture, and files libwebp refuses.
#include "imagelib/codecs/webp/webp_frames.h"

#include <webp/demux.h>

#include <gtest/gtest.h>

#include "imagelib/codecs/webp/webp_reader.h"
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
  Bytes first(static_cast<std::size_t>(animation->width()) * animation->height() * 3);
  Bytes rgb(first.size());
  // Twice through: after the last frame the first comes again.
  for (int n = 0; n < 2 * frames; ++n) {
    int delay = -1;
    ASSERT_EQ(animation->Next(n == 0 ? first.data() : rgb.data(), &delay), kErrNone);
    EXPECT_EQ(delay, durations[static_cast<std::size_t>(n % frames)]) << n;
    if (n == 1) {
      EXPECT_NE(rgb, first) << "the frames differ";
    }
    if (n == frames) {
      EXPECT_EQ(rgb, first);
    }
  }

  int width = 0;
  int height = 0;
  ImageHandle still = ReadWebP(decodedref::Fixture("animated.webp").c_str(), &width, &height);
  ASSERT_NE(still, nullptr);
  const auto* pixels = static_cast<const std::uint8_t*>(platform::BlockLock(still));
  EXPECT_TRUE(std::equal(first.begin(), first.end(), pixels)) << "the reader's picture";
  platform::BlockUnlock(still);
  platform::BlockFree(still);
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
