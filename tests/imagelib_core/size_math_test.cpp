/*
 * Checks the size arithmetic used for image buffers: exact results where they fit, and an empty
 * result instead of a wrapped or senseless one.
 */
#include "imagelib/core/size_math.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

TEST(SizeMath, ProductsThatFitAreExact) {
  EXPECT_EQ(sizemath::ImageBytes(4000, 3000, 3), std::size_t{36000000});
  EXPECT_EQ(sizemath::Mul(0, 5), std::size_t{0});
  EXPECT_EQ(sizemath::RowBytes(1, 1), std::size_t{1});
  EXPECT_EQ(sizemath::RowBytes(9, 1), std::size_t{2});
  // Three pixels of 4 bits are 12 bits, rounded up to 2 bytes.
  EXPECT_EQ(sizemath::RowBytes(3, 4), std::size_t{2});
  EXPECT_EQ(sizemath::PaddedRowBytes(1, 24), std::size_t{4});
  EXPECT_EQ(sizemath::PaddedRowBytes(4, 24), std::size_t{12});
  // 33 bits need 5 bytes, padded to 8 because rows end on a multiple of four.
  EXPECT_EQ(sizemath::PaddedRowBytes(33, 1), std::size_t{8});
}

TEST(SizeMath, OverflowAndNonPositiveSizesAreRefused) {
  const std::size_t max = std::numeric_limits<std::size_t>::max();
  EXPECT_FALSE(sizemath::Mul(max, 2));
  EXPECT_FALSE(sizemath::Mul(max / 2 + 1, 2));
  // The maximum is odd, so twice its half is one below it and still fits.
  EXPECT_TRUE(sizemath::Mul(max / 2, 2));
  EXPECT_FALSE(sizemath::Add(max, 1));
  EXPECT_FALSE(sizemath::ImageBytes(0, 10, 3));
  EXPECT_FALSE(sizemath::ImageBytes(10, -1, 3));
  EXPECT_FALSE(sizemath::ImageBytes(std::int64_t{1} << 40, std::int64_t{1} << 40, 3));
  EXPECT_FALSE(sizemath::RowBytes(0, 8));
  EXPECT_FALSE(sizemath::PaddedRowBytes(std::numeric_limits<std::int64_t>::max(), 16));
}
