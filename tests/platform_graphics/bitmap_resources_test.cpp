// Bitmap resources: the path convention and what is found there.
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/graphics/bitmap_resources.h"
#include "tests/support/test_paths.h"

namespace {

using platform::BitmapResourcePath;
using platform::LoadBitmapResourceDib;
using platform::ResourceModule;

// A number and a name go through the same pattern: module root, slash, name, ".bmp". With the
// application's root ":/bitmaps", 130 becomes ":/bitmaps/130.bmp"; another module swaps only the
// root.
TEST(BitmapResourcesTest, NumbersAndNamesMapToFilesUnderTheModuleRoot) {
  EXPECT_EQ(BitmapResourcePath(ResourceModule::Application(), 130), ":/bitmaps/130.bmp");
  EXPECT_EQ(BitmapResourcePath(ResourceModule::Application(), "splash"), ":/bitmaps/splash.bmp");
  EXPECT_EQ(BitmapResourcePath(ResourceModule(":/other"), 7), ":/other/7.bmp");
}

TEST(BitmapResourcesTest, TheResourceIsTheFileWithoutItsFileHeader) {
  const auto dib = LoadBitmapResourceDib(ResourceModule::Application(), 101);
  ASSERT_TRUE(dib);
  std::ifstream in(testpaths::Fixtures() / "render/bitmaps/101.bmp", std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
  // Guards begin() + 14 below, which must not run past the end of a short or unopened file.
  ASSERT_GT(file.size(), 14u);
  // A BMP file starts with a 14-byte file header, so the resource begins at the info header.
  EXPECT_EQ(*dib, std::vector<std::uint8_t>(file.begin() + 14, file.end()));
}

TEST(BitmapResourcesTest, MissingOddAndForeignResourcesAreNotFound) {
  EXPECT_FALSE(LoadBitmapResourceDib(ResourceModule::Application(), 999));
  EXPECT_FALSE(LoadBitmapResourceDib(ResourceModule::Application(), 103)) << "not a BMP file";
  // Joined to the root, this would lead back to 101, which exists, so the name itself must be
  // refused.
  EXPECT_FALSE(LoadBitmapResourceDib(ResourceModule::Application(), "../bitmaps/101"));
  EXPECT_FALSE(LoadBitmapResourceDib(ResourceModule::Application(), "sub/101"));
  EXPECT_FALSE(LoadBitmapResourceDib(ResourceModule(":/elsewhere"), 101));
}

}  // namespace
