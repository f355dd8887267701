// What every animation reader's frames are checked for: each frame in turn
// with its delay, the second unlike the first, the first again after the
// last, and the first frame the still reader's picture.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "imagelib/codecs/animation_frames.h"
#include "platform/memory_block.h"

namespace framescheck {

// Takes `delays.size()` frames of `animation` and checks their delays; the
// first frame's pixels are left in `first`. Call under
// ASSERT_NO_FATAL_FAILURE.
inline void ExpectFramesInTurn(AnimationFrames& animation, const std::vector<int>& delays,
                               std::vector<std::uint8_t>& first) {
  first.assign(static_cast<std::size_t>(animation.width()) * animation.height() * 3, 0);
  std::vector<std::uint8_t> rgb(first.size());
  for (int n = 0; n < static_cast<int>(delays.size()); ++n) {
    int delay = -1;
    ASSERT_EQ(animation.Next(n == 0 ? first.data() : rgb.data(), &delay), kErrNone);
    EXPECT_EQ(delay, delays[static_cast<std::size_t>(n)]) << n;
    if (n == 1) {
      EXPECT_NE(rgb, first) << "the frames differ";
    }
    if (n == animation.frameCount()) {
      EXPECT_EQ(rgb, first);
    }
  }
}

// The still reader's picture `still` (null when it failed) is `first`;
// frees it.
inline void ExpectReaderPicture(ImageHandle still, const std::vector<std::uint8_t>& first) {
  ASSERT_NE(still, nullptr);
  const auto* pixels = static_cast<const std::uint8_t*>(platform::BlockLock(still));
  EXPECT_TRUE(std::equal(first.begin(), first.end(), pixels)) << "the reader's picture";
  platform::BlockUnlock(still);
  platform::BlockFree(still);
}

}  // namespace framescheck
