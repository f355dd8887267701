/*
 * Checks the JPEG XL reader and its probe on fixture files: pictures against djxl's output within
 * one level, refusals with the invalid-file code, and the size, alpha, depth and profile that the
 * probe reports.
 */
#include "imagelib/codecs/jxl/jxl_reader.h"

#include <gtest/gtest.h>

#include "tests/support/decoded_reference.h"

namespace {

// Against djxl, which decodes with the same library and rounds its own way
// to the 8 (or 16) bits of its PNG.
TEST(JxlReader, MatchesDjxl) {
  struct Case {
    const char* file;
    int tolerance;
  };
  for (const Case& c : {Case{"blocks.jxl", 1}, Case{"alpha.jxl", 1}, Case{"deep.jxl", 1},
                        Case{"orientation6.jxl", 1}}) {
    decodedref::ExpectMatchesTool(ReadJXL, c.file, c.tolerance);
  }
}

TEST(JxlReader, Refusals) { decodedref::ExpectRefusals(ReadJXL, "alpha.jxl", kErrInvalidJxl); }

TEST(JxlReader, ProbeTellsUprightSizeAlphaAndDepth) {
  const CodecProbe turned = ProbeJXL(decodedref::Fixture("orientation6.jxl").c_str());
  EXPECT_TRUE(turned.ok);
  // The size is the one after turning: orientation 6 is a quarter turn, which swaps the stored
  // width and height.
  EXPECT_EQ(turned.width, 48);
  EXPECT_EQ(turned.height, 32);
  EXPECT_FALSE(turned.transparency);
  EXPECT_EQ(turned.bitsPerSample, 8);
  EXPECT_TRUE(turned.profile.empty());
  EXPECT_TRUE(ProbeJXL(decodedref::Fixture("alpha.jxl").c_str()).transparency);
  EXPECT_EQ(ProbeJXL(decodedref::Fixture("deep.jxl").c_str()).bitsPerSample, 16);
  EXPECT_FALSE(ProbeJXL(decodedref::Fixture("blocks.webp").c_str()).ok);
}

}  // namespace
