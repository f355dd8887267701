// The orders of a folder's pictures: names as people read numbers, dates,
// sizes.
#include "app/core/files/file_order.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "tests/support/test_paths.h"

namespace {

// Each row holds the sign expected for a against b. Equal values with different leading zeros
// still differ ("img007" after "img7"), but the zeros only settle a tie: "2024-1-5" comes after
// "2024-01-04" because 5 > 4. The last row's numbers do not fit in 64 bits.
TEST(FileOrderTest, NamesCompareTheirNumbersAsNumbers) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"img2.png", "img10.png", -1},
      {"img10.png", "img9.png", 1},
      {"IMG2.png", "img3.png", -1},
      {"a.png", "a.png", 0},
      {"img007.png", "img7.png", 1},
      {"img07.png", "img8.png", -1},
      {"x1y2", "x1y10", -1},
      {"photo.png", "photo1.png", -1},
      {"2024-1-5", "2024-01-04", 1},
      {"a", "b", -1},
      {"99999999999999999999a", "100000000000000000000a", -1},
  };
  for (const Case& c : cases) {
    const int got = CompareNatural(c.a, c.b);
    // Folds any int to -1, 0 or 1, so only the sign of the result counts.
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
    // The swapped call must give the opposite sign, or a sort using the comparison would have no
    // consistent order.
    const int back = CompareNatural(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
  }
}

TEST(FileOrderTest, FilesSortByNameDateOrSizeWithNamesBreakingTies) {
  testpaths::ScratchDir dir;
  const auto write = [&](const char* name, std::size_t bytes, int age) {
    const std::string path = dir.file(name);
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
    // Set explicitly, since files written in a row would otherwise have almost the same time.
    std::filesystem::last_write_time(
        path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(age));
    return path;
  };
  const std::string img10 = write("img10.png", 30, 3);
  const std::string img2 = write("img2.png", 10, 1);
  const std::string img1 = write("img1.png", 30, 2);
  std::vector<std::string> files{img10, img2, img1};
  SortFiles(files, FileOrder::kName);
  EXPECT_EQ(files, (std::vector<std::string>{img1, img2, img10}));
  SortFiles(files, FileOrder::kDate);
  EXPECT_EQ(files, (std::vector<std::string>{img10, img1, img2})) << "oldest first";
  // The list still has img10 before img1 from the date sort, so these two 30-byte files change
  // places only if the name breaks the tie.
  SortFiles(files, FileOrder::kSize);
  EXPECT_EQ(files, (std::vector<std::string>{img2, img1, img10})) << "equal sizes by name";
}

}  // namespace
