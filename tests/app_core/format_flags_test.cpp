#include "app/core/image/format_flags.h"

#include <gtest/gtest.h>

namespace {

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

TEST(FormatFlagsTest, HigherBitsAreIgnored) {
  FormatFlags f = FormatFlags::Unpack(static_cast<std::int32_t>(0xFFFFFC01U));
  EXPECT_EQ(f.spare, 1);
  EXPECT_EQ(f.jpg, 0);
  EXPECT_EQ(f.Pack(), 0x001);
}

}  // namespace
