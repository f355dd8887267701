// ReadPNG on the PNG suite and the damaged files of the test corpus, against
// the independent reference decode beside each file.
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "imagelib/codecs/png/png_metadata.h"
#include "imagelib/codecs/png/png_reader.h"
#include "tests/codecs_png/libpng_peer.h"
#include "tests/support/jpeg_png_tiff_image.h"
#include "tests/support/ppm.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// The reference decoder ignores gAMA and composites alpha onto black; ours
// corrects gamma and composites onto the file's bKGD colour.
// - Gamma is taken out of the comparison by reading each file with the display
//   gamma that cancels its own, or 1 for a file without gAMA: libpng then
//   neither corrects the samples nor composites in linear light (which it does
//   whenever either gamma differs from 1).
// - Files whose background chunk is not black show their transparent pixels in
//   that colour instead of black; they are compared with the file's pixels
//   composited onto it by hand, as listed here.
const std::map<std::string, std::string>& Exceptions() {
  static const std::map<std::string, std::string> table = {
      {"pngsuite-tbbn2c16.png", "blue bKGD"},  {"pngsuite-bggn4a16.png", "grey bKGD"},
      {"pngsuite-bgwn6a08.png", "white bKGD"}, {"pngsuite-bgyn6a16.png", "yellow bKGD"},
      {"pngsuite-tbgn2c16.png", "grey bKGD"},  {"pngsuite-tbgn3p08.png", "grey bKGD"},
      {"pngsuite-tbrn2c08.png", "red bKGD"},   {"pngsuite-tbwn0g16.png", "white bKGD"},
      {"pngsuite-tbwn3p08.png", "white bKGD"}, {"pngsuite-tbyn3p08.png", "yellow bKGD"},
  };
  return table;
}

// Channels of 8-bit samples may differ by one where a 16-bit file is
// composited before its samples are cut to 8 bits.
constexpr int kTolerance = 1;

double FileGamma(const fs::path& file) {
  const auto chunks = libpngpeer::Chunks(file.string());
  const libpngpeer::Chunk* gama = libpngpeer::Find(chunks, "gAMA");
  if (gama == nullptr || gama->data.size() != 4) return 0;
  return libpngpeer::BE32(gama->data.data()) / 100000.0;
}

// The file's pixels composited onto its bKGD colour, from libpng's plain decode.
ppm::Image CompositedOnBackground(const fs::path& file) {
  const auto raw = libpngpeer::DecodeRgba(file.string());
  EXPECT_TRUE(raw.has_value());
  const auto chunks = libpngpeer::Chunks(file.string());
  const auto rgbChunks = [&] {
    // bKGD holds a grey level, a colour or a palette index.
    const auto* bkgd = libpngpeer::Find(chunks, "bKGD");
    std::array<int, 3> rgb{0, 0, 0};
    const auto* ihdr = libpngpeer::Find(chunks, "IHDR");
    const int bitDepth = ihdr->data[8];
    const int shift = bitDepth == 16 ? 8 : 0;
    const int scale = bitDepth < 8 ? 255 / ((1 << bitDepth) - 1) : 1;
    if (bkgd->data.size() == 1) {
      const auto* plte = libpngpeer::Find(chunks, "PLTE");
      for (int c = 0; c < 3; ++c) rgb[c] = plte->data[bkgd->data[0] * 3 + c];
    } else if (bkgd->data.size() == 2) {
      const int grey = ((bkgd->data[0] << 8) | bkgd->data[1]) >> shift;
      rgb = {grey * scale, grey * scale, grey * scale};
    } else {
      for (int c = 0; c < 3; ++c)
        rgb[c] = ((bkgd->data[c * 2] << 8) | bkgd->data[c * 2 + 1]) >> shift;
    }
    return rgb;
  }();
  ppm::Image out;
  out.width = raw->width;
  out.height = raw->height;
  for (std::size_t i = 0; i < raw->rgba.size(); i += 4) {
    const int a = raw->rgba[i + 3];
    for (int c = 0; c < 3; ++c) {
      out.rgb.push_back(
          static_cast<std::uint8_t>((raw->rgba[i + c] * a + rgbChunks[c] * (255 - a) + 127) / 255));
    }
  }
  return out;
}

TEST(PngCorpus, EverySuiteFileMatchesItsReference) {
  KORRIN_REQUIRE_TESTDATA();
  const double savedGamma = SetPNGScreenGamma(2.2);
  SetPNGBackground(0, 0, 0, 0, 0);
  int compared = 0;
  for (const fs::path& file : ppm::CorpusFiles(testpaths::TestData() / "png")) {
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    const double fileGamma = FileGamma(file);
    SetPNGScreenGamma(fileGamma > 0 ? 1 / fileGamma : 1.0);
    const auto d = jpttest::Read(ReadPNG, file.string());
    ASSERT_EQ(d.error, kErrNone);
    const auto it = Exceptions().find(name);
    const auto ref = it != Exceptions().end()
                         ? std::optional<ppm::Image>(CompositedOnBackground(file))
                         : ppm::Read(fs::path(file.string() + ".ref.ppm"));
    ASSERT_TRUE(ref.has_value());
    ASSERT_EQ(d.width, ref->width);
    ASSERT_EQ(d.height, ref->height);
    const auto diff = ppm::Compare(*ref, d.rgb.data(), kTolerance);
    EXPECT_EQ(diff.pixelsOver, 0u) << ppm::Describe(*ref, diff);
    ++compared;
  }
  EXPECT_GT(compared, 150);
  SetPNGScreenGamma(savedGamma);
}

// The suite's broken files and the other damaged PNGs: libpng refuses each
// with error 15 and no image, or reads it (libpng drops damaged ancillary
// chunks with a warning).
TEST(PngCorpus, DamagedFilesFailCleanly) {
  KORRIN_REQUIRE_TESTDATA();
  int refused = 0;
  for (const fs::path& file : ppm::CorpusFiles(testpaths::TestData() / "bad")) {
    if (file.extension() != ".png") continue;
    SCOPED_TRACE(file.filename().string());
    const auto d = jpttest::Read(ReadPNG, file.string());
    if (d.error != kErrNone) {
      EXPECT_EQ(d.error, kErrInvalidPng);
      EXPECT_FALSE(d.gotImage);
      ++refused;
    }
  }
  EXPECT_GT(refused, 10);
}

}  // namespace
