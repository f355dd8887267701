// The TIFF layouts libtiff's RGBA interface refuses, written by libtiff in
// each depth, sample format, compression, predictor and tiling, and read back
// by ReadTIFF as the samples say; the layouts nothing reads are named.
#include "imagelib/codecs/tiff/tiff_samples.h"

#include <tiffio.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/codecs/tiff/tiff_reader.h"
#include "tests/codecs_tiff/libtiff_peer.h"
#include "tests/support/jpeg_png_tiff_image.h"
#include "tests/support/test_paths.h"

namespace {

// One row of the test tables. The defaults give an uncompressed file of interleaved strips, so a
// row states only what it varies. WriteLayout turns the fields into tags, and Expected works out
// from the same fields what the reader must give back.
struct Layout {
  const char* name;
  std::uint16_t bits;
  std::uint16_t samples;
  std::uint16_t format;
  std::uint16_t photometric;
  std::uint16_t compression = COMPRESSION_NONE;
  std::uint16_t predictor = PREDICTOR_NONE;
  bool tiled = false;
  std::uint16_t planar = PLANARCONFIG_CONTIG;
  std::uint16_t extra = 0;  // the extra sample's kind, when there is one
};

// Neither side is a multiple of the 16-pixel tile, so a tiled file takes 2 by 2 tiles with unused
// space at the right and bottom. The odd width makes a 12-bit grey row end inside a byte: 21 * 12
// = 252 bits, or 31.5 bytes.
constexpr int kWidth = 21;
constexpr int kHeight = 18;

// Sample `c` of pixel (x, y), 0 to 1.
double Sample(int x, int y, int c) { return ((x * 37 + y * 11 + c * 71) % 256) / 255.0; }

// One sample into its bytes as libtiff takes them: 16, 24, 32 and 64 bits in
// the machine's order, other depths packed most significant bit first.
void PutSample(std::vector<std::uint8_t>& row, std::size_t index, const Layout& l, double v) {
  // Floating-point layouts must be 32 or 64 bits deep, since every depth but 32 takes the 8-byte
  // copy. The values go in unscaled, 0 to 1.
  if (l.format == SAMPLEFORMAT_IEEEFP) {
    if (l.bits == 32) {
      const float f = static_cast<float>(v);
      std::memcpy(row.data() + index * 4, &f, 4);
    } else {
      std::memcpy(row.data() + index * 8, &v, 8);
    }
    return;
  }
  if (l.bits > 32) return;  // what no reader takes: its values do not matter
  // Full scale is 2^bits - 1. At 12 bits, Sample(1, 0, 0) = 37 / 255 becomes 37 / 255 * 4095 =
  // 594.2, stored as 594.
  const auto s = static_cast<std::uint64_t>(std::llround(v * (std::ldexp(1.0, l.bits) - 1)));
  if (l.bits % 8 == 0) {
    for (int b = 0; b < l.bits / 8; ++b) {
      // On a little-endian machine byte b takes the bits from 8 * b up; on a big-endian one the
      // top byte comes first, so 24 bits use the shifts 16, 8 and 0.
      const int shift = std::endian::native == std::endian::little ? 8 * b : l.bits - 8 - 8 * b;
      row[index * (l.bits / 8) + b] = static_cast<std::uint8_t>(s >> shift);
    }
    return;
  }
  for (int i = 0; i < l.bits; ++i) {
    // Samples follow each other without padding: the second 12-bit sample starts at bit 12, which
    // is byte 1, mask 0x08. Bits are only ever set here, so the caller must pass a zeroed row.
    const std::uint64_t bit = index * l.bits + static_cast<std::uint64_t>(i);
    if (((s >> (l.bits - 1 - i)) & 1) != 0)
      row[bit >> 3] |= static_cast<std::uint8_t>(0x80 >> (bit & 7));
  }
}

// Gives false when the file cannot be created or libtiff refuses a tile or row. After the first
// refusal `ok` skips the remaining writes, but the file is still closed.
bool WriteLayout(const std::string& path, const Layout& l) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  if (tif == nullptr) return false;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kWidth);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kHeight);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, l.bits);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, l.samples);
  TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, l.format);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, l.photometric);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, l.planar);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, l.compression);
  // The predictor tag belongs to the LZW and deflate codecs, so libtiff knows it only once the
  // compression has been set.
  if (l.predictor != PREDICTOR_NONE) TIFFSetField(tif, TIFFTAG_PREDICTOR, l.predictor);
  if (l.extra != 0) {
    const std::uint16_t extra[] = {l.extra};
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
  }
  // Separate planes hold one sample per pixel each, so the planes are looped over and `c` stays 0;
  // interleaved files make one pass in which `c` runs over the samples. Either way `c + plane` is
  // the sample's number.
  const int planes = l.planar == PLANARCONFIG_SEPARATE ? l.samples : 1;
  const int perPixel = l.planar == PLANARCONFIG_SEPARATE ? 1 : l.samples;
  bool ok = true;
  // This branch writes plane 0 only, so a tiled layout has to be interleaved.
  if (l.tiled) {
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, 16);
    // The size depends on the tags above and must be asked for after them: 16 * 16 pixels of three
    // 32-bit samples are 3072 bytes.
    std::vector<std::uint8_t> tile(static_cast<std::size_t>(TIFFTileSize(tif)));
    for (int top = 0; top < kHeight; top += 16) {
      for (int left = 0; left < kWidth; left += 16) {
        // The buffer serves every tile. The right-hand tiles fill only 5 columns and the lower
        // ones only 2 rows, and the rest must be zero, not the previous tile's samples.
        std::fill(tile.begin(), tile.end(), std::uint8_t{0});
        const std::size_t rowBytes = static_cast<std::size_t>(TIFFTileRowSize(tif));
        for (int y = 0; y < 16 && top + y < kHeight; ++y) {
          std::vector<std::uint8_t> row(rowBytes, 0);
          for (int x = 0; x < 16 && left + x < kWidth; ++x) {
            for (int c = 0; c < perPixel; ++c) {
              PutSample(row, static_cast<std::size_t>(x * perPixel + c), l,
                        Sample(left + x, top + y, c));
            }
          }
          std::memcpy(tile.data() + y * rowBytes, row.data(), rowBytes);
        }
        ok = ok && TIFFWriteTile(tif, tile.data(), left, top, 0, 0) >= 0;
      }
    }
  } else {
    // Eighteen rows make strips of 5, 5, 5 and 3, so the last one is short.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 5);
    for (int plane = 0; plane < planes; ++plane) {
      for (int y = 0; y < kHeight; ++y) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(tif)), 0);
        for (int x = 0; x < kWidth; ++x) {
          for (int c = 0; c < perPixel; ++c) {
            PutSample(row, static_cast<std::size_t>(x * perPixel + c), l, Sample(x, y, c + plane));
          }
        }
        ok = ok && TIFFWriteScanline(tif, row.data(), static_cast<std::uint32_t>(y),
                                     static_cast<std::uint16_t>(plane)) >= 0;
      }
    }
  }
  TIFFClose(tif);
  return ok;
}

