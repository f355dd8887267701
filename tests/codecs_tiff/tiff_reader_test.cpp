// ReadTIFF and GetTIFFResolution on crafted files: row order, the returned
// block, resolution and its defaults, progress, and the failures.
#include "imagelib/codecs/tiff/tiff_reader.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/memory_block.h"
#include "tests/codecs_tiff/libtiff_peer.h"
#include "tests/support/jpeg_png_tiff_image.h"
#include "tests/support/test_paths.h"
#include "tests/support/upright_reference.h"

namespace {

using jpttest::Rgb;

jpttest::Decoded ReadTiff(const std::string& path) { return jpttest::Read(ReadTIFF, path); }

class TiffReader : public ::testing::Test {
 protected:
  void SetUp() override { libtiffpeer::Silence(); }
  std::string Write(const libtiffpeer::EncodeOptions& o, const std::string& name = "in.tif") {
    const std::string path = dir_.file(name);
    EXPECT_TRUE(libtiffpeer::Encode(path, o));
    return path;
  }
  testpaths::ScratchDir dir_;
};

// Each stored row a colour of its own: row y is (y, 100 + y, 200 - y).
libtiffpeer::EncodeOptions Rows(int width, int height, int orientation) {
  libtiffpeer::EncodeOptions o;
  o.width = width;
  o.height = height;
  o.orientation = orientation;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      o.rows.insert(o.rows.end(), {static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(100 + y),
                                   static_cast<std::uint8_t>(200 - y)});
    }
  }
  return o;
}

TEST_F(TiffReader, TopRowOfThePictureComesFirst) {
  // libtiff delivers its raster bottom row first; the image comes out top first
  // whichever way the file stores its rows.
  const int w = 5, h = 7;
  const auto topDown = ReadTiff(Write(Rows(w, h, ORIENTATION_TOPLEFT), "top.tif"));
  ASSERT_EQ(topDown.error, kErrNone);
  ASSERT_EQ(topDown.width, w);
  ASSERT_EQ(topDown.height, h);
  for (int y = 0; y < h; ++y) EXPECT_EQ(topDown.At(2, y), (Rgb{y, 100 + y, 200 - y})) << y;

  const auto bottomUp = ReadTiff(Write(Rows(w, h, ORIENTATION_BOTLEFT), "bottom.tif"));
  ASSERT_EQ(bottomUp.error, kErrNone);
  for (int y = 0; y < h; ++y) {
    const int stored = h - 1 - y;
    EXPECT_EQ(bottomUp.At(4, y), (Rgb{stored, 100 + stored, 200 - stored})) << y;
  }
}

TEST_F(TiffReader, BlockKeepsTheRasterSize) {
  const auto d = ReadTiff(Write(Rows(6, 3, ORIENTATION_TOPLEFT)));
  ASSERT_TRUE(d.gotImage);
  EXPECT_EQ(d.blockSize, 6u * 3 * 4) << "width x height x 4; the image is its first x 3";
}

// The picture is packed as libtiff renders each strip: the quarter of the
// block past it is never written (so it never takes memory), whatever the
// orientation.
TEST_F(TiffReader, BlockPastThePictureIsNeverWritten) {
  for (int orientation : {ORIENTATION_TOPLEFT, ORIENTATION_BOTLEFT, ORIENTATION_LEFTTOP}) {
    SCOPED_TRACE(orientation);
    const std::string path = Write(Rows(7, 5, orientation));
    int width = 0, height = 0;
    ImageHandle handle = ReadTIFF(path.c_str(), &width, &height);
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(platform::BlockSize(handle), 7u * 5 * 4);
    const auto* p = static_cast<const std::uint8_t*>(platform::BlockLock(handle));
    const std::vector<std::uint8_t> tail(p + 7 * 5 * 3, p + 7 * 5 * 4);
    platform::BlockUnlock(handle);
    platform::BlockFree(handle);
    EXPECT_EQ(tail, std::vector<std::uint8_t>(7 * 5, 0));
  }
}

