/*
 * Checks the per-pixel conversions: RGB to grey, indices to RGB, stored DIB rows of several depths
 * to RGB, and the red and blue exchange. Expected bytes are mostly written out by hand, and
 * outputs are often prefilled with 0xEE so that missing or extra writes are visible. DIBRow feeds
 * one table of cases through DIBRowToRGB with a colour table whose entries can be told apart. The
 * grey conversion is also run under a recording callback, first to the end and then with a stop.
 */
#include "imagelib/process/pixel_format.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/core/library_state.h"
#include "tests/imagelib_process/process_test_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Pure red, green and blue give 76, 149 and 29, which add up to 254, while white gives 255. The
// fraction is therefore dropped once from the whole sum, not from each channel.
TEST(MakeGray8, TruncatesTheWeightedSum) {
  struct Case {
    std::array<std::uint8_t, 3> rgb;
    std::uint8_t grey;
  };
  // Truncation makes some exact greys one lower.
  const Case cases[] = {{{128, 128, 128}, 127}, {{1, 1, 1}, 0},      {{255, 255, 255}, 255},
                        {{100, 100, 100}, 100}, {{255, 0, 0}, 76},   {{0, 255, 0}, 149},
                        {{0, 0, 255}, 29},      {{10, 200, 30}, 123}};
  Bytes rgb;
  for (const Case& c : cases) rgb.insert(rgb.end(), c.rgb.begin(), c.rgb.end());
  Bytes grey(std::size(cases), 0xEE);
  // The eight cases are laid out as a 4 x 2 image, so the conversion also crosses a row boundary.
  ASSERT_EQ(MakeGray8(rgb.data(), 4, 2, grey.data()), 1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(grey[i], cases[i].grey) << "pixel " << i;
  }
}

