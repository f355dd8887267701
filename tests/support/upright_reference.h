// Reference decodes of photos that store their pixels turned or mirrored:
// the reference decoders show the pixels as stored, the readers upright.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/codecs/orientation.h"
#include "tests/support/ppm.h"
#include "tests/support/test_paths.h"

namespace uprightref {

// `stored` shown as a file with this EXIF or TIFF orientation asks.
inline ppm::Image Upright(const ppm::Image& stored, int orientation) {
  ppm::Image out;
  out.rgb.resize(stored.rgb.size());
  const auto w = static_cast<std::size_t>(stored.width);
  const UprightRows rows(out.rgb.data(), w, static_cast<std::size_t>(stored.height), orientation);
  for (int y = 0; y < stored.height; ++y) {
    rows.Row(stored.rgb.data() + static_cast<std::size_t>(y) * w * 3, static_cast<std::size_t>(y));
  }
  out.width = static_cast<int>(rows.uprightWidth());
  out.height = static_cast<int>(rows.uprightHeight());
  return out;
}

// The photos of tests/fixtures/orientation (see its make_fixtures.py): one
// picture of six flat blocks stored as each orientation asks.
inline std::string OrientedFixture(int orientation, const char* extension) {
  return (testpaths::Fixtures() / "orientation" /
          ("orientation_" + std::to_string(orientation) + extension))
      .string();
}

// Checks that `rgb` (width x height, 3 bytes a pixel) shows the picture
// upright: the centre of each block within `tolerance` of its colour.
inline void ExpectUprightPicture(const std::vector<std::uint8_t>& rgb, int width, int height,
                                 int tolerance, const std::string& what) {
  static const int kBlocks[6][3] = {{220, 30, 30},  {30, 200, 40},  {40, 60, 220},
                                    {240, 220, 40}, {200, 40, 200}, {40, 210, 210}};
  constexpr int kSize = 16;
  ASSERT_EQ(width, 3 * kSize) << what;
  ASSERT_EQ(height, 2 * kSize) << what;
  ASSERT_EQ(rgb.size(), static_cast<std::size_t>(width) * height * 3) << what;
  for (int i = 0; i < 6; ++i) {
    const int x = (i % 3) * kSize + kSize / 2;
    const int y = (i / 3) * kSize + kSize / 2;
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    for (int c = 0; c < 3; ++c) {
      EXPECT_LE(std::abs(int{p[c]} - kBlocks[i][c]), tolerance)
          << what << ": block " << i << " channel " << c;
    }
  }
}

}  // namespace uprightref
