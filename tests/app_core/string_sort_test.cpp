#include "app/core/files/string_sort.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

TEST(StringSortTest, IgnoresCaseBothWays) {
  Strings s = {"b.gif", "A.JPG", "c.png", "a.bmp", "B.tga", "ab"};
  SortStrings(s, false);
  EXPECT_EQ(s, (Strings{"a.bmp", "A.JPG", "ab", "b.gif", "B.tga", "c.png"}));
  SortStrings(s, true);
  EXPECT_EQ(s, (Strings{"c.png", "B.tga", "b.gif", "ab", "A.JPG", "a.bmp"}));
}

TEST(StringSortTest, StringsEqualButForCaseKeepTheirOrder) {
  Strings s = {"X", "x", "a", "X"};
  SortStrings(s, false);
  EXPECT_EQ(s, (Strings{"a", "X", "x", "X"}));
  EXPECT_EQ(CompareNoCase("Photo", "pHOTO"), 0);
  EXPECT_LT(CompareNoCase("photo", "photos"), 0);
}

}  // namespace
