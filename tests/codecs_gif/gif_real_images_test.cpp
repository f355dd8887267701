// Real pictures written with WriteGIF and read back by giflib and by ReadGIF:
// photographs reduced to 256 colours, and the corpus GIF files themselves.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/codecs/gif/gif_writer.h"
#include "imagelib/process/color_reduction.h"
#include "tests/codecs_gif/gif_read_helper.h"
#include "tests/codecs_gif/giflib_peer.h"
#include "tests/support/ppm.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// Writes indices and palette, then checks that giflib decodes the same
// indices and that ReadGIF gives the palette's colours for them.
void WriteAndCompare(const std::string& name, const std::vector<std::uint8_t>& indices, int width,
                     int height, const std::vector<RGBQUAD>& palette) {
  SCOPED_TRACE(name);
  testpaths::ScratchDir dir;
  const std::string path = dir.file("out.gif");
  ASSERT_EQ(WriteGIF(path.c_str(), indices.data(), width, height, 0, -1, palette.data()), 1);
  ASSERT_EQ(GetLastImageError(), kErrNone);

  std::string why;
  const auto peer = giflibpeer::DecodeFirstFrame(path, &why);
  ASSERT_TRUE(peer.has_value()) << "giflib: " << why;
  EXPECT_TRUE(peer->indices == indices) << "giflib decodes other indices";

  const auto ours = giftest::ReadGifFile(path);
  ASSERT_EQ(ours.error, kErrNone);
  std::vector<std::uint8_t> want(indices.size() * 3);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    want[i * 3] = palette[indices[i]].rgbRed;
    want[i * 3 + 1] = palette[indices[i]].rgbGreen;
    want[i * 3 + 2] = palette[indices[i]].rgbBlue;
  }
  EXPECT_TRUE(ours.rgb == want) << "ReadGIF gives other colours";
}

TEST(GifRealImages, PhotographsReducedTo256Colours) {
  KORRIN_REQUIRE_TESTDATA();
  const char* photos[] = {"jpeg/pillow-flower.jpg.ref.ppm", "jpeg/ljt-testorig.jpg.ref.ppm",
                          "jpeg/imagers-progressive-cat.jpg.ref.ppm",
                          "jpeg/imagers-portrait_2.jpg.ref.ppm",
                          "png/pngsuite-PngSuite.png.ref.ppm"};
  for (const char* photo : photos) {
    const auto image = ppm::Read(testpaths::TestData() / photo);
    ASSERT_TRUE(image.has_value()) << photo;
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(image->width) * image->height);
    std::vector<RGBQUAD> palette(256, RGBQUAD{0, 0, 0, 0});
    ASSERT_EQ(ReduceColors(image->rgb.data(), indices.data(), image->width, image->height, 256,
                           palette.data()),
              1)
        << photo;
    WriteAndCompare(photo, indices, image->width, image->height, palette);
  }
}

// A GIF read back holds at most 256 colours, so it can be written again
// without reduction; the written file must show the same picture.
TEST(GifRealImages, EveryCorpusGifWrittenAgainShowsTheSamePicture) {
  KORRIN_REQUIRE_TESTDATA();
  for (const fs::path& file : ppm::CorpusFiles(testpaths::TestData() / "gif")) {
    const auto image = giftest::ReadGifFile(file.string());
    ASSERT_TRUE(image.gotImage) << file;
    std::map<std::uint32_t, std::uint8_t> colours;
    std::vector<RGBQUAD> palette(256, RGBQUAD{0, 0, 0, 0});
    std::vector<std::uint8_t> indices;
    for (std::size_t i = 0; i < image.rgb.size(); i += 3) {
      const std::uint32_t key = MakeColorRef(image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]);
      auto [it, added] = colours.emplace(key, static_cast<std::uint8_t>(colours.size()));
      if (added) {
        ASSERT_LE(colours.size(), 256u) << file;
        palette[it->second] = RGBQUAD{image.rgb[i + 2], image.rgb[i + 1], image.rgb[i], 0};
      }
      indices.push_back(it->second);
    }
    WriteAndCompare(file.filename().string(), indices, image.width, image.height, palette);
  }
}

}  // namespace
