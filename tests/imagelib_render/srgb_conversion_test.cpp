// The one colour step: a picture converted by bands of rows has the pixels
// of Qt's conversion of the whole picture at once, and a picture that has
// nothing to convert stays as it was.
#include "imagelib/render/srgb_conversion.h"

#include <QColorSpace>
#include <QImage>

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::uint8_t> Gradient(int width, int height) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  std::size_t i = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      rgb[i++] = static_cast<std::uint8_t>(x * 7 + y);
      rgb[i++] = static_cast<std::uint8_t>(y * 3);
      rgb[i++] = static_cast<std::uint8_t>(x ^ y);
    }
  }
  return rgb;
}

TEST(SrgbConversion, BandsGiveThePixelsOfOneWholeConversion) {
  const QColorSpace adobe(QColorSpace::AdobeRgb);
  const QByteArray icc = adobe.iccProfile();
  const std::vector<std::uint8_t> profile(icc.begin(), icc.end());
  ASSERT_TRUE(ConvertsToSrgb(profile));
  // Taller than a band of a megabyte of pixels, with a last band cut short;
  // and a picture of one row.
  for (const auto& [width, height] : {std::pair{1000, 700}, {333, 1}}) {
    std::vector<std::uint8_t> rgb = Gradient(width, height);
    const QImage original(rgb.data(), width, height, static_cast<qsizetype>(width) * 3,
                          QImage::Format_RGB888);
    QImage whole = original.convertToFormat(QImage::Format_RGB32);
    whole.setColorSpace(adobe);
    whole.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    const QImage expected = whole.convertToFormat(QImage::Format_RGB888);

    ASSERT_TRUE(ConvertToSrgb(rgb.data(), width, height, profile));
    int differing = 0;
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* want = expected.constScanLine(y);
      const std::uint8_t* got = rgb.data() + static_cast<std::size_t>(y) * width * 3;
      for (int i = 0; i < width * 3; ++i) differing += want[i] != got[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0) << width << " x " << height;
  }

  const QByteArray srgb = QColorSpace(QColorSpace::SRgb).iccProfile();
  std::vector<std::uint8_t> rgb = Gradient(40, 30);
  const std::vector<std::uint8_t> before = rgb;
  EXPECT_FALSE(ConvertToSrgb(rgb.data(), 40, 30, {srgb.begin(), srgb.end()}));
  EXPECT_FALSE(ConvertToSrgb(rgb.data(), 40, 30, {}));
  EXPECT_EQ(rgb, before);
}

}  // namespace