// The 8-bit red, green and blue of pixel (x, y): its samples as stored
// (rounded to the file's depth), CMYK as printed, unassociated alpha as if
// over black.
jpttest::Rgb Expected(const Layout& l, int x, int y) {
  // Repeats the loss of writing, so the comparison can be exact: at 12 bits 37 / 255 comes back as
  // 594 / 4095, and a 32-bit float loses the digits a double has beyond it.
  auto stored = [&](int c) {
    const double v = Sample(x, y, c);
    if (l.format == SAMPLEFORMAT_IEEEFP)
      return l.bits == 32 ? static_cast<double>(static_cast<float>(v)) : v;
    const double max = std::ldexp(1.0, l.bits) - 1;
    return std::round(v * max) / max;
  };
  double rgb[3];
  if (l.photometric == PHOTOMETRIC_SEPARATED) {
    // Sample 3 is black and darkens each ink: cyan 0.2 with black 0.5 gives red 0.8 * 0.5 = 0.4,
    // which is 102.
    for (int c = 0; c < 3; ++c) rgb[c] = (1 - stored(c)) * (1 - stored(3));
  } else {
    // Grey has one sample, used for all three colours.
    for (int c = 0; c < 3; ++c) rgb[c] = stored(l.photometric == PHOTOMETRIC_RGB ? c : 0);
  }
  if (l.extra == EXTRASAMPLE_UNASSALPHA) {
    // Alpha is the last sample of the pixel. This relies on `extra` being set only where `samples`
    // counts it.
    for (double& v : rgb) v *= stored(l.samples - 1);
  }
  // Rounding to 8 bits comes last and once, after ink and alpha have been applied to the unrounded
  // values.
  return {static_cast<int>(std::lround(rgb[0] * 255)), static_cast<int>(std::lround(rgb[1] * 255)),
          static_cast<int>(std::lround(rgb[2] * 255))};
}

