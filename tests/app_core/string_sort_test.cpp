/*
 * Pins down the order that file lists rely on: letters compare without case, ties keep their input
 * order, and descending is the reverse of ascending for strings that differ by more than case.
 */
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
  // The three spellings of x compare equal, so only a stable sort is sure to keep X, x, X in that
  // order.
  Strings s = {"X", "x", "a", "X"};
  SortStrings(s, false);
  EXPECT_EQ(s, (Strings{"a", "X", "x", "X"}));
  EXPECT_EQ(CompareNoCase("Photo", "pHOTO"), 0);
  EXPECT_LT(CompareNoCase("photo", "photos"), 0);
}

TEST(StringSortTest, EveryLetterFoldsAndTheSignsBetweenTheCasesSortBeforeLetters) {
  for (char upper = 'A'; upper <= 'Z'; ++upper) {
    const char lower = static_cast<char>(upper - 'A' + 'a');
    EXPECT_EQ(CompareNoCase(std::string(1, upper), std::string(1, lower)), 0) << upper;
    // 'A' is left out because the characters before 'A' and 'a' are the signs '@' and '`', not
    // letters.
    if (upper > 'A') {
      // The letter before sorts first in either case.
      EXPECT_LT(CompareNoCase(std::string(1, upper - 1), std::string(1, lower)), 0) << upper;
      EXPECT_LT(CompareNoCase(std::string(1, lower - 1), std::string(1, upper)), 0) << upper;
    }
  }
  // '[' to '`' lie between the upper and the lower case letters: folded, they
  // come before every letter, 'Z' included.
  Strings s = {"zeta", "_draft", "Zulu", "[1]", "apple", "`x", "Alpha", "^up"};
  // This order needs folding to lower case: '_' is 0x5F, below 'a' at 0x61 but above 'Z' at 0x5A,
  // so folding to upper case would put it last.
  SortStrings(s, false);
  EXPECT_EQ(s, (Strings{"[1]", "^up", "_draft", "`x", "Alpha", "apple", "zeta", "Zulu"}));
}

}  // namespace