TEST(MakeGray8, ReportsEachRowAndStopsWhenTold) {
  const Bytes rgb(4 * 3 * 3, 128);
  Bytes grey(4 * 3, 0);
  processtest::ProgressLog log;
  {
    processtest::ScopedProgress scope(log);
    ASSERT_EQ(MakeGray8(rgb.data(), 4, 3, grey.data()), 1);
  }
  EXPECT_EQ(log.calls, (std::vector<std::pair<unsigned, int>>{{0, 3}, {1, 3}, {2, 3}}));

  Bytes partial(4 * 3, 0);
  processtest::ProgressLog stop;
  // The callback returns 0 on its first call. That call comes after row 0 is converted, which is
  // why four grey bytes are filled in below.
  stop.stopAt = 1;
  {
    processtest::ScopedProgress scope(stop);
    EXPECT_EQ(MakeGray8(rgb.data(), 4, 3, partial.data()), 0);
  }
  EXPECT_EQ(GetLastImageError(), kErrCancelled);
  // Only the first row was converted before the stop.
  EXPECT_EQ(partial, (Bytes{127, 127, 127, 127, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(ExpandTo24, LooksEachIndexUpAsItStands) {
  std::vector<RGBQUAD> palette(256, RGBQUAD{0, 0, 0, 0});
  // The fourth byte, 99 here, must not reach the output.
  palette[0] = {10, 20, 30, 99};
  palette[7] = {1, 2, 3, 0};
  palette[255] = {200, 150, 100, 0};
  const Bytes indices{7, 255, 0, 7};
  Bytes rgb(12, 0xEE);
  // The colour count the caller passes does not clamp the indices.
  ASSERT_EQ(ExpandTo24(indices.data(), rgb.data(), 2, 2, 8, palette.data()), 1);
  EXPECT_EQ(rgb, (Bytes{3, 2, 1, 100, 150, 200, 30, 20, 10, 3, 2, 1}));
}

// width counts pixels, not bytes. expected holds the bytes the output must start with, which for
// an unhandled depth are the untouched fill.
struct RowCase {
  std::string name;
  int bitCount;
  int width;
  Bytes source;
  Bytes expected;
};

class DIBRow : public ::testing::TestWithParam<RowCase> {};

// In the 1-bit cases 0xA0, 0x40 reads as 1, 0, 1, then six zeros, then 1. In the 16-bit case a
// 5-bit channel of 0 comes out as 7 and one of 31 as 255, so 0xFC1F with its top bit ignored gives
// 255, 7, 255.
TEST_P(DIBRow, ConvertsToRedGreenBlue) {
  const RowCase& c = GetParam();
  RGBQUAD table[256] = {};
  for (int i = 0; i < 256; ++i) {
    // The casts wrap for the last entries, for example 255 + 1 to 0; the cases use indices up to
    // 200, below that point.
    table[i] = RGBQUAD{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i + 1),
                       static_cast<std::uint8_t>(i + 2), 0xFF};
  }
  Bytes out(c.expected.size() + 3, 0xEE);
  DIBRowToRGB(c.source.data(), out.data(), c.width, c.bitCount, table);
  Bytes want = c.expected;
  want.insert(want.end(), {0xEE, 0xEE, 0xEE});  // nothing past the row
  EXPECT_EQ(out, want);
}

// Colour-table entry i is blue i, green i + 1, red i + 2.
INSTANTIATE_TEST_SUITE_P(
    Depths, DIBRow,
    ::testing::Values(
        RowCase{"OneBitUsesTopBitOnly", 1, 1, {0x7F}, {2, 1, 0}},
        RowCase{"OneBitMostSignificantFirst", 1, 10, {0xA0, 0x40}, {3, 2, 1, 2, 1, 0, 3, 2, 1, 2,
                                                                    1, 0, 2, 1, 0, 2, 1, 0, 2, 1,
                                                                    0, 2, 1, 0, 2, 1, 0, 3, 2, 1}},
        RowCase{"FourBitHighNibbleFirst", 4, 3, {0x1F, 0x20}, {3, 2, 1, 17, 16, 15, 4, 3, 2}},
        RowCase{"EightBit", 8, 2, {0, 200}, {2, 1, 0, 202, 201, 200}},
        RowCase{"SixteenBitFiveFiveFive",
                16,
                3,
                {0xFF, 0x7F, 0x00, 0x00, 0x1F, 0xFC},
                {255, 255, 255, 7, 7, 7, 255, 7, 255}},
        RowCase{"TwentyFourBitSwapsRedAndBlue", 24, 2, {1, 2, 3, 4, 5, 6}, {3, 2, 1, 6, 5, 4}},
        RowCase{"ThirtyTwoBitDropsTheFourthByte",
                32,
                2,
                {10, 20, 30, 40, 1, 2, 3, 4},
                {30, 20, 10, 3, 2, 1}},
        RowCase{"OtherDepthWritesNothing", 2, 2, {0xFF}, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}}),
    [](const auto& c) { return c.param.name; });

TEST(SwapRedBlue, ExchangesFirstAndThirdByteOfEveryPixel) {
  Bytes pixels{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  ASSERT_EQ(SwapRedBlue(pixels.data(), 2, 2), 1);
  EXPECT_EQ(pixels, (Bytes{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}));
  EXPECT_EQ(GetLastImageError(), 0);
}

// Every length from none to a few shuffled steps and their leftover pixels:
// nothing is written past the last pixel, and in-place rows still convert.
TEST(CopySwappingRedBlue, SwapsEveryPixelOfAnyLengthAndWritesNoFurther) {
  for (std::size_t pixels = 0; pixels <= 23; ++pixels) {
    SCOPED_TRACE(pixels);
    Bytes source(3 * pixels);
    // The longest source has 69 bytes, so its values are distinct and stay below the 0xEE filler.
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i + 1);
    Bytes expected(3 * pixels + 4, 0xEE);
    for (std::size_t p = 0; p < pixels; ++p) {
      expected[3 * p] = source[3 * p + 2];
      expected[3 * p + 1] = source[3 * p + 1];
      expected[3 * p + 2] = source[3 * p];
    }
    Bytes out(3 * pixels + 4, 0xEE);
    CopySwappingRedBlue(source.data(), out.data(), pixels);
    EXPECT_EQ(out, expected);
    // A zero-pixel row has nothing to convert in place.
    if (pixels == 0) continue;
    Bytes inPlace = source;
    // Source and destination are the same buffer, so each pixel must be read before it is
    // overwritten. The null table is fine because 24-bit pixels carry their own colours.
    DIBRowToRGB(inPlace.data(), inPlace.data(), static_cast<int>(pixels), 24, nullptr);
    // The four guard bytes at the end of expected have no counterpart in inPlace.
    EXPECT_EQ(inPlace, Bytes(expected.begin(), expected.end() - 4));
  }
}

}  // namespace