class TiffSamples : public ::testing::Test {
 protected:
  void SetUp() override { libtiffpeer::Silence(); }
  testpaths::ScratchDir dir_;
};

TEST_F(TiffSamples, EachLayoutReadsAsItsSamplesSay) {
  const Layout layouts[] = {
      {"12-bit grey", 12, 1, SAMPLEFORMAT_UINT, PHOTOMETRIC_MINISBLACK},
      {"12-bit grey, LZW", 12, 1, SAMPLEFORMAT_UINT, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW},
      {"24-bit RGB", 24, 3, SAMPLEFORMAT_UINT, PHOTOMETRIC_RGB},
      {"32-bit RGB, LZW with the horizontal predictor", 32, 3, SAMPLEFORMAT_UINT, PHOTOMETRIC_RGB,
       COMPRESSION_LZW, PREDICTOR_HORIZONTAL},
      {"32-bit float RGB in tiles", 32, 3, SAMPLEFORMAT_IEEEFP, PHOTOMETRIC_RGB, COMPRESSION_NONE,
       PREDICTOR_NONE, true},
      {"64-bit float grey, deflated with the floating-point predictor", 64, 1, SAMPLEFORMAT_IEEEFP,
       PHOTOMETRIC_MINISBLACK, COMPRESSION_ADOBE_DEFLATE, PREDICTOR_FLOATINGPOINT},
      {"16-bit CMYK", 16, 4, SAMPLEFORMAT_UINT, PHOTOMETRIC_SEPARATED},
      {"32-bit float RGB with unassociated alpha", 32, 4, SAMPLEFORMAT_IEEEFP, PHOTOMETRIC_RGB,
       COMPRESSION_NONE, PREDICTOR_NONE, false, PLANARCONFIG_CONTIG, EXTRASAMPLE_UNASSALPHA},
  };
  // All layouts share one file name; opening with "w" replaces the file of the layout before.
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    const std::string path = dir_.file("layout.tif");
    ASSERT_TRUE(WriteLayout(path, l));
    const jpttest::Decoded d = jpttest::Read(ReadTIFF, path);
    ASSERT_EQ(d.error, kErrNone);
    ASSERT_EQ(d.width, kWidth);
    ASSERT_EQ(d.height, kHeight);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // Counts every mismatch but reports the first three, so a layout that is wrong throughout
        // does not print all 378 pixels.
        if (!(d.At(x, y) == Expected(l, x, y)) && ++wrong < 4) {
          ADD_FAILURE() << "(" << x << ", " << y << ")";
        }
      }
    }
    // Ties the two functions together: a file ReadTIFF takes must not be named as unreadable.
    EXPECT_TRUE(UnreadableTiffLayout(path.c_str()).empty());
  }
}

TEST_F(TiffSamples, LayoutsNothingReadsAreNamed) {
  const struct {
    Layout layout;
    const char* named;
  } cases[] = {
      {{"float RGB in planes", 32, 3, SAMPLEFORMAT_IEEEFP, PHOTOMETRIC_RGB, COMPRESSION_NONE,
        PREDICTOR_NONE, false, PLANARCONFIG_SEPARATE},
       "32-bit floating-point RGB samples in separate planes"},
      {{"signed grey", 64, 1, SAMPLEFORMAT_INT, PHOTOMETRIC_MINISBLACK},
       "64-bit signed grey samples"},
      {{"float Lab", 32, 3, SAMPLEFORMAT_IEEEFP, PHOTOMETRIC_CIELAB},
       "32-bit floating-point Lab samples"},
  };
  // The reader must refuse the file with its own error code, and the name must tell the depth,
  // sample format, colour model and, where they matter, the planes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout.name);
    const std::string path = dir_.file("layout.tif");
    ASSERT_TRUE(WriteLayout(path, c.layout));
    EXPECT_EQ(jpttest::Read(ReadTIFF, path).error, kErrUnreadableType);
    EXPECT_EQ(UnreadableTiffLayout(path.c_str()), c.named);
  }
  // A file that is no TIFF has no layout to name.
  const std::string text = dir_.file("text.tif");
  // Two bytes are less than the 8-byte header of a TIFF, so libtiff cannot open the file.
  jpttest::WriteFileBytes(text, {'h', 'i'});
  EXPECT_EQ(UnreadableTiffLayout(text.c_str()), "");
}

}  // namespace