// A picture large enough that the file's mapped pages are let go of several
// times on the way: every row still comes out as stored.
TEST_F(TiffReader, RowsAfterTheFilesPagesWereLetGoOf) {
  const int w = 1500, h = 9000;
  const auto d = ReadTiff(Write(Rows(w, h, ORIENTATION_TOPLEFT), "large.tif"));
  ASSERT_EQ(d.error, kErrNone);
  ASSERT_EQ(d.height, h);
  for (int y = 0; y < h; y += 7) {
    const int v = y % 256;
    ASSERT_EQ(d.At(y % w, y), (Rgb{v, (100 + y) % 256, (200 - y) & 0xFF})) << y;
  }
}

TEST_F(TiffReader, ResolutionOfTheLastReadAndItsDefaults) {
  auto o = Rows(2, 2, ORIENTATION_TOPLEFT);
  o.resolutionUnit = RESUNIT_CENTIMETER;
  o.xResolution = 118.11f;
  o.yResolution = 59.9f;
  const std::string withTags = Write(o, "res.tif");
  const std::string without = Write(Rows(2, 2, ORIENTATION_TOPLEFT), "nores.tif");

  int x = 0, y = 0, unit = 0;
  ASSERT_TRUE(ReadTiff(withTags).gotImage);
  ASSERT_EQ(GetTIFFResolution(&x, &y, &unit), 1);
  EXPECT_EQ(x, 118);
  EXPECT_EQ(y, 59) << "truncated, not rounded";
  EXPECT_EQ(unit, RESUNIT_CENTIMETER);

  // No stale resolution from the earlier file.
  ASSERT_TRUE(ReadTiff(without).gotImage);
  GetTIFFResolution(&x, &y, &unit);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(unit, 1);

  EXPECT_EQ(GetTIFFResolution(nullptr, &y, &unit), 0);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
}

// Files written by another encoder with each of the 8 Orientation tags:
// all read as the same upright picture.
TEST_F(TiffReader, EveryOrientationReadsUpright) {
  for (int orientation = 1; orientation <= 8; ++orientation) {
    const auto d = jpttest::Read(ReadTIFF, uprightref::OrientedFixture(orientation, ".tif"));
    ASSERT_TRUE(d.gotImage) << orientation << ": error " << d.error;
    uprightref::ExpectUprightPicture(d.rgb, d.width, d.height, 0,
                                     "orientation " + std::to_string(orientation));
  }
}

// Tiles of a turned or mirrored file, some cut by the picture's edge, each
// go to their upright place: stored pixel (x, y) shows where the
// orientation puts it.
TEST_F(TiffReader, TilesOfEveryOrientationGoUpright) {
  constexpr int kW = 37;
  constexpr int kH = 21;
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(orientation);
    const std::string path = dir_.file("tiled.tif");
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kW);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kH);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, orientation);
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, 16);
    std::vector<std::uint8_t> tile(16 * 16 * 3);
    for (int ty = 0; ty < kH; ty += 16) {
      for (int tx = 0; tx < kW; tx += 16) {
        for (int y = 0; y < 16; ++y) {
          for (int x = 0; x < 16; ++x) {
            std::uint8_t* p = tile.data() + (y * 16 + x) * 3;
            p[0] = static_cast<std::uint8_t>((tx + x) * 5);
            p[1] = static_cast<std::uint8_t>((ty + y) * 7);
            p[2] = 100;
          }
        }
        ASSERT_GE(TIFFWriteTile(tif, tile.data(), tx, ty, 0, 0), 0);
      }
    }
    TIFFClose(tif);

    const auto d = ReadTiff(path);
    ASSERT_TRUE(d.gotImage) << d.error;
    const bool swap = orientation >= 5;
    ASSERT_EQ(d.width, swap ? kH : kW);
    ASSERT_EQ(d.height, swap ? kW : kH);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        int ux = x, uy = y;
        switch (orientation) {
          case 2: ux = kW - 1 - x; break;
          case 3: ux = kW - 1 - x, uy = kH - 1 - y; break;
          case 4: uy = kH - 1 - y; break;
          case 5: ux = y, uy = x; break;
          case 6: ux = kH - 1 - y, uy = x; break;
          case 7: ux = kH - 1 - y, uy = kW - 1 - x; break;
          case 8: ux = y, uy = kW - 1 - x; break;
          default: break;
        }
        ASSERT_EQ(d.At(ux, uy), (Rgb{(x * 5) & 0xFF, (y * 7) & 0xFF, 100}))
            << "stored " << x << "," << y;
      }
    }
  }
}

