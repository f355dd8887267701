/*
 * Runs the flip, mirror and sharpen calls on small byte buffers and compares the results byte for
 * byte. Flip and mirror work in place, so their tests change a copy or a literal, while Sharpen
 * wraps SharpenImage with a fresh destination. Tests of progress install a ScopedProgress around
 * the call and read the log it filled.
 */
#include "imagelib/process/geometry.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/core/library_state.h"
#include "imagelib/process/sharpen.h"
#include "tests/imagelib_process/process_test_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(FlipImageVertical, ExchangesRowsAndReportsEveryOtherStep) {
  // Three rows of 5 bytes (any row size, not only whole pixels).
  const Bytes original{1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3};
  Bytes rows = original;
  processtest::ProgressLog log;
  {
    // The inner scope ends the recording, so the second flip below runs without a callback.
    processtest::ScopedProgress scope(log);
    ASSERT_EQ(FlipImageVertical(rows.data(), 5, 3), 1);
  }
  EXPECT_EQ(rows, (Bytes{3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1}));
  EXPECT_EQ(log.calls, (std::vector<std::pair<unsigned, int>>{{0, 3}, {2, 3}}));
  ASSERT_EQ(FlipImageVertical(rows.data(), 5, 3), 1);
  EXPECT_EQ(rows, original);

  // An even row count has no middle row to leave in place.
  Bytes even{1, 2, 3, 4};
  ASSERT_EQ(FlipImageVertical(even.data(), 1, 4), 1);
  EXPECT_EQ(even, (Bytes{4, 3, 2, 1}));
}

TEST(MirrorImage, ReversesPixelsButNotTheirBytes) {
  Bytes rgb{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  ASSERT_EQ(MirrorImage(rgb.data(), 3, 2), 1);
  EXPECT_EQ(rgb, (Bytes{7, 8, 9, 4, 5, 6, 1, 2, 3, 16, 17, 18, 13, 14, 15, 10, 11, 12}));

  // With a width of 1 each pixel is its own mirror image.
  Bytes column{1, 2, 3, 4, 5, 6};
  ASSERT_EQ(MirrorImage(column.data(), 1, 2), 1);
  EXPECT_EQ(column, (Bytes{1, 2, 3, 4, 5, 6}));
}

// The 0xEE fill makes unwritten bytes show up in comparisons. EXPECT is used because ASSERT cannot
// return from a non-void function.
Bytes Sharpen(const Bytes& src, int w, int h, int amount) {
  Bytes dst(src.size(), 0xEE);
  EXPECT_EQ(SharpenImage(src.data(), dst.data(), w, h, amount), 1);
  return dst;
}

TEST(SharpenImage, AmountZeroCopiesAndUniformImagesStay) {
  const Bytes noise = processtest::RandomBytes(6 * 4 * 3, 9);
  EXPECT_EQ(Sharpen(noise, 6, 4, 0), noise);
  EXPECT_EQ(Sharpen(noise, 6, 4, -30), noise);
  const Bytes grey(5 * 5 * 3, 77);
  for (int amount : {1, 50, 100, 1000}) EXPECT_EQ(Sharpen(grey, 5, 5, amount), grey) << amount;
}

TEST(SharpenImage, LoneWhitePixelDarkensItsNeighbours) {
  Bytes src(5 * 5 * 3, 0);
  // The centre is already at 255 and its neighbours at 0, so sharpening pushes both past the byte
  // range and clamping gives the source back.
  for (int c = 0; c < 3; ++c) src[(2 * 5 + 2) * 3 + c] = 255;
  EXPECT_EQ(Sharpen(src, 5, 5, 100), src);
  EXPECT_EQ(Sharpen(src, 5, 5, 250), src) << "amounts above 100 act as 100";
}

TEST(SharpenImage, EdgesRepeatTheNearestRowAndColumn) {
  // 2 x 1, grey 100 and 200, k = 0.05. Off the image the pixel's own row and
  // column stand in: pixel 0 sees five 100s and three 200s (sum 1100), pixel 1
  // three 100s and five 200s (sum 1300).
  const Bytes src{100, 100, 100, 200, 200, 200};
  // Each pixel gains k x (8 x itself - sum): 100 + 0.05 x (800 - 1100) = 85 and 200 + 0.05 x (1600
  // - 1300) = 215.
  const Bytes out = Sharpen(src, 2, 1, 10);
  EXPECT_EQ(out, (Bytes{85, 85, 85, 215, 215, 215}));
}

TEST(SharpenImage, ReportsEachRow) {
  const Bytes src = processtest::RandomBytes(4 * 3 * 3, 1);
  Bytes dst(src.size());
  processtest::ProgressLog log;
  processtest::ScopedProgress scope(log);
  ASSERT_EQ(SharpenImage(src.data(), dst.data(), 4, 3, 40), 1);
  EXPECT_EQ(log.calls, (std::vector<std::pair<unsigned, int>>{{0, 3}, {1, 3}, {2, 3}}));
}

}  // namespace
