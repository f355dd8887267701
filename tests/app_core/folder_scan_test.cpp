/*
 * Scans a small tree for pictures by a wildcard pattern, with and without its subfolders. The
 * fixture builds the tree anew for each test, and the results are compared as whole lists, so
 * their order counts as much as their content.
 */
#include "app/core/files/folder_scan.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

class FolderScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a_ = (scratch_.path() / "a").string();
    for (const char* file : {"a/x.jpg", "a/b/y.JPG", "a/b/c/z.jpg", "a/Cat.Jpg", "a/w.png",
                             "a/old.jpg/inside.jpg", "a/b/notes.txt"}) {
      // The parents must exist before the stream can create the file; "a/old.jpg" thus becomes a
      // folder whose name matches the pattern.
      fs::create_directories((scratch_.path() / file).parent_path());
      std::ofstream(scratch_.path() / file) << "x";
    }
    // A link back up the tree must not trap the scan.
    fs::create_directory_symlink(a_, scratch_.path() / "a/b/loop");
  }

  testpaths::ScratchDir scratch_;
  std::string a_;
};

TEST_F(FolderScanTest, RecursiveScanFindsEveryDepthInFolderOrder) {
  Strings list;
  ASSERT_TRUE(ScanForImages("*.jpg", a_, list, true));
  // A folder's own files come before those of its subfolders, and old.jpg is entered but not
  // listed itself.
  EXPECT_EQ(list, (Strings{a_ + "/Cat.Jpg", a_ + "/x.jpg", a_ + "/b/y.JPG", a_ + "/b/c/z.jpg",
                           a_ + "/old.jpg/inside.jpg"}));
}

TEST_F(FolderScanTest, FlatScanSkipsSubFoldersAndFoldersThatMatch) {
  Strings list = {"already there"};
  // Results are appended to the list, and the folder's trailing slash is not doubled in them.
  ASSERT_TRUE(ScanForImages("*.JPG", a_ + "/", list, false));
  EXPECT_EQ(list, (Strings{"already there", a_ + "/Cat.Jpg", a_ + "/x.jpg"}));
}

TEST_F(FolderScanTest, OnlyThePatternsExtensionCounts) {
  Strings list;
  // The "photo" part is ignored, so w.png matches.
  ASSERT_TRUE(ScanForImages("photo*.png", a_, list, true));
  EXPECT_EQ(list, (Strings{a_ + "/w.png"}));
}

TEST_F(FolderScanTest, MissingFolderFindsNothing) {
  Strings list;
  EXPECT_TRUE(ScanForImages("*.jpg", a_ + "/none", list, true));
  EXPECT_TRUE(list.empty());
}

}  // namespace
