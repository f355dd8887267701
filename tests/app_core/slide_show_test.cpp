/*
 * Checks how a set of picture formats becomes a list of files for a slide show, and how such a
 * list is stepped through. The first test turns stored bits into search patterns; the fixture
 * tests write a small folder tree and scan it with the same kind of flags; the last one walks a
 * sequence built straight from strings. Each fixture test has its own scratch tree, so whole lists
 * can be compared.
 */
#include "app/core/files/slide_show.h"

#include <filesystem>
#include <fstream>
#include <utility>

#include <gtest/gtest.h>

#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

TEST(SlideShowPatternsTest, EnabledFormatsInScanOrder) {
  struct Case {
    const char* name;
    // In bits 10 to 13 a set bit switches a format off, while below them a set bit such as 0x002
    // switches one on. So 0x1800, with bits 11 and 12 set, drops the HEIC names and AVIF and keeps
    // WebP and JPEG XL.
    std::int32_t bits;
    Strings patterns;
  };
  const Case cases[] = {
      {"new record",
       FormatFlags{}.Pack(),
       {"*.jpg", "*.jpeg", "*.gif", "*.bmp", "*.png", "*.pcx", "*.tif", "*.wmf", "*.krn", "*.krs",
        "*.tga", "*.webp", "*.heic", "*.heif", "*.hif", "*.avif", "*.jxl"}},
      // Bits 10 to 13 hide the formats added later.
      {"JPG alone takes both its extensions", 0x3C02, {"*.jpg", "*.jpeg"}},
      {"KRN (sealed files too) and TGA", 0x3F00, {"*.krn", "*.krs", "*.tga"}},
      {"the spare bit scans nothing", 0x3C01, {}},
      {"nothing enabled", 0x3C00, {}},
      {"a setting stored before the later formats shows them",
       0x002,
       {"*.jpg", "*.jpeg", "*.webp", "*.heic", "*.heif", "*.hif", "*.avif", "*.jxl"}},
      {"WebP and JPEG XL", 0x1800, {"*.webp", "*.jxl"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SlideShowPatterns(FormatFlags::Unpack(c.bits)), c.patterns) << c.name;
  }
}

class SlideShowListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    top_ = (scratch_.path() / "pics").string();
    // Mixed case tells folded sorting from byte order, and notes.txt fits no pattern, so it must
    // never be listed.
    for (const char* file :
         {"pics/b.gif", "pics/a.JPG", "pics/C.png", "pics/y.jpeg", "pics/notes.txt",
          "pics/sub/a2.bmp", "pics/sub/deep/z.krn", "pics/Sub2/m.tif"}) {
      fs::create_directories((scratch_.path() / file).parent_path());
      std::ofstream(scratch_.path() / file) << "x";
    }
  }

  std::string P(const std::string& relative) const { return top_ + "/" + relative; }

  testpaths::ScratchDir scratch_;
  std::string top_;
};

TEST_F(SlideShowListTest, TypesAndFoldersSortTogetherByFullPath) {
  Strings files;
  ASSERT_TRUE(ListSlideShowImages(top_, FormatFlags{}, true, files));
  // '/' is below '2' in ASCII, so everything under sub comes before Sub2.
  EXPECT_EQ(files, (Strings{P("a.JPG"), P("b.gif"), P("C.png"), P("sub/a2.bmp"),
                            P("sub/deep/z.krn"), P("Sub2/m.tif"), P("y.jpeg")}));

  // The slash at the end of the folder must not be doubled in the paths returned.
  ASSERT_TRUE(ListSlideShowImages(top_ + "/", FormatFlags{}, false, files));
  EXPECT_EQ(files, (Strings{P("a.JPG"), P("b.gif"), P("C.png"), P("y.jpeg")}))
      << "without recurse only the folder itself, and the old list is replaced";
}

TEST_F(SlideShowListTest, OnlyEnabledFormatsAndEachPatternIsAnnounced) {
  std::vector<std::pair<std::string, size_t>> announced;
  Strings files;
  ASSERT_TRUE(ListSlideShowImages(
      top_, FormatFlags::Unpack(0x3C42), true, files,
      [&](std::string_view extension, size_t found) { announced.emplace_back(extension, found); }));
  EXPECT_EQ(files, (Strings{P("a.JPG"), P("b.gif"), P("y.jpeg")}));
  // The callback runs before its pattern is scanned and gets the total so far: a.JPG makes it 1 at
  // jpeg, y.jpeg makes it 2 at gif.
  EXPECT_EQ(announced,
            (std::vector<std::pair<std::string, size_t>>{{"jpg", 0}, {"jpeg", 1}, {"gif", 2}}));

  ASSERT_TRUE(ListSlideShowImages(top_, FormatFlags::Unpack(0x3C00), true, files));
  EXPECT_TRUE(files.empty());
}

TEST(SlideShowSequenceTest, CyclesAndRestartsAtTheFirstEntry) {
  SlideShowSequence sequence;
  EXPECT_EQ(sequence.TakeNext(), "") << "an empty list gives the empty path";

  sequence.Restart({"a", "b"});
  Strings shown;
  for (int i = 0; i < 5; ++i) shown.push_back(sequence.TakeNext());
  EXPECT_EQ(shown, (Strings{"a", "b", "a", "b", "a"}));
  // Five takes from two entries leave 5 mod 2 = 1, the entry due next.
  EXPECT_EQ(sequence.Index(), 1u);

  sequence.Restart({"c", "d", "e"});
  EXPECT_EQ(sequence.TakeNext(), "c");
  sequence.Restart({"f"});
  EXPECT_EQ(sequence.TakeNext(), "f") << "a shorter list after a longer one starts over";
  EXPECT_EQ(sequence.TakeNext(), "f");
}

}  // namespace
