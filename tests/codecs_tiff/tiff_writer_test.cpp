// WriteTIFF24 and WriteTIFF8: the tags and rows libtiff finds in the files,
// progress and stops, and writes that fail.
#include "imagelib/codecs/tiff/tiff_writer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/codecs/tiff/tiff_reader.h"
#include "imagelib/core/library_state.h"
#include "tests/codecs_tiff/libtiff_peer.h"
#include "tests/support/jpeg_png_tiff_image.h"
#include "tests/support/test_paths.h"

namespace {

class TiffWriter : public ::testing::Test {
 protected:
  void SetUp() override { libtiffpeer::Silence(); }
  testpaths::ScratchDir dir_;
};

// All 256 entries get the same colour, so one expected triple checks the whole colour map.
std::vector<RGBQUAD> Palette(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  std::vector<RGBQUAD> p(256);
  for (auto& e : p) {
    e.rgbRed = red;
    e.rgbGreen = green;
    e.rgbBlue = blue;
    e.rgbReserved = 0;
  }
  return p;
}

TEST_F(TiffWriter, RgbFileHoldsItsTagsAndRows) {
  const int w = 45, h = 31;
  const auto rgb = jpttest::TestPicture(w, h);
  const std::string path = dir_.file("rgb.tif");
  // The writer returns 1 for success and 0 for failure; the reason is read separately through
  // GetLastImageError.
  ASSERT_EQ(WriteTIFF24(path.c_str(), rgb.data(), w, h), 1);
  EXPECT_EQ(GetLastImageError(), kErrNone);

  const auto t = libtiffpeer::Inspect(path);
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(t->width, static_cast<std::uint32_t>(w));
  EXPECT_EQ(t->length, static_cast<std::uint32_t>(h));
  EXPECT_EQ(t->orientation, ORIENTATION_TOPLEFT);
  EXPECT_EQ(t->resolutionUnit, RESUNIT_NONE);
  EXPECT_FLOAT_EQ(t->xResolution, 1.0f);
  EXPECT_FLOAT_EQ(t->yResolution, 1.0f);
  // The version is asked of the linked libtiff, so a library update does not break the test.
  EXPECT_EQ(t->software, std::string("Vistrex / Vistrel, using ") + TIFFGetVersion());
  EXPECT_EQ(t->compression, COMPRESSION_NONE);
  EXPECT_EQ(t->samples, 3);
  EXPECT_EQ(t->bits, 8);
  EXPECT_EQ(t->planar, PLANARCONFIG_CONTIG);
  EXPECT_EQ(t->photometric, PHOTOMETRIC_RGB);
  // Strips sized while the file still had one bit per pixel: 8 KiB over
  // ceil(45 / 8) bytes per row, more than the image has.
  EXPECT_EQ(t->rowsPerStrip, 8192u / 6);
  // 8192 / 6 is 1365 rows, far above the 31 here, so one strip holds them all.
  EXPECT_EQ(t->strips, 1u);
  ASSERT_TRUE(t->everyRowRead);
  for (int y = 0; y < h; ++y) {
    // Rows are packed at 45 * 3 = 135 bytes without padding, so row 2 starts at byte 270.
    const auto* row = &rgb[static_cast<std::size_t>(y) * w * 3];
    ASSERT_EQ(t->rows[y], std::vector<std::uint8_t>(row, row + w * 3)) << "row " << y;
  }

  // Our own reader gives the same picture back.
  const auto back = jpttest::Read(ReadTIFF, path);
  ASSERT_EQ(back.error, kErrNone);
  EXPECT_EQ(back.rgb, rgb);
}

TEST_F(TiffWriter, TheResolutionAskedForIsTheResolutionReadBack) {
  const int w = 16, h = 8;
  const auto rgb = jpttest::TestPicture(w, h);
  LibraryThreadState& state = ThreadState();
  struct Case {
    int unit, x, y;
  };
  // The first two cases use different x and y values, so swapping them would show.
  for (const Case c : {Case{RESUNIT_INCH, 300, 150}, Case{RESUNIT_CENTIMETER, 118, 47},
                       Case{RESUNIT_NONE, 1, 1}}) {
    SCOPED_TRACE(c.unit);
    // The writer takes no resolution argument; it picks these up from the thread's state, so they
    // must be set before the call.
    state.tiffWriteResUnit = c.unit;
    state.tiffWriteResX = c.x;
    state.tiffWriteResY = c.y;
    const std::string path = dir_.file("dense.tif");
    ASSERT_EQ(WriteTIFF24(path.c_str(), rgb.data(), w, h), 1);
    const auto t = libtiffpeer::Inspect(path);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->resolutionUnit, c.unit);
    EXPECT_FLOAT_EQ(t->xResolution, static_cast<float>(c.x));
    EXPECT_FLOAT_EQ(t->yResolution, static_cast<float>(c.y));
    // GetTIFFResolution takes no path and tells what a read left behind, so this read has to come
    // before it. The unit starts at -1, which no case uses, so an output left untouched would
    // fail.
    ASSERT_EQ(jpttest::Read(ReadTIFF, path).error, kErrNone);
    int x = 0, y = 0, unit = -1;
    ASSERT_EQ(GetTIFFResolution(&x, &y, &unit), 1);
    EXPECT_EQ(unit, c.unit);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  // The state outlives the test, and the tag test above expects a resolution of 1 by 1 without a
  // unit (RESUNIT_NONE is 1).
  state.tiffWriteResUnit = 1;
  state.tiffWriteResX = 1;
  state.tiffWriteResY = 1;
}

TEST_F(TiffWriter, PaletteFileHoldsTheScaledColourMap) {
  struct Case {
    const char* name;
    std::uint8_t r, g, b;
    std::uint16_t mr, mg, mb;
  };
  // TIFF colour maps are 16 bits deep. Multiplying by 257 takes 255 exactly to 65535, 128 to 32896
  // and 17 to 4369; a shift by 8 would stop at 65280.
  const Case cases[] = {
      {"all black", 0, 0, 0, 0, 0, 0},
      {"orange", 255, 128, 0, 65535, 32896, 0},
      {"c x 257", 1, 17, 254, 257, 4369, 65278},
  };
  std::vector<std::uint8_t> indices(9 * 4);
  // The highest value is 35 * 5 = 175, so no index wraps and all 36 differ.
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i * 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.file("p.tif");
    auto palette = Palette(c.r, c.g, c.b);
    ASSERT_EQ(WriteTIFF8(path.c_str(), indices.data(), 9, 4, palette.data()), 1);
    const auto t = libtiffpeer::Inspect(path);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->photometric, PHOTOMETRIC_PALETTE);
    EXPECT_EQ(t->samples, 1);
    EXPECT_EQ(t->bits, 8);
    ASSERT_EQ(t->red.size(), 256u);
    for (int i = 0; i < 256; ++i) {
      ASSERT_EQ(t->red[i], c.mr) << i;
      ASSERT_EQ(t->green[i], c.mg) << i;
      ASSERT_EQ(t->blue[i], c.mb) << i;
    }
    ASSERT_TRUE(t->everyRowRead);
    // Row 1 is bytes 9 to 17, values 45 to 85. With a width of 9, rows padded to four bytes would
    // start elsewhere.
    EXPECT_EQ(t->rows[1], std::vector<std::uint8_t>(indices.begin() + 9, indices.begin() + 18));
  }
}

