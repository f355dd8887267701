/*
 * Checks image scaling against hand-computed pixels, exact copies and a large gradient. A
 * destination coordinate maps to itself times source size over destination size, is clamped to the
 * last row or column, and is blended linearly between neighbours. Resample runs the form that
 * fills a caller's buffer, and its result also serves as the reference for ResampleImage, which
 * returns a block of its own.
 */
#include "imagelib/process/resample.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "tests/imagelib_process/process_test_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Also checks that a success leaves no error behind, so tests calling this need not repeat it.
Bytes Resample(const Bytes& src, int sw, int sh, int dw, int dh) {
  Bytes dst(static_cast<std::size_t>(dw) * dh * 3, 0xEE);
  EXPECT_EQ(ResampleInto(src.data(), sw, sh, dst.data(), dw, dh), 1);
  EXPECT_EQ(GetLastImageError(), 0);
  return dst;
}

// Points into img, so the image must outlive the result; x and y are not range-checked.
const std::uint8_t* Pixel(const Bytes& img, int width, int x, int y) {
  return img.data() + (static_cast<std::size_t>(y) * width + x) * 3;
}

TEST(ResampleInto, WidensWithoutAHalfPixelOffset) {
  // Source positions 0, 0.5, 1 and 1.5 (clamped to 1).
  const Bytes src{255, 0, 0, 0, 0, 255};
  // The half-way pixel is 127.5 in red and blue, and the fraction is dropped.
  EXPECT_EQ(Resample(src, 2, 1, 4, 1), (Bytes{255, 0, 0, 127, 0, 127, 0, 0, 255, 0, 0, 255}));
}

TEST(ResampleInto, SameSizeCopies) {
  const Bytes src = processtest::RandomBytes(13 * 7 * 3, 11);
  EXPECT_EQ(Resample(src, 13, 7, 13, 7), src);
}

TEST(ResampleInto, HalvingSamplesEvenPositionsOnly) {
  const Bytes src = processtest::RandomBytes(10 * 10 * 3, 5);
  const Bytes dst = Resample(src, 10, 10, 5, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      const std::uint8_t* d = Pixel(dst, 5, x, y);
      // At a ratio of exactly 2, every sample falls on a source pixel, so there is nothing to
      // blend and odd rows and columns are skipped, not averaged in.
      const std::uint8_t* s = Pixel(src, 10, 2 * x, 2 * y);
      ASSERT_EQ(Bytes(d, d + 3), Bytes(s, s + 3)) << x << "," << y;
    }
  }
}

TEST(ResampleInto, InterpolatesPortraitSourcesVertically) {
  // 1 x 2, black over white, to 1 x 4: rows at 0, 0.5, 1, 1.5 (clamped).
  const Bytes src{0, 0, 0, 200, 100, 50};
  EXPECT_EQ(Resample(src, 1, 2, 1, 4), (Bytes{0, 0, 0, 100, 50, 25, 200, 100, 50, 200, 100, 50}));
  // A 2 x 3 portrait to 3 x 5: the middle row blends rows 0 and 1 in each column.
  const Bytes tall{0, 0, 0, 90, 90, 90, 60, 60, 60, 150, 150, 150, 0, 0, 0, 0, 0, 0};
  const Bytes out = Resample(tall, 2, 3, 3, 5);
  // y = 1 reads v = 0.6 between rows 0 and 1; x = 1 reads u = 2/3 between the
  // two columns: (90 x 2/3) x 0.4 + (150 x 2/3 + 60 x 1/3) x 0.6 = 96.
  EXPECT_EQ(Pixel(out, 3, 1, 1)[0], 96);
  // Column 0 needs no horizontal blend: 0 x 0.4 + 60 x 0.6 = 36.
  EXPECT_EQ(Pixel(out, 3, 0, 1)[0], 36);
}

TEST(ResampleInto, ShrinkingToAThumbnailKeepsCornersAndProgress) {
  const int sw = 640, sh = 480;
  Bytes src(static_cast<std::size_t>(sw) * sh * 3);
  for (int y = 0; y < sh; ++y) {
    for (int x = 0; x < sw; ++x) {
      std::uint8_t* p = src.data() + (static_cast<std::size_t>(y) * sw + x) * 3;
      // Red runs from 0 at the left edge to 255 at the right and never falls, which the check
      // along row 70 relies on.
      p[0] = static_cast<std::uint8_t>(x * 255 / (sw - 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / (sh - 1));
      p[2] = 128;
    }
  }
  processtest::ProgressLog log;
  Bytes dst(200 * 150 * 3);
  {
    processtest::ScopedProgress scope(log);
    ASSERT_EQ(ResampleInto(src.data(), sw, sh, dst.data(), 200, 150), 1);
  }
  // Progress counts destination rows, 150 here, not the 480 source rows.
  ASSERT_EQ(log.calls.size(), 150u);
  EXPECT_EQ(log.calls.front(), (std::pair<unsigned, int>{0, 150}));
  EXPECT_EQ(log.calls.back(), (std::pair<unsigned, int>{149, 150}));
  EXPECT_EQ(Bytes(dst.begin(), dst.begin() + 3), (Bytes{0, 0, 128}));
  // The gradient stays monotonic across the thumbnail.
  for (int x = 1; x < 200; ++x) ASSERT_GE(Pixel(dst, 200, x, 70)[0], Pixel(dst, 200, x - 1, 70)[0]);
}

TEST(ResampleImage, GivesAnUnlockedImageEqualToTheBufferForm) {
  const Bytes src = processtest::RandomBytes(9 * 4 * 3, 2);
  const Bytes want = Resample(src, 9, 4, 20, 7);
  platform::UniqueBlock image(ResampleImage(src.data(), 9, 4, 20, 7));
  ASSERT_TRUE(image);
  EXPECT_EQ(GetLastImageError(), 0);
  // Read before the guard below adds a lock of its own.
  EXPECT_EQ(platform::BlockLockCount(image.get()), 0);
  ASSERT_EQ(platform::BlockSize(image.get()), want.size());
  platform::BlockLockGuard lock(image.get());
  EXPECT_EQ(Bytes(lock.as<std::uint8_t>(), lock.as<std::uint8_t>() + want.size()), want);
}

TEST(ResampleImage, AnImageTooLargeForMemoryIsErrorOne) {
  // As on a machine with 1 GiB to give: 2^60 x 3 bytes cannot be had.
  const Bytes src(12, 1);
  const long before = platform::LiveBlockCountForTesting();
  // The limit makes the outcome independent of the machine. It goes back to 0 right after the
  // call, so later tests are not held to it.
  platform::SetBlockSizeLimitForTesting(std::size_t{1} << 30);
  EXPECT_EQ(ResampleImage(src.data(), 2, 2, 1 << 30, 1 << 30), nullptr);
  platform::SetBlockSizeLimitForTesting(0);
  // The sizes themselves are acceptable arguments, so the failure is reported as lack of memory
  // and not as a bad parameter.
  EXPECT_EQ(GetLastImageError(), kErrNoMemory);
  EXPECT_EQ(platform::LiveBlockCountForTesting(), before);
}

}  // namespace
