#include "app/core/image/format_flags.h"

#include <gtest/gtest.h>

namespace {

// 0x3FE sets bits 1 to 9 and leaves bit 0 clear, so a new record has nine formats on and spare
// off.
TEST(FormatFlagsTest, NewRecordPacksToTheDefault) {
  EXPECT_EQ(FormatFlags{}.Pack(), 0x3FE);
  EXPECT_EQ(FormatFlags::Unpack(0x3FE), FormatFlags{});
}

TEST(FormatFlagsTest, EachBitIsOneFormat) {
  struct Case {
    int FormatFlags::*flag;
    int bit;
  } cases[] = {
      {&FormatFlags::spare, 0}, {&FormatFlags::jpg, 1}, {&FormatFlags::bmp, 2},
      {&FormatFlags::png, 3},   {&FormatFlags::pcx, 4}, {&FormatFlags::tif, 5},
      {&FormatFlags::gif, 6},   {&FormatFlags::wmf, 7}, {&FormatFlags::tga, 8},
      {&FormatFlags::krn, 9},
  };
  for (const Case& c : cases) {
    FormatFlags only = FormatFlags::Unpack(1 << c.bit);
    EXPECT_EQ(only.*c.flag, 1) << "bit " << c.bit;
    EXPECT_EQ(only.Pack(), 1 << c.bit) << "bit " << c.bit;
  }
}

// The formats added later hide with their bit set: a setting stored before
// they came (bits 10 and up clear) shows them, and the first ten bits mean
// what they always did.
TEST(FormatFlagsTest, LaterFormatsHideWithTheirBit) {
  struct Case {
    int FormatFlags::*flag;
    int bit;
  } cases[] = {
      {&FormatFlags::webp, 10},
      {&FormatFlags::heif, 11},
      {&FormatFlags::avif, 12},
      {&FormatFlags::jxl, 13},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatFlags::Unpack(0x3FE).*c.flag, 1) << "bit " << c.bit;
    const FormatFlags hidden = FormatFlags::Unpack(0x3FE | (1 << c.bit));
    EXPECT_EQ(hidden.*c.flag, 0) << "bit " << c.bit;
    EXPECT_EQ(hidden.Pack(), 0x3FE | (1 << c.bit)) << "bit " << c.bit;
  }
}

TEST(FormatFlagsTest, HigherBitsAreIgnored) {
  FormatFlags f = FormatFlags::Unpack(static_cast<std::int32_t>(0xFFFFC001U));
  EXPECT_EQ(f.spare, 1);
  EXPECT_EQ(f.jpg, 0);
  EXPECT_EQ(f.webp, 1);
  EXPECT_EQ(f.Pack(), 0x001);
}

}  // namespace
