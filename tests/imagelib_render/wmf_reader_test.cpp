// Reading metafiles into images: render sizes, the load checks and their
// codes, the background, the stages of progress, and failures at each step
// leaving nothing behind (the fixture counts).
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/core/library_state.h"
#include "imagelib/render/wmf_reader.h"
#include "platform/graphics/drawing_tools.h"
#include "platform/graphics/metafile_records.h"
#include "tests/support/ppm.h"
#include "tests/support/render_graphics_fixture.h"
#include "tests/support/render_pixels.h"
#include "tests/support/render_wmf_builder.h"
#include "tests/support/test_paths.h"

namespace {

namespace wmf = platform::wmf;
using platform::GraphicsCall;
using wmfbuild::Metafile;

// A COLORREF holds red in its lowest byte, so the red byte of this colour is 0xEE (238). It
// differs from the 255 of kRed, and one byte is enough to tell the two apart.
constexpr COLORREF kPaper = 0x00C0FFEE & 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;

// A picture whose window is 100 x 100 with its left half red.
std::vector<std::uint8_t> LeftHalfRed() {
  // Record parameters are 16-bit words, with coordinates in the metafile order: y before x, and
  // bottom, right, top, left for the rectangle. Created objects take the lowest free slot, so the
  // brush is object 0 and the pen object 1, and reordering the two creations would swap the
  // indices selected. The null pen keeps an outline from adding a third colour or widening the red
  // half, which the pixel counts below rely on.
  Metafile m;
  m.Record(wmf::kSetWindowExt, {100, 100});
  m.Record(wmf::kCreateBrushIndirect, {0, kRed, 0, 0});
  m.Record(wmf::kSelectObject, {0});
  m.Record(wmf::kCreatePenIndirect, {platform::kPenNull, 0, 0, 0, 0});
  m.Record(wmf::kSelectObject, {1});
  m.Record(wmf::kRectangle, {100, 50, 0, 0});
  return m.Bytes();
}

// Each test writes a metafile to the scratch folder, reads it through ReadWMF and checks the
// copied result. The base class must be set up first and torn down last, as both overrides do.
class WmfReaderTest : public GraphicsTest {
 protected:
  // A 96 dpi true-colour display is the default here. Tests that need another resolution or a
  // palette replace it themselves.
  void SetUp() override {
    GraphicsTest::SetUp();
    platform::SetDisplayForTesting({96, 96, 32, platform::kTrueColourRasterCaps});
  }
  // The callback is global to the library, so it is removed here even when a failed assertion
  // leaves a test early. Otherwise the next test would still report to Record.
  void TearDown() override {
    SetImageProgressCallback(nullptr);
    GraphicsTest::TearDown();
  }
  // Every call writes the same file name, so a later picture replaces the earlier one and a path
  // returned before then names the new contents.
  std::string Write(const std::vector<std::uint8_t>& bytes) {
    const std::string path = scratch_.file("picture.wmf");
    wmfbuild::WriteFile(path, bytes);
    return path;
  }
  // The starting values are ones a read should not leave behind: a width or height still at -1
  // shows that ReadWMF did not set it.
  struct Result {
    ImageError error = static_cast<ImageError>(-1);
    int width = -1;
    int height = -1;
    std::vector<std::uint8_t> rgb;
  };
  Result Read(const std::vector<std::uint8_t>& bytes, int defaultWidth = 415,
              int defaultHeight = 342) {
    return ReadPath(Write(bytes), defaultWidth, defaultHeight);
  }
  // Reads the file and copies the pixels out, so that the image block is gone before the caller
  // looks at the result. The error is fetched right after the read, before any other library call.
  // On failure the handle is null and rgb stays empty, which the tests use as the sign that no
  // image came back.
  Result ReadPath(const std::string& path, int defaultWidth = 415, int defaultHeight = 342) {
    Result r;
    ImageHandle image =
        ReadWMF(path.c_str(), &r.width, &r.height, defaultWidth, defaultHeight, kPaper);
    r.error = GetLastImageError();
    if (image != nullptr) {
      // The owner is declared before the lock, so the lock is released first and the block freed
      // after it. The rows are copied as width x 3 bytes each, with no padding between them.
      const platform::UniqueBlock owned(image);
      const platform::BlockLockGuard lock(image);
      r.rgb.assign(lock.as<std::uint8_t>(),
                   lock.as<std::uint8_t>() + static_cast<std::size_t>(r.width) * r.height * 3);
    }
    return r;
  }

