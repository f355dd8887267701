#include "imagelib/codecs/heif/heif_reader.h"

#include <gtest/gtest.h>

#include "tests/support/decoded_reference.h"

namespace {

// Against heif-convert, which decodes with the same library: its colour
// conversion and ours agree to 1; the 10-bit file's 16-bit output is rounded
// to 8 here and cut to 8 by libheif, 1 more.
TEST(HeifReader, MatchesHeifConvert) {
  struct Case {
    const char* file;
    int tolerance;
  };
  for (const Case& c : {Case{"blocks.heic", 1}, Case{"alpha.heic", 1}, Case{"deep.heic", 2},
                        Case{"irot1.heic", 1}}) {
    decodedref::ExpectMatchesTool(ReadHEIF, c.file, c.tolerance);
  }
}

TEST(HeifReader, Refusals) { decodedref::ExpectRefusals(ReadHEIF, "blocks.heic", kErrInvalidHeif); }

TEST(HeifReader, ProbeTellsUprightSizeAlphaAndDepth) {
  const CodecProbe turned = ProbeHEIF(decodedref::Fixture("irot1.heic").c_str());
  EXPECT_TRUE(turned.ok);
  EXPECT_EQ(turned.width, 32);
  EXPECT_EQ(turned.height, 48);
  EXPECT_FALSE(turned.transparency);
  EXPECT_EQ(turned.bitsPerSample, 8);
  EXPECT_TRUE(ProbeHEIF(decodedref::Fixture("alpha.heic").c_str()).transparency);
  EXPECT_EQ(ProbeHEIF(decodedref::Fixture("deep.heic").c_str()).bitsPerSample, 10);
  EXPECT_FALSE(ProbeHEIF(decodedref::Fixture("blocks.webp").c_str()).ok);
}

}  // namespace