TEST_F(TiffWriter, OneRowImageIsOneStripOfOneRow) {
  // The picture is a single row of 9000 bytes, so the whole buffer can be compared with row 0.
  const auto rgb = jpttest::TestPicture(3000, 1);
  const std::string path = dir_.file("row.tif");
  ASSERT_EQ(WriteTIFF24(path.c_str(), rgb.data(), 3000, 1), 1);
  const auto t = libtiffpeer::Inspect(path);
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(t->strips, 1u);
  ASSERT_EQ(t->rows.size(), 1u);
  EXPECT_EQ(t->rows[0], rgb);
}

TEST_F(TiffWriter, ProgressAfterEachRowAndStop) {
  const auto rgb = jpttest::TestPicture(2000, 12);  // several strips
  const std::string path = dir_.file("rows.tif");
  {
    // The block ends this recorder before the stopping one below is set up.
    jpttest::ScopedProgress progress;
    ASSERT_EQ(WriteTIFF24(path.c_str(), rgb.data(), 2000, 12), 1);
    ASSERT_EQ(progress.calls().size(), 12u);
    // The calls count rows from 0, (0, 12) to (11, 12), with the total unchanged.
    for (unsigned i = 0; i < 12; ++i) EXPECT_EQ(progress.calls()[i], std::make_pair(i, 12));
  }
  // The second call asks for the stop, and no further call may follow it.
  jpttest::ScopedProgress stop(2);
  EXPECT_EQ(WriteTIFF24(path.c_str(), rgb.data(), 2000, 12), 0);
  EXPECT_EQ(GetLastImageError(), kErrCancelled);
  EXPECT_EQ(stop.calls().size(), 2u);
  // A closed file that libtiff opens, its image cut short.
  const auto t = libtiffpeer::Inspect(path);
  ASSERT_TRUE(t.has_value());
  // The length tag still tells the full 12 rows, though not all of them can be read.
  EXPECT_EQ(t->length, 12u);
  EXPECT_FALSE(t->everyRowRead);
}