  testpaths::ScratchDir scratch_;
};

// One placeable header, the display resolution and the outcome expected. When placeable is false
// the box and the units are ignored, and cases that fail expect a size of 0 x 0.
struct SizeCase {
  const char* name;
  bool placeable;
  int left, top, right, bottom;
  unsigned unitsPerInch;
  int dpi;
  int width, height;
  ImageError error;
};

// The size in pixels is the box's extent x dpi / units per inch, cut down to a whole number: 1000
// x 96 / 1440 = 66.7 gives 66, while 10 x 96 / 1440 = 0.67 gives 0 and is an error. A box empty in
// both directions falls back to the default size, but one empty in width alone is refused. The
// last case asks for 32767 x 96 = 3145632 pixels a side.
TEST_F(WmfReaderTest, RenderSize) {
  const SizeCase cases[] = {
      {"an inch by half an inch at 96 dpi", true, 0, 0, 1440, 720, 1440, 96, 96, 48, kErrNone},
      {"the same at 120 dpi", true, 0, 0, 1440, 720, 1440, 120, 120, 60, kErrNone},
      {"a box given right to left", true, 1440, 720, 0, 0, 1440, 96, 96, 48, kErrNone},
      {"no placeable header: the default size", false, 0, 0, 0, 0, 0, 96, 415, 342, kErrNone},
      {"no units per inch: the default size", true, 0, 0, 1440, 720, 0, 96, 415, 342, kErrNone},
      {"an empty box: the default size", true, 5, 5, 5, 5, 1440, 96, 415, 342, kErrNone},
      {"zero width but some height", true, 0, 0, 0, 720, 1440, 96, 0, 0, kErrMetafileSize},
      {"truncating division", true, 0, 0, 1000, 1000, 1440, 96, 66, 66, kErrNone},
      {"a height that truncates to 0", true, 0, 0, 1000, 10, 1440, 96, 0, 0, kErrMetafileSize},
      {"millions of pixels a side: past the pixel limit", true, 0, 0, 32767, 32767, 1, 96, 0, 0,
       kErrTooManyPixels},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The resolution belongs to the display and not to the file, so it has to be set before each
    // read.
    platform::SetDisplayForTesting({c.dpi, c.dpi, 32, platform::kTrueColourRasterCaps});
    const std::vector<std::uint8_t> body = LeftHalfRed();
    const Result r = Read(
        c.placeable ? wmfbuild::Placeable(c.left, c.top, c.right, c.bottom, c.unitsPerInch, body)
                    : body);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
    EXPECT_EQ(r.rgb.empty(), c.error != kErrNone);
  }
}

TEST_F(WmfReaderTest, WithoutPlaceableHeaderThePictureStretchesOverTheDefaultSize) {
  // Column 207 has its centre exactly on the edge at 207.5, so either colour is accepted there:
  // the expected count is 207 full columns, plus one more column of 342 pixels if the first row
  // shows 255 in the red byte of column 207.
  const Result r = Read(LeftHalfRed(), 415, 342);
  ASSERT_EQ(r.error, kErrNone);
  // 50 of 100 units: columns 0 to 206 of 415 (207.5, rounded to pixel centres).
  EXPECT_EQ(renderpixels::CountRgb(r.rgb.data(), r.width, r.height, kRed),
            static_cast<std::size_t>(207 * 342) + 342 * (r.rgb[207 * 3] == 255 ? 1 : 0));
  // Red and background together must make up all 415 x 342 pixels, so a blended shade along the
  // edge would fail here.
  EXPECT_EQ(renderpixels::CountRgb(r.rgb.data(), r.width, r.height, kPaper) +
                renderpixels::CountRgb(r.rgb.data(), r.width, r.height, kRed),
            static_cast<std::size_t>(415 * 342))
      << "what the picture leaves is the background colour";
}

TEST_F(WmfReaderTest, PaletteDisplayRendersInItsReservedColours) {
  platform::SetDisplayForTesting(PaletteDisplay());
  // Without a placeable header the default size applies: 40 x 20, whose left half is 20 x 20 red
  // pixels.
  const Result r = Read(LeftHalfRed(), 40, 20);
  ASSERT_EQ(r.error, kErrNone);
  // Red is one of the reserved colours; the background is not, so it becomes
  // the closest of them.
  EXPECT_EQ(renderpixels::CountRgb(r.rgb.data(), r.width, r.height, kRed), 20u * 20u);
  EXPECT_EQ(renderpixels::CountRgb(r.rgb.data(), r.width, r.height, kPaper), 0u);
}

// The cases change one valid file. Its header is 18 bytes: the type at offset 0, the header's size
// in words at 2 and the file's size in words at 6 to 9, so setting byte 9 changes the top byte of
// that size. The first record starts at offset 18. Among the shortened files only the one lacking
// exactly 8 bytes is accepted; 6 and 10 are both refused.
TEST_F(WmfReaderTest, LoadChecks) {
  const std::vector<std::uint8_t> good = LeftHalfRed();
  auto cut = [](const std::vector<std::uint8_t>& v, std::ptrdiff_t n) {
    return std::vector<std::uint8_t>(v.begin(), v.end() - n);
  };
  // Takes the vector by value, so each case alters a copy and the good file stays intact for the
  // next one.
  auto with = [](std::vector<std::uint8_t> v, std::size_t at, std::uint8_t value) {
    v[at] = value;
    return v;
  };
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    ImageError error;
  };
  const Case cases[] = {
      {"8 bytes shorter than the header says", cut(good, 8), kErrNone},
      {"6 bytes shorter", cut(good, 6), kErrReadFile},
      {"10 bytes shorter", cut(good, 10), kErrReadFile},
      {"longer than the header says",
       [&] {
         auto v = good;
         v.resize(v.size() + 40, 0);
         return v;
       }(),
       kErrNone},
      {"fewer than 4 bytes", {1, 0, 9}, kErrReadFile},
      {"a placeable header cut short", {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0}, kErrReadFile},
      {"a metafile header cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 17),
       kErrReadFile},
      {"type 3", with(good, 0, 3), kErrReadFile},
      {"a size far beyond the file", with(good, 9, 0x40), kErrReadFile},
      // The records do not make a metafile: no image, and an error, not 0.
      {"a header of 8 words", with(good, 2, 8), kErrReadFile},
      {"a first record of size 0", with(good, 18, 0), kErrReadFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = Read(c.bytes);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.rgb.empty(), c.error != kErrNone);
    if (c.error != kErrNone) {
      EXPECT_EQ(r.width, 0);
      EXPECT_EQ(r.height, 0);
    }
  }
  // A file that cannot be opened has its own code, apart from the one for bad contents.
  EXPECT_EQ(ReadPath(scratch_.file("missing.wmf")).error, kErrOpenFile);
  // Starting from 7 shows that the sizes are cleared even when the path is null and nothing is
  // read.
  int w = 7, h = 7;
  EXPECT_EQ(ReadWMF(nullptr, &w, &h, 10, 10, 0), nullptr);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

// The callback is a plain function without a context argument, so what it records and where it
// stops are kept in globals. The tests reset them before use.
std::vector<std::pair<unsigned, int>> g_steps;
int g_stopAt = -1;
// Stops by the stage number reported, not by how many calls were made; -1 matches no stage, so the
// read runs to its end. Returning 0 cancels.
int Record(unsigned current, int total) {
  g_steps.emplace_back(current, total);
  return static_cast<int>(current) == g_stopAt ? 0 : 1;
}

// A full read reports stages 0 to 3 of 4 and makes no closing call with 4. Cancelling at any of
// them, even the last, must give no image and a width of 0.
TEST_F(WmfReaderTest, ProgressStagesAndCancelAtEach) {
  SetImageProgressCallback(Record);
  g_steps.clear();
  g_stopAt = -1;
  ASSERT_EQ(Read(LeftHalfRed()).error, kErrNone);
  EXPECT_EQ(g_steps, (std::vector<std::pair<unsigned, int>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}}));
  for (int stage = 0; stage < 4; ++stage) {
    SCOPED_TRACE(stage);
    g_stopAt = stage;
    const Result r = Read(LeftHalfRed());
    EXPECT_EQ(r.error, kErrCancelled);
    EXPECT_TRUE(r.rgb.empty());
    EXPECT_EQ(r.width, 0);
  }
}

