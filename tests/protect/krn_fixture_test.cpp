// The committed KRN fixtures still read back to the pixels they were made from:
// the cipher, the key derivation and the layout have not drifted.
#include <gtest/gtest.h>

#include "tests/protect/krn_fixture_samples.h"
#include "tests/support/test_paths.h"

namespace {

TEST(KrnFixtures, CommittedFilesReadBackToTheirImages) {
  const auto dir = testpaths::Fixtures() / "krn";
  const PasswordKey key = krnfiles::KeyOf(krnfixtures::kPassword);
  struct Case {
    const char* file;
    krnfiles::Image image;
  };
  for (const Case& c : {Case{"rgb_24x16.krn", krnfixtures::Rgb()},
                        Case{"indexed_16x8.krn", krnfixtures::Indexed()}}) {
    SCOPED_TRACE(c.file);
    const auto back = krnfiles::Read((dir / c.file).string(), key);
    ASSERT_EQ(back.error, kErrNone);
    EXPECT_EQ(back.image.width, c.image.width);
    EXPECT_EQ(back.image.height, c.image.height);
    EXPECT_EQ(back.image.bytesPerPixel, c.image.bytesPerPixel);
    EXPECT_TRUE(back.image.pixels == c.image.pixels);
    EXPECT_EQ(back.program, "Korrin");
    EXPECT_EQ(back.author, krnfixtures::kAuthor);
    EXPECT_TRUE(back.id.Equals(krnfixtures::FixtureId()));
    EXPECT_EQ(krnfiles::Read((dir / c.file).string(), krnfiles::KeyOf("Fixture")).error,
              kErrKrnVersion);
  }
  EXPECT_EQ(krnfiles::Read((dir / "truncated_rgb.krn").string(), key).error, kErrReadFile);
}

}  // namespace
