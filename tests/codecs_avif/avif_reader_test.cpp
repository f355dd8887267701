#include "imagelib/codecs/avif/avif_reader.h"

#include "imagelib/codecs/cicp_profile.h"

#include <gtest/gtest.h>

#include "imagelib/codecs/orientation.h"
#include "tests/support/decoded_reference.h"

namespace {

// Against avifdec (heif-convert for the turned files: avifdec leaves the
// rotation and mirroring as they are stored). Both convert with libavif's
// own colour conversion.
TEST(AvifReader, MatchesTheDecoderTools) {
  struct Case {
    const char* file;
    int tolerance;
  };
  for (const Case& c : {Case{"blocks.avif", 1}, Case{"alpha.avif", 1}, Case{"deep.avif", 1},
                        Case{"irot1.avif", 2}, Case{"irot3-imir1.avif", 2}}) {
    decodedref::ExpectMatchesTool(ReadAVIF, c.file, c.tolerance);
  }
}

TEST(AvifReader, Refusals) { decodedref::ExpectRefusals(ReadAVIF, "blocks.avif", kErrInvalidAvif); }

// Every turn and mirror, against the transforms done one after the other on
// a picture of distinct pixels.
TEST(AvifReader, TransformsMakeTheOrientations) {
  constexpr int kW = 3;
  constexpr int kH = 2;
  // Quarter turns anticlockwise of an image of pixel numbers; mirrors.
  using Grid = std::vector<std::vector<int>>;
  auto turn = [](const Grid& g) {
    Grid out(g[0].size(), std::vector<int>(g.size()));
    for (std::size_t y = 0; y < g.size(); ++y) {
      for (std::size_t x = 0; x < g[0].size(); ++x) out[g[0].size() - 1 - x][y] = g[y][x];
    }
    return out;
  };
  auto mirror = [](Grid g, int mode) {
    if (mode == 0) std::reverse(g.begin(), g.end());
    if (mode == 1) {
      for (auto& row : g) std::reverse(row.begin(), row.end());
    }
    return g;
  };
  Grid stored(kH, std::vector<int>(kW));
  for (int i = 0; i < kW * kH; ++i) stored[i / kW][i % kW] = i;
  for (int rotation = -1; rotation <= 3; ++rotation) {
    for (int mode = -1; mode <= 1; ++mode) {
      Grid want = stored;
      for (int i = 0; i < rotation; ++i) want = turn(want);
      want = mirror(want, mode);
      std::vector<std::uint8_t> rgb(kW * kH * 3);
      const UprightRows rows(rgb.data(), kW, kH, OrientationOfTransforms(rotation, mode));
      for (int y = 0; y < kH; ++y) {
        std::uint8_t row[kW * 3];
        for (int x = 0; x < kW; ++x) row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = stored[y][x];
        rows.Row(row, y);
      }
      Grid got(rows.uprightHeight(), std::vector<int>(rows.uprightWidth()));
      for (std::size_t i = 0; i < rgb.size() / 3; ++i)
        got[i / got[0].size()][i % got[0].size()] = rgb[i * 3];
      EXPECT_EQ(got, want) << "irot " << rotation << " imir " << mode;
    }
  }
}

TEST(AvifReader, ProbeTellsUprightSizeAlphaAndDepth) {
  const CodecProbe turned = ProbeAVIF(decodedref::Fixture("irot1.avif").c_str());
  EXPECT_TRUE(turned.ok);
  EXPECT_EQ(turned.width, 32);
  EXPECT_EQ(turned.height, 48);
  EXPECT_FALSE(turned.transparency);
  EXPECT_EQ(turned.bitsPerSample, 8);
  EXPECT_EQ(turned.frames, 1);
  EXPECT_TRUE(ProbeAVIF(decodedref::Fixture("alpha.avif").c_str()).transparency);
  EXPECT_EQ(ProbeAVIF(decodedref::Fixture("deep.avif").c_str()).bitsPerSample, 10);
  EXPECT_FALSE(ProbeAVIF(decodedref::Fixture("blocks.heic").c_str()).ok);
}

// Code points alone: a profile for the spaces other than sRGB's that a
// profile can describe, and lcms2 reads it back with those primaries.
TEST(AvifReader, CodePointsAloneGiveTheirProfile) {
  EXPECT_FALSE(ProbeAVIF(decodedref::Fixture("p3.avif").c_str()).profile.empty());
  EXPECT_TRUE(ProbeAVIF(decodedref::Fixture("blocks.avif").c_str()).profile.empty());
  const struct {
    int primaries;
    int transfer;
    bool profile;
    double redX;  // of the profile's red colourant, adapted to D50
  } cases[] = {
      {12, 13, true, 0.5151},  // Display P3
      {9, 1, true, 0.6734},    // BT.2020 with BT.709's curve
      {11, 13, true, 0.4866},  // DCI-P3, its own white
      {1, 13, false, 0},       // sRGB
      {2, 2, false, 0},        // nothing said
      {9, 16, false, 0},       // PQ: a picture for a display of high dynamic range
      {99, 13, false, 0},      // no such primaries
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.primaries << "/" << c.transfer);
    const std::vector<std::uint8_t> icc = cicp::ProfileOfCodePoints(c.primaries, c.transfer);
    ASSERT_EQ(!icc.empty(), c.profile);
    if (icc.empty()) continue;
    const cicp::Profile profile(
        cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.size())));
    ASSERT_TRUE(profile);
    EXPECT_EQ(cmsGetColorSpace(profile.get()), cmsSigRgbData);
    const auto* red =
        static_cast<const cmsCIEXYZ*>(cmsReadTag(profile.get(), cmsSigRedColorantTag));
    ASSERT_NE(red, nullptr);
    EXPECT_NEAR(red->X, c.redX, 0.002);
  }
}

}  // namespace