TEST_F(TiffReader, ProgressAfterEachRowAndStop) {
  const std::string path = Write(Rows(4, 9, ORIENTATION_TOPLEFT));
  {
    jpttest::ScopedProgress progress;
    ASSERT_TRUE(ReadTiff(path).gotImage);
    ASSERT_EQ(progress.calls().size(), 9u) << "the inner flip reports nothing";
    for (unsigned i = 0; i < 9; ++i) EXPECT_EQ(progress.calls()[i], std::make_pair(i, 9));
  }
  const long blocks = platform::LiveBlockCountForTesting();
  for (int stopAt : {1, 9}) {
    jpttest::ScopedProgress progress(stopAt);
    const auto d = ReadTiff(path);
    EXPECT_EQ(d.error, kErrCancelled);
    EXPECT_FALSE(d.gotImage);
    EXPECT_EQ(d.width, 0);
  }
  EXPECT_EQ(platform::LiveBlockCountForTesting(), blocks);
}

TEST_F(TiffReader, Failures) {
  const std::string good = Write(Rows(8, 8, ORIENTATION_TOPLEFT));
  const auto bytes = jpttest::ReadFileBytes(good);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"not a TIFF", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
      {"header only", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8)},
      {"directory out of the file", {'I', 'I', 42, 0, 0xFF, 0xFF, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.file("bad.tif");
    jpttest::WriteFileBytes(path, c.bytes);
    const auto d = ReadTiff(path);
    EXPECT_EQ(d.error, kErrInvalidTiff);
    EXPECT_FALSE(d.gotImage);
    EXPECT_EQ(d.width, 0);
  }
  // A few hundred bytes whose strips would need a buffer of gigabytes.
  const auto hostile =
      ReadTiff((testpaths::Fixtures() / "fuzz/tiff/strip-buffer-of-gigabytes.tif").string());
  EXPECT_EQ(hostile.error, kErrInvalidTiff);
  EXPECT_FALSE(hostile.gotImage);

  EXPECT_EQ(ReadTiff(dir_.file("missing.tif")).error, kErrOpenFile);
  // A FIFO put at the name after it was looked at is not waited on.
  ASSERT_EQ(::mkfifo(dir_.file("fifo.tif").c_str(), 0600), 0);
  EXPECT_EQ(ReadTiff(dir_.file("fifo.tif")).error, kErrOpenFile);
  int w = 0, h = 0;
  EXPECT_EQ(ReadTIFF(nullptr, &w, &h), nullptr);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  EXPECT_EQ(ReadTIFF(good.c_str(), &w, nullptr), nullptr);
  EXPECT_EQ(GetLastImageError(), kErrParameter);

  const long blocks = platform::LiveBlockCountForTesting();
  platform::FailNthBlockAllocationForTesting(1);
  const auto noMemory = ReadTiff(good);
  platform::FailNthBlockAllocationForTesting(0);
  EXPECT_EQ(noMemory.error, kErrNoMemory);
  EXPECT_EQ(platform::LiveBlockCountForTesting(), blocks);
  EXPECT_EQ(ReadTiff(good).error, kErrNone);
}

}  // namespace