TEST_F(TiffWriter, ArgumentsAndFilesThatCannotBeCreated) {
  const auto rgb = jpttest::TestPicture(4, 4);
  const auto palette = Palette(1, 2, 3);
  const std::string path = dir_.file("x.tif");
  struct Case {
    const char* name;
    int result;
  };
  // The calls run while the table is built, each leaving its own last error, so the loop checks
  // only results; the error code is checked after the separate zero-height call.
  const Case cases[] = {
      {"no path", WriteTIFF24(nullptr, rgb.data(), 4, 4)},
      {"no pixels", WriteTIFF24(path.c_str(), nullptr, 4, 4)},
      {"zero width", WriteTIFF24(path.c_str(), rgb.data(), 0, 4)},
      {"negative height", WriteTIFF24(path.c_str(), rgb.data(), 4, -4)},
      {"no palette", WriteTIFF8(path.c_str(), rgb.data(), 4, 4, nullptr)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, 0) << c.name;
  EXPECT_EQ(WriteTIFF8(path.c_str(), rgb.data(), 4, 0, palette.data()), 0);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  EXPECT_FALSE(std::filesystem::exists(path)) << "nothing is written for refused arguments";

  // The arguments are good here but the parent folder does not exist, which must give the open
  // error, not the parameter one.
  EXPECT_EQ(WriteTIFF24(dir_.file("no/folder.tif").c_str(), rgb.data(), 4, 4), 0);
  EXPECT_EQ(GetLastImageError(), kErrOpenFile);
}

// A full disk, wherever the first refused byte falls: in a strip, in the
// directory written at the end, or only when the stream is flushed at the close.
TEST_F(TiffWriter, FailedWritesAreNeverSuccess) {
  const auto small = jpttest::TestPicture(4, 4);
  // 500 * 300 * 3 = 450000 bytes; the 8-bit write below uses the first 150000 as indices.
  const auto large = jpttest::TestPicture(500, 300);
  const auto palette = Palette(9, 9, 9);
  // /dev/full opens normally and refuses every write. The 48 pixel bytes stay buffered, so the
  // failure appears only when the file is closed.
  EXPECT_EQ(WriteTIFF24("/dev/full", small.data(), 4, 4), 0) << "all of it fits in the buffer";
  EXPECT_EQ(GetLastImageError(), kErrWriteFile);
  EXPECT_EQ(WriteTIFF24("/dev/full", large.data(), 500, 300), 0);
  EXPECT_EQ(GetLastImageError(), kErrWriteFile);
  EXPECT_EQ(WriteTIFF8("/dev/full", large.data(), 500, 300, palette.data()), 0);
  EXPECT_EQ(GetLastImageError(), kErrWriteFile);

  const std::string path = dir_.file("full.tif");
  ASSERT_EQ(WriteTIFF24(path.c_str(), large.data(), 500, 300), 1);
  const long long total = static_cast<long long>(jpttest::ReadFileBytes(path).size());
  // The budgets fail the write at the first byte, just after the 8-byte header, amid the pixels,
  // near the end and at the very last byte. `total` comes from the successful write above.
  for (long long budget : {0LL, 8LL, 100000LL, total - 200, total - 1}) {
    SCOPED_TRACE(budget);
    jpttest::ScopedWriteFault fault(budget);
    EXPECT_EQ(WriteTIFF24(path.c_str(), large.data(), 500, 300), 0);
    EXPECT_EQ(GetLastImageError(), kErrWriteFile);
  }
  // libtiff writes the directory offset in the header twice: 4 bytes more.
  jpttest::ScopedWriteFault roomEnough(total + 4);
  // The counterpart to the loop: with enough room the same call succeeds, so the failures came
  // from the budget alone.
  EXPECT_EQ(WriteTIFF24(path.c_str(), large.data(), 500, 300), 1);
}

}  // namespace
