/*
 * Writes generated gradients with WriteWebP, reads them back with ReadWebP and compares the bytes,
 * so the two codecs check each other. Refused arguments and failed writes are checked through the
 * return value 0 and the last image error.
 */
#include "imagelib/codecs/webp/webp_writer.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/codecs/webp/webp_reader.h"
#include "imagelib/core/codec_file.h"
#include "tests/support/decoded_reference.h"
#include "tests/support/test_paths.h"

namespace {

std::vector<std::uint8_t> Gradient(int width, int height) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      // Red rises with x, green with y and blue with both, so swapped channels or axes show.
      // Division by the width keeps values below 255: at width 61 the last column is 60 * 255 / 61
      // = 250.
      p[0] = static_cast<std::uint8_t>(x * 255 / width);
      p[1] = static_cast<std::uint8_t>(y * 255 / height);
      p[2] = static_cast<std::uint8_t>((x + y) * 255 / (width + height));
    }
  }
  return rgb;
}

// Lossless files give every byte back; lossy ones come close, the better the
// higher the quality, and are smaller.
TEST(WebPWriter, LosslessGivesThePixelsBackAndLossyComesClose) {
  testpaths::ScratchDir dir;
  const int w = 61;
  const int h = 37;
  const auto rgb = Gradient(w, h);
  struct Case {
    int quality;
    int tolerance;
  };
  // Quality 0 asks for lossless, hence no tolerance; 95 may be off by 12 and 50 by 40.
  for (const Case& c : {Case{0, 0}, Case{95, 12}, Case{50, 40}}) {
    SCOPED_TRACE(c.quality);
    const std::string path = dir.file("a.webp");
    ASSERT_EQ(WriteWebP(path.c_str(), rgb.data(), w, h, c.quality), 1);
    EXPECT_EQ(GetLastImageError(), kErrNone);
    const decodedref::Decoded back = decodedref::Read(ReadWebP, path);
    ASSERT_EQ(back.error, kErrNone);
    ASSERT_EQ(back.width, w);
    ASSERT_EQ(back.height, h);
    // The largest difference of any byte counts, not an average, so one bad pixel fails the case.
    int most = 0;
    for (std::size_t i = 0; i < rgb.size(); ++i)
      most = std::max(most, std::abs(rgb[i] - back.rgb[i]));
    EXPECT_LE(most, c.tolerance);
  }
}

TEST(WebPWriter, Refusals) {
  testpaths::ScratchDir dir;
  const std::string path = dir.file("a.webp");
  const auto rgb = Gradient(4, 4);
  struct Case {
    const char* what;
    const char* file;
    const std::uint8_t* pixels;
    int width;
    int height;
    int quality;
    ImageError error;
  };
  const std::string folder = dir.file("no/such/folder/a.webp");
  // Only 48 pixel bytes stand behind the oversized width, so that case relies on being refused
  // before the pixels are read.
  const Case cases[] = {
      {"no pixels", path.c_str(), nullptr, 4, 4, 0, kErrParameter},
      {"zero width", path.c_str(), rgb.data(), 0, 4, 0, kErrParameter},
      {"quality 101", path.c_str(), rgb.data(), 4, 4, 101, kErrParameter},
      {"too wide for WebP", path.c_str(), rgb.data(), kWebPMaxDimension + 1, 1, 0,
       kErrWebpTooLarge},
      {"no folder", folder.c_str(), rgb.data(), 4, 4, 0, kErrOpenFile},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WriteWebP(c.file, c.pixels, c.width, c.height, c.quality), 0) << c.what;
    EXPECT_EQ(GetLastImageError(), c.error) << c.what;
  }
  // A disk that fills up is a failed write, never a success.
  SetCodecFileFaultForTesting(CodecFileFault::Write, 10);
  const auto big = Gradient(200, 200);
  EXPECT_EQ(WriteWebP(path.c_str(), big.data(), 200, 200, 0), 0);
  EXPECT_EQ(GetLastImageError(), kErrWriteFile);
  // The fault is set outside this test's objects and would reach later writes if left on. The
  // checks before it are EXPECTs, which do not return early, so this line is reached.
  ClearCodecFileFaultForTesting();
}

}  // namespace
