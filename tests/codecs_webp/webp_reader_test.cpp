/*
 * Holds ReadWebP and ProbeWebP to fixture files: pictures within a tolerance of 1 of the
 * reference, an error code for refused input, and the size, transparency, profile and frame count
 * a probe tells without a picture being asked for.
 */
#include "imagelib/codecs/webp/webp_reader.h"

#include <gtest/gtest.h>

#include "tests/support/decoded_reference.h"

namespace {

// Against dwebp: lossless files match to the rounding of the compositing,
// lossy ones too (the same library decodes them).
TEST(WebPReader, MatchesDwebp) {
  struct Case {
    const char* file;
    int tolerance;
  };
  for (const Case& c : {Case{"blocks.webp", 1}, Case{"alpha.webp", 1}, Case{"animated.webp", 1}}) {
    decodedref::ExpectMatchesTool(ReadWebP, c.file, c.tolerance);
  }
}

TEST(WebPReader, Refusals) { decodedref::ExpectRefusals(ReadWebP, "alpha.webp", kErrInvalidWebp); }

TEST(WebPReader, ProbeTellsAlphaAndFrames) {
  const CodecProbe still = ProbeWebP(decodedref::Fixture("blocks.webp").c_str());
  EXPECT_TRUE(still.ok);
  EXPECT_EQ(still.width, 48);
  EXPECT_EQ(still.height, 32);
  EXPECT_FALSE(still.transparency);
  EXPECT_EQ(still.frames, 1);
  EXPECT_TRUE(still.profile.empty());
  EXPECT_TRUE(ProbeWebP(decodedref::Fixture("alpha.webp").c_str()).transparency);
  EXPECT_EQ(ProbeWebP(decodedref::Fixture("animated.webp").c_str()).frames, 2);
  // A file of another picture format must fail the probe, not come back with made-up values.
  EXPECT_FALSE(ProbeWebP(decodedref::Fixture("blocks.avif").c_str()).ok);
}

}  // namespace