// Each case makes one graphics call fail and expects the code for that step. The file is written
// beforehand, so only the read runs with the fault set, and the fault is cleared before the next
// case.
TEST_F(WmfReaderTest, FailuresAtEachStep) {
  const std::string path = Write(LeftHalfRed());
  struct Case {
    const char* name;
    GraphicsCall fault;
    ImageError error;
  };
  const Case cases[] = {
      {"screen", GraphicsCall::kScreenContext, kErrDeviceContext},
      {"memory context", GraphicsCall::kMemoryContext, kErrDeviceContext},
      {"bitmap", GraphicsCall::kCreateBitmap, kErrCompatibleBitmap},
      {"selecting the bitmap", GraphicsCall::kSelectBitmap, kErrCompatibleBitmap},
      {"brush", GraphicsCall::kCreateBrush, kErrDeviceContext},
      {"reading the bitmap back", GraphicsCall::kReadBitmapBits, kErrDeviceBits},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::FailGraphicsCallForTesting(c.fault);
    const Result r = ReadPath(path);
    EXPECT_EQ(r.error, c.error);
    EXPECT_TRUE(r.rgb.empty());
    platform::ClearGraphicsFaultsForTesting();
  }
  // The count starts at this call, so 1 fails the first block the read allocates; 0 switches the
  // failure off again.
  platform::FailNthBlockAllocationForTesting(1);
  EXPECT_EQ(ReadPath(path).error, kErrNoMemory) << "the metafile's own block";
  platform::FailNthBlockAllocationForTesting(0);
}

