/*
 * Pins how paths are taken apart as plain text, with both Windows and Unix separators; no file is
 * touched. Each test runs a table of paths, including empty ones and those without a dot or
 * separator.
 */
#include "app/core/files/path_helpers.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* path;
  const char* expected;
};

TEST(PathHelpersTest, FileTitleNoExt) {
  const Case cases[] = {
      {"c:\\pics\\a.jpg", "a"},
      {"c:\\my.dir\\photo", ""},  // the last "." is in a folder name
      {"/home/u/pics/holiday.2.png", "holiday.2"},
      {"c:\\mixed/sep\\b.gif", "b"},  // "\" wins over a later "/"
      {"a.jpg", "a"},
      {"photo", ""},
      {".hidden", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GetFileTitleNoExt(c.path), c.expected) << c.path;
}

// The split is at the last "\" if there is one, otherwise at the last "/": "d:\x/y\z/w.bmp" gives
// the name "z/w.bmp". The separator belongs to neither part, so "/a.jpg" has an empty folder.
TEST(PathHelpersTest, FileNameAndFolder) {
  struct Split {
    const char* path;
    const char* name;
    const char* folder;
  } cases[] = {
      {"c:\\pics\\a.jpg", "a.jpg", "c:\\pics"},
      {"/home/u/a.jpg", "a.jpg", "/home/u"},
      {"/a.jpg", "a.jpg", ""},
      {"d:\\x/y\\z/w.bmp", "z/w.bmp", "d:\\x/y"},
      {"plain.tga", "plain.tga", ""},
      {"dir/", "", "dir"},
      {"", "", ""},
  };
  for (const Split& c : cases) {
    EXPECT_EQ(GetFileName(c.path), c.name) << c.path;
    EXPECT_EQ(GetFolder(c.path), c.folder) << c.path;
  }
}

// Trailing white space is dropped first; without a dot the whole remaining text comes back, as
// "noext" shows.
TEST(PathHelpersTest, Extension) {
  const Case cases[] = {
      {"c:\\x\\photo.JPG ", ".JPG"}, {"*.jpeg", ".jpeg"}, {"a.tar.gz\t\n", ".gz"},
      {"noext  ", "noext"},          {"   ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GetExtension(c.path), c.expected) << c.path;
}

TEST(PathHelpersTest, StripTrailingBackslash) {
  const Case cases[] = {
      {"c:\\", "c:"}, {"c:\\dir", "c:\\dir"}, {"c:\\dir\\\\", "c:\\dir\\"}, {"/home/", "/home/"},
      {"", ""},
  };
  for (const Case& c : cases) {
    // Copied because the call edits its argument. It removes one backslash at most and leaves "/"
    // alone.
    std::string path = c.path;
    StripTrailingBackslash(path);
    EXPECT_EQ(path, c.expected) << c.path;
  }
}

}  // namespace
