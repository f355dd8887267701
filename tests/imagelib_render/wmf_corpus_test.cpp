// Every real metafile of the corpus renders, and looks like an independent
// renderer's picture of it.
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "imagelib/render/wmf_reader.h"
#include "tests/support/ppm.h"
#include "tests/support/test_paths.h"

namespace {

// How near one rendering is to its reference. The two shares run from 0 to 1, and withinShifted
// cannot be below within, because the unshifted position is one of the nine it tries.
struct Closeness {
  double within = 0;         // share of pixels with every channel within 48 levels
  double withinShifted = 0;  // the same, allowing the match one pixel away
  // Mean channel difference in levels, 0 to 255. It is printed for the reader of the log and no
  // check depends on it.
  double meanAbsolute = 0;
};

// The largest of the three channel differences, so one wrong channel is not averaged away: (10,
// 200, 30) against (20, 140, 30) gives 60, which is past the limit of 48.
int Worst(const std::uint8_t* a, const std::uint8_t* b) {
  int worst = 0;
  for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a[c]) - int(b[c])));
  return worst;
}

Closeness Compare(const QImage& ours, const ppm::Image& ref) {
  // The aspect ratio is ignored so that both pictures have exactly the reference's size and can
  // share one pair of loop bounds.
  const QImage scaled =
      ours.scaled(ref.width, ref.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
          .convertToFormat(QImage::Format_RGB888);
  auto refAt = [&ref](int x, int y) {
    // Reference rows follow each other without padding, so an index is enough; our rows go through
    // constScanLine because QImage may pad them.
    return ref.rgb.data() + (static_cast<std::size_t>(y) * ref.width + x) * 3;
  };
  std::size_t near = 0;
  std::size_t nearShifted = 0;
  double sum = 0;
  for (int y = 0; y < ref.height; ++y) {
    const std::uint8_t* a = scaled.constScanLine(y);
    for (int x = 0; x < ref.width; ++x) {
      const std::uint8_t* b = refAt(x, y);
      for (int c = 0; c < 3; ++c) sum += std::abs(int(a[3 * x + c]) - int(b[c]));
      if (Worst(a + 3 * x, b) <= 48) ++near;
      // 255 is the largest difference there can be, so any neighbour replaces or equals it.
      int best = 255;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          // At the border the neighbour is clamped into the picture: for x = 0 and dx = -1 column
          // 0 is compared again.
          const int rx = std::clamp(x + dx, 0, ref.width - 1);
          const int ry = std::clamp(y + dy, 0, ref.height - 1);
          best = std::min(best, Worst(a + 3 * x, refAt(rx, ry)));
        }
      }
      if (best <= 48) ++nearShifted;
    }
  }
  const double pixels = static_cast<double>(ref.width) * ref.height;
  // The sum holds three differences per pixel, hence the extra factor of 3.
  return {near / pixels, nearShifted / pixels, sum / (pixels * 3)};
}

// Share of pixels (one pixel of slack) that must match the reference; what
// remains is font substitution (DejaVu for the requested faces) and the
// reference renderer's own pen widths and placement.
constexpr double kFloor = 0.75;

// Files whose reference was made under rules other than ours.
struct KnownDifference {
  const char* file;
  bool refused;  // we give error 3; otherwise the floor is `floor`
  double floor;
  const char* why;
};
// Matched by the exact file name. A refused entry is not compared, so its floor of 0 has no
// effect.
constexpr KnownDifference kKnownDifferences[] = {
    {"pillow-drawing.wmf", true, 0,
     "its header counts the 22-byte placeable header in the metafile's size, so the file is 22 "
     "bytes shorter than it says; only 8 bytes are forgiven (error 3)"},
    {"libwmf-fjftest.wmf", false, 0.6,
     "its window (0, 0, 8268, 11693) fills the picture here; the reference fits the drawn shapes, "
     "so its figures are about 10% larger"},
};

TEST(WmfCorpus, EveryFileRendersCloseToTheReference) {
  KORRIN_REQUIRE_TESTDATA();
  // A folder for the rendered pictures, wanted when they are to be looked at. It must exist
  // already, as saving an image does not create it.
  const char* dump = std::getenv("KORRIN_RENDER_DUMP");
  for (const auto& path : ppm::CorpusFiles(testpaths::TestData() / "wmf")) {
    SCOPED_TRACE(path.filename().string());
    int width = 0;
    int height = 0;
    // 415 x 342 is the size for files that give none of their own; the background is white.
    ImageHandle image = ReadWMF(path.string().c_str(), &width, &height, 415, 342, 0xFFFFFF);
    const ImageError error = GetLastImageError();
    const auto known =
        std::find_if(std::begin(kKnownDifferences), std::end(kKnownDifferences),
                     [&](const KnownDifference& k) { return path.filename() == k.file; });
    const bool isKnown = known != std::end(kKnownDifferences);
    if (isKnown && known->refused) {
      EXPECT_EQ(image, nullptr) << known->why;
      EXPECT_EQ(error, kErrReadFile);
      std::printf("%-32s error %d (%s)\n", path.filename().string().c_str(), error, known->why);
      // Null is expected here, but EXPECT_EQ goes on after a failure, so an image that came back
      // after all is still freed.
      platform::BlockFree(image);
      continue;
    }
    // An ASSERT leaves the whole test, so the files after this one are not tried.
    ASSERT_NE(image, nullptr) << "error " << error;
    EXPECT_EQ(error, kErrNone);
    // Declared before the lock, so that on leaving the scope the block is unlocked first and freed
    // second.
    const platform::UniqueBlock owned(image);
    const platform::BlockLockGuard lock(image);
    // The QImage uses the block's memory without copying it and must not outlive the lock. The row
    // length is passed because QImage otherwise expects rows in multiples of 4 bytes: 415 pixels
    // take 1245 bytes, not 1248.
    const QImage ours(lock.as<std::uint8_t>(), width, height, width * 3, QImage::Format_RGB888);
    const auto ref = ppm::Read(path.string() + ".ref.ppm");
    ASSERT_TRUE(ref.has_value());
    const Closeness c = Compare(ours, *ref);
    std::printf("%-32s %4dx%-4d ref %4dx%-4d within48 %.3f shifted %.3f mean %.1f\n",
                path.filename().string().c_str(), width, height, ref->width, ref->height, c.within,
                c.withinShifted, c.meanAbsolute);
    // The shifted share decides, so a line drawn one pixel off still counts as a match.
    EXPECT_GE(c.withinShifted, isKnown ? known->floor : kFloor);
    if (dump != nullptr) {
      ours.save(QString::fromStdString(std::string(dump) + "/" + path.stem().string() + ".png"));
    }
  }
}

}  // namespace