// A picture drawn by bands of rows (as a large one is) is the same picture
// drawn whole, but for a few pixels at the bands' edges: shapes over band
// edges, and the corpus's metafiles with their text, clipping and bitmaps.
TEST_F(WmfReaderTest, BandsGiveThePixelsOfTheWholePicture) {
  // The ellipse spans most of the height and the line runs from bottom left to top right, so both
  // cross the band edges. The box gives 96 x 66 pixels: bands of 8 rows end in one of 2 rows, and
  // bands of 64 also leave 2.
  Metafile m;
  m.Record(wmf::kSetWindowExt, {100, 100});
  m.Record(wmf::kCreateBrushIndirect, {0, kRed, 0, 0});
  m.Record(wmf::kSelectObject, {0});
  m.Record(wmf::kEllipse, {90, 80, 10, 5});
  m.Record(wmf::kMoveTo, {97, 3});
  m.Record(wmf::kLineTo, {2, 95});
  std::vector<std::string> paths = {Write(wmfbuild::Placeable(0, 0, 1440, 1000, 1440, m.Bytes()))};
  for (const auto& path : ppm::CorpusFiles(testpaths::TestData() / "wmf")) {
    paths.push_back(path.string());
  }
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // Only corpus files may be skipped. The picture built above comes first in the list and has to
    // read without error.
    const Result whole = ReadPath(path);
    // One corpus file is damaged: it has no picture to compare.
    if (path != paths.front() && whole.error != kErrNone) continue;
    ASSERT_EQ(whole.error, kErrNone);
    for (int rows : {8, 64}) {
      SetMetafileBandRowsForTesting(rows);
      const Result banded = ReadPath(path);
      // Goes back to the normal band height before the assertion, which would otherwise leave the
      // test with the setting still in force.
      SetMetafileBandRowsForTesting(0);
      ASSERT_EQ(banded.error, kErrNone) << rows;
      EXPECT_EQ(banded.width, whole.width);
      EXPECT_EQ(banded.height, whole.height);
      // Qt's rasterizer starts a line or an edge cut by the band's edge from
      // the cut, so a pixel here and there may fall the other way; a band
      // out of place or missing would differ everywhere.
      std::size_t differing = 0;
      for (std::size_t i = 0; i < whole.rgb.size(); i += 3) {
        differing +=
            std::equal(whole.rgb.begin() + i, whole.rgb.begin() + i + 3, banded.rgb.begin() + i)
                ? 0
                : 1;
      }
      // At most one pixel in a thousand may differ: for the 96 x 66 picture, 6336 pixels, that
      // allows 6.
      EXPECT_LE(differing * 1000, whole.rgb.size() / 3) << "bands of " << rows << " rows";
    }
  }
}

// Only the ratio of cx to cy matters, as content is scaled up or down to fit. In the first case 50
// x 50 content fills the height of 100, becomes 100 wide and leaves (200 - 100) / 2 = 50 on each
// side. In the last, the one spare column halves to 0, so the content stays at the left edge.
TEST(WmfGeometryTest, FittingKeepsTheAspectAndCentres) {
  struct Case {
    FitRect rect;
    int cx, cy;
    FitRect fitted;
  };
  const Case cases[] = {
      {{0, 0, 200, 100}, 50, 50, {50, 0, 150, 100}},     // relatively wider
      {{0, 0, 100, 200}, 50, 50, {0, 50, 100, 150}},     // relatively taller
      {{10, 10, 110, 60}, 200, 100, {10, 10, 110, 60}},  // same aspect
      {{0, 0, 101, 50}, 100, 50, {0, 0, 100, 50}},       // truncating division
  };
  for (const Case& c : cases) {
    const FitRect r = FitContent(c.rect, c.cx, c.cy);
    EXPECT_EQ(r.left, c.fitted.left);
    EXPECT_EQ(r.top, c.fitted.top);
    EXPECT_EQ(r.right, c.fitted.right);
    EXPECT_EQ(r.bottom, c.fitted.bottom);
  }
  // Top lies above bottom in value and the box spans zero, so the extents must come out as 200 and
  // 100 whatever the signs. The two resolutions differ to show that each axis uses its own.
  PlaceableHeader h;
  h.left = -100;
  h.right = 100;
  h.top = 50;
  h.bottom = -50;
  h.unitsPerInch = 1000;
  const PixelSize s = NaturalSize(h, 96, 72);
  EXPECT_EQ(s.width, 19u);  // 96 x 200 / 1000 = 19.2
  EXPECT_EQ(s.height, 7u);  // 72 x 100 / 1000 = 7.2
}

}  // namespace
