/*
 * Loads version details from a probe binary named by the build macro KORRIN_VERSION_PROBE, then
 * checks numbers, strings and translation. A string that is absent, or asked for in a translation
 * the block lacks, reads as empty text.
 */
#include "app/core/files/file_version_info.h"

#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/test_paths.h"

namespace {

// The language is in the high 16 bits (0x0409), the code page in the low 16 (0xFDE9 = 65001).
constexpr std::uint32_t kUsEnglishUtf8 = 0x0409FDE9;

TEST(FileVersionInfoTest, ReadsTheBlockTheBuildEmbedded) {
  CFileVersionInfo info;
  ASSERT_TRUE(info.Load(KORRIN_VERSION_PROBE));
  EXPECT_EQ(info.GetFileVersionText(), "1.0.0.3");
  EXPECT_EQ(info.GetProductVersionText(), "1.0.0.3");
  EXPECT_EQ(info.GetTranslation(), kUsEnglishUtf8);
  EXPECT_EQ(info.GetString("SpecialBuild"), "Beta");
  EXPECT_EQ(info.GetString("SpecialBuild", kUsEnglishUtf8), "Beta");
  EXPECT_EQ(info.GetString("ProductName"), "Korrin");
  EXPECT_EQ(info.GetString("NoSuchString"), "");
  EXPECT_EQ(info.GetString("SpecialBuild", 0x04070000), "") << "another translation";
}

TEST(FileVersionInfoTest, FileWithoutBlockHasNoneEvenAfterAGoodLoad) {
  testpaths::ScratchDir scratch;
  std::ofstream(scratch.file("plain.bin")) << "no version here";
  CFileVersionInfo info;
  // Loaded first so that the failed load below has old values to drop.
  ASSERT_TRUE(info.Load(KORRIN_VERSION_PROBE));
  EXPECT_FALSE(info.Load(scratch.file("plain.bin")));
  EXPECT_FALSE(info.IsLoaded());
  EXPECT_EQ(info.GetFileVersionText(), "");
  EXPECT_EQ(info.GetString("SpecialBuild"), "");
  EXPECT_FALSE(info.Load(scratch.file("missing")));
}

}  // namespace
