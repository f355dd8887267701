// The pictures Debian's decoder tools gave for the files of
// tests/fixtures/modern (see its make_fixtures.sh), read with libpng, and the
// check of a reader's image against them: alpha composited onto the read
// background the test set, samples within a tolerance.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/codecs/read_background.h"
#include "imagelib/core/image_memory.h"
#include "imagelib/core/library_state.h"
#include "platform/memory_block.h"
#include "tests/support/ppm.h"
#include "tests/support/test_paths.h"

namespace decodedref {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width x height x 4, top row first
};

inline std::string Fixture(const std::string& name) {
  return (testpaths::Fixtures() / "modern" / name).string();
}

// 8-bit red, green, blue and alpha whatever the file's layout; 16-bit
// samples are rounded to 8.
inline std::optional<RgbaImage> ReadPng(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  RgbaImage image;
  std::vector<png_bytep> rows;
  bool ok = false;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y) {
      rows.push_back(image.rgba.data() + static_cast<std::size_t>(y) * image.width * 4);
    }
    png_read_image(png, rows.data());
    ok = true;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  if (!ok) return std::nullopt;
  return image;
}

// The background the tests composite onto: not black, not grey.
inline constexpr ReadBackground kBackground{40, 80, 120};

// Sets the calling thread's read background to kBackground.
inline void UseTestBackground() {
  PngColour16& c = ThreadState().pngBackground;
  c.red = kBackground.red;
  c.green = kBackground.green;
  c.blue = kBackground.blue;
}

// The most any sample of the reader's image (width x height x 3) differs
// from the expected picture composited onto `background`; -1 when the sizes
// differ.
inline int LargestDifference(const std::uint8_t* rgb, int width, int height,
                             const RgbaImage& expected,
                             const ReadBackground& background = kBackground) {
  if (width != expected.width || height != expected.height) return -1;
  int most = 0;
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  for (std::size_t i = 0; i < pixels; ++i) {
    std::uint8_t want[3] = {expected.rgba[i * 4], expected.rgba[i * 4 + 1],
                            expected.rgba[i * 4 + 2]};
    BlendPixel(want, expected.rgba[i * 4 + 3], background);
    for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int{rgb[i * 3 + c]} - want[c]));
  }
  return most;
}

// The tool's picture of a fixture: <name>.expected.png, or .ppm.
inline std::optional<RgbaImage> ReadExpected(const std::string& name) {
  if (auto png = ReadPng(Fixture(name + ".expected.png"))) return png;
  const auto pnm = ppm::Read(Fixture(name + ".expected.ppm"));
  if (!pnm) return std::nullopt;
  RgbaImage image{pnm->width, pnm->height, {}};
  for (std::size_t i = 0; i < pnm->rgb.size(); i += 3) {
    image.rgba.insert(image.rgba.end(), {pnm->rgb[i], pnm->rgb[i + 1], pnm->rgb[i + 2], 255});
  }
  return image;
}

using Reader = ImageHandle (*)(const char*, int*, int*);

struct Decoded {
  ImageHandle image = nullptr;
  int width = 0;
  int height = 0;
  ImageError error = kErrNone;
  std::vector<std::uint8_t> rgb;
};

inline Decoded Read(Reader read, const std::string& path) {
  Decoded d;
  d.image = read(path.c_str(), &d.width, &d.height);
  d.error = GetLastImageError();
  if (d.image != nullptr) {
    const auto* p = static_cast<const std::uint8_t*>(platform::BlockLock(d.image));
    d.rgb.assign(p, p + platform::BlockSize(d.image));
    platform::BlockUnlock(d.image);
    platform::BlockFree(d.image);
    d.image = nullptr;
  }
  return d;
}

// One fixture against the tool's picture of it.
inline void ExpectMatchesTool(Reader read, const std::string& name, int tolerance) {
  SCOPED_TRACE(name);
  UseTestBackground();
  const Decoded d = Read(read, Fixture(name));
  ASSERT_EQ(d.error, kErrNone);
  ASSERT_EQ(d.rgb.size(), static_cast<std::size_t>(d.width) * d.height * 3);
  const auto expected = ReadExpected(name);
  ASSERT_TRUE(expected.has_value());
  EXPECT_EQ(d.width, expected->width);
  EXPECT_EQ(d.height, expected->height);
  const int most = LargestDifference(d.rgb.data(), d.width, d.height, *expected);
  EXPECT_GE(most, 0);
  EXPECT_LE(most, tolerance);
}

// The refusals every reader of these formats gives: a missing file, an empty
// one, a text file, the format's own file cut short, and one past the pixel
// limit (nothing allocated for it).
inline void ExpectRefusals(Reader read, const std::string& sample, ImageError invalid) {
  testpaths::ScratchDir dir;
  auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = dir.file(name);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  };
  std::vector<std::uint8_t> whole;
  {
    std::FILE* f = std::fopen(Fixture(sample).c_str(), "rb");
    ASSERT_NE(f, nullptr);
    int c = 0;
    while ((c = std::fgetc(f)) != EOF) whole.push_back(static_cast<std::uint8_t>(c));
    std::fclose(f);
  }
  const std::string text = "notes: not a picture\n";
  struct Case {
    std::string what;
    std::string path;
    ImageError error;
  };
  const Case cases[] = {
      {"missing", dir.file("missing"), kErrOpenFile},
      {"empty", write("empty", {}), invalid},
      {"text", write("text", std::vector<std::uint8_t>(text.begin(), text.end())), invalid},
      {"half",
       write("half", std::vector<std::uint8_t>(whole.begin(), whole.begin() + whole.size() / 2)),
       invalid},
  };
  const long blocks = platform::LiveBlockCountForTesting();
  for (const Case& c : cases) {
    const Decoded d = Read(read, c.path);
    EXPECT_EQ(d.error, c.error) << c.what;
    EXPECT_TRUE(d.rgb.empty()) << c.what;
    EXPECT_EQ(d.width, 0) << c.what;
    EXPECT_EQ(d.height, 0) << c.what;
  }
  // 48 x 32 pixels against a limit of 1000.
  const std::uint64_t limit = MaxImagePixels();
  SetMaxImagePixels(1000);
  const Decoded big = Read(read, Fixture(sample));
  SetMaxImagePixels(limit);
  EXPECT_EQ(big.error, kErrTooManyPixels);
  EXPECT_EQ(platform::LiveBlockCountForTesting(), blocks);
}

}  // namespace decodedref
