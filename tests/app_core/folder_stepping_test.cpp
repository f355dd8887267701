/*
 * Checks how a folder's pictures are listed and how a stepper moves through such a list. The
 * stepper gets its place either from SetCurrent, with a file on disk, or from SetListing, with a
 * list handed to it; Target and PositionText then answer from that place.
 */
#include "app/core/files/folder_stepping.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/test_paths.h"

namespace {

using Strings = std::vector<std::string>;

TEST(FolderStepping, ListsEveryReadableExtensionInTheSlideShowsOrder) {
  testpaths::ScratchDir dir;
  for (const char* name :
       {"b.JPEG", "a.png", "C.tiff", "d.krn", "notes.txt", "e.tif", "f.Wmf", "g.krs"}) {
    std::ofstream(dir.file(name)) << "x";
  }
  // A folder with a picture's extension, and a picture inside it: neither may be listed.
  std::filesystem::create_directory(dir.file("sub.png"));
  std::ofstream(dir.file("sub.png") + "/inner.png") << "x";
  const std::string folder = dir.file("");
  // The folder is brought to exactly one trailing slash here, which the next line cuts off again,
  // whether or not file("") ends with one.
  const std::string base = folder.back() == '/' ? folder : folder + "/";
  const Strings files = ListFolderImages(base.substr(0, base.size() - 1));
  ASSERT_EQ(files.size(), 7u) << "no text file, no folder, nothing below it";
  EXPECT_EQ(std::filesystem::path(files[0]).filename(), "a.png");
  EXPECT_EQ(std::filesystem::path(files[1]).filename(), "b.JPEG");
  EXPECT_EQ(std::filesystem::path(files[2]).filename(), "C.tiff") << "without regard to case";
  EXPECT_EQ(std::filesystem::path(files[5]).filename(), "f.Wmf");
  EXPECT_EQ(std::filesystem::path(files[6]).filename(), "g.krs") << "sealed files are stepped to";

  FolderStepper stepper;
  // No listing is handed over, yet the position comes out as 3 of 7, so the stepper lists the
  // file's folder by itself.
  stepper.SetCurrent(files[2]);
  EXPECT_EQ(stepper.PositionText(), "3 / 7");
  EXPECT_EQ(stepper.Target(FolderStep::kNext), files[3]);
}

TEST(FolderStepping, StepsStopAtTheEnds) {
  const Strings files = {"/p/a.png", "/p/b.png", "/p/c.png"};
  struct Case {
    const char* name;
    std::string current;
    // nullopt means there is nowhere to step; stepping does not wrap round at the ends.
    std::optional<std::string> next, previous, first, last;
    std::string position;
  };
  const Case cases[] = {
      {"middle", "/p/b.png", "/p/c.png", "/p/a.png", "/p/a.png", "/p/c.png", "2 / 3"},
      {"first", "/p/a.png", "/p/b.png", std::nullopt, "/p/a.png", "/p/c.png", "1 / 3"},
      {"last", "/p/c.png", std::nullopt, "/p/b.png", "/p/a.png", "/p/c.png", "3 / 3"},
      {"not in the listing: the ends", "/p/x.bmp", "/p/a.png", "/p/c.png", "/p/a.png", "/p/c.png",
       ""},
  };
  for (const Case& c : cases) {
    FolderStepper stepper;
    // The listing is used as given, so the paths need not exist. A current file missing from it
    // steps next to the first and previous to the last, and has no position text.
    stepper.SetListing(c.current, files);
    EXPECT_EQ(stepper.Target(FolderStep::kNext), c.next) << c.name;
    EXPECT_EQ(stepper.Target(FolderStep::kPrevious), c.previous) << c.name;
    EXPECT_EQ(stepper.Target(FolderStep::kFirst), c.first) << c.name;
    EXPECT_EQ(stepper.Target(FolderStep::kLast), c.last) << c.name;
    EXPECT_EQ(stepper.PositionText(), c.position) << c.name;
  }
  FolderStepper empty;
  EXPECT_EQ(empty.Target(FolderStep::kFirst), std::nullopt);
  EXPECT_EQ(empty.PositionText(), "");
  FolderStepper middle;
  middle.SetListing("/p/b.png", files);
  // The next file comes before the previous one.
  EXPECT_EQ(middle.Neighbours(), (Strings{"/p/c.png", "/p/a.png"}));
}

}  // namespace
