// Text, rectangles, pastes and recolouring in 24-bit images: properties of
// the result (colours present, nothing else changed, clipping that matches a
// crop of an unclipped drawing) rather than font-exact pixels.
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/core/library_state.h"
#include "imagelib/render/text_rendering.h"
#include "tests/support/render_graphics_fixture.h"
#include "tests/support/render_pixels.h"

namespace {

using platform::GraphicsCall;
using renderpixels::CountRgb;

// A packed 24-bit image, three bytes a pixel in the order red, green, blue, with no row padding.
// The buffer is passed directly to the functions under test, which change it in place.
struct Image {
  int width;
  int height;
  std::vector<std::uint8_t> rgb;
  Image(int w, int h, COLORREF fill)
      : width(w), height(h), rgb(static_cast<std::size_t>(w) * h * 3) {
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
      rgb[i] = RedOf(fill);
      rgb[i + 1] = GreenOf(fill);
      rgb[i + 2] = BlueOf(fill);
    }
  }
  COLORREF at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return MakeColorRef(rgb[i], rgb[i + 1], rgb[i + 2]);
  }
  std::size_t count(COLORREF c) const { return CountRgb(rgb.data(), width, height, c); }
  // Returns the result of DrawTextOnImage unchanged: 1 for success, including when nothing had to
  // be drawn, and 0 for failure.
  int draw(const char* text, int x, int y, COLORREF colour, int size = 20) {
    return DrawTextOnImage(rgb.data(), width, height, text, "Tahoma", size, x, y, colour);
  }
};

// A progress callback that returns 0 asks the running operation to stop, here at the first report.
int CancelAtOnce(unsigned, int) { return 0; }

using TextRenderingTest = GraphicsTest;

TEST_F(TextRenderingTest, GlyphsTakeTheWantedColourAndNothingElseChanges) {
  const COLORREF grey = MakeColorRef(128, 128, 128);
  struct Case {
    COLORREF colour;
    COLORREF paper;
  };
  // Values are COLORREFs with red in the low byte, so 0x0000FF is pure red and 0x030201 is (1, 2,
  // 3). That near-black would expose a result that only came close to the wanted colour. Text and
  // paper must differ in every row, or the sum below would count each pixel twice.
  const Case cases[] = {{0x000000, 0xFFFFFF}, {0xFFFFFF, 0x000000}, {0x0000FF, grey},
                        {0x030201, grey},     {0x000000, grey},     {0xFFFFFF, grey}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.colour << " on " << c.paper);
    // The single thin strokes are the hard case: with smoothed edges they might contain no pixel
    // in the full text colour.
    for (const char* text : {"Hello, World", "l", "|"}) {
      SCOPED_TRACE(text);
      Image image(120, 40, c.paper);
      ASSERT_EQ(image.draw(text, 5, 5, c.colour), 1);
      EXPECT_EQ(GetLastImageError(), kErrNone);
      EXPECT_GT(image.count(c.colour), 0u) << "glyphs appear";
      // The two counts must add up to all 4800 pixels; a single blended edge pixel would make the
      // sum fall short.
      EXPECT_EQ(image.count(c.colour) + image.count(c.paper), 120u * 40u)
          << "every pixel is the text colour or untouched: no key colour, no blend";
    }
  }
}

TEST_F(TextRenderingTest, TextOfTheImagesOwnColourChangesNothing) {
  // Black and white are the extremes, where a helper colour used to tell glyphs from background
  // could most easily coincide with the text or the image.
  for (const COLORREF c : {0x000000u, 0xFFFFFFu}) {
    Image image(80, 30, c);
    const std::vector<std::uint8_t> before = image.rgb;
    ASSERT_EQ(image.draw("Same", 2, 2, c), 1);
    EXPECT_EQ(image.rgb, before);
  }
}

TEST_F(TextRenderingTest, ClippingAtEveryEdgeMatchesACropOfTheWholeText) {
  // The whole text drawn at (40, 40) on a big image, then the same text drawn
  // on small images that are windows into the big one.
  Image big(200, 120, 0xFFFFFF);
  ASSERT_EQ(big.draw("Clipped text", 40, 40, 0x0000FF, 24), 1);
  struct Window {
    const char* edge;
    int left, top, width, height;
  };
  const Window windows[] = {
      {"left (negative x)", 60, 30, 100, 60},
      {"top (negative y)", 30, 50, 150, 60},
      {"right", 20, 30, 60, 60},
      {"bottom", 20, 20, 150, 35},
      {"all four", 55, 48, 40, 8},
  };
  for (const Window& w : windows) {
    SCOPED_TRACE(w.edge);
    Image small(w.width, w.height, 0xFFFFFF);
    // The text position is moved by the window's corner. For the window at (60, 30) the text
    // starts at (-20, 10), so its first 20 columns are cut off.
    ASSERT_EQ(small.draw("Clipped text", 40 - w.left, 40 - w.top, 0x0000FF, 24), 1);
    for (int y = 0; y < w.height; ++y) {
      for (int x = 0; x < w.width; ++x) {
        // Pixel (0, 0) of that window is compared with (60, 30) of the big image. Each window must
        // lie wholly inside 200 x 120, because at() does not check bounds.
        ASSERT_EQ(small.at(x, y), big.at(x + w.left, y + w.top)) << x << "," << y;
      }
    }
  }
}

TEST_F(TextRenderingTest, TextBeyondTheImageSucceedsAndChangesNothing) {
  Image image(50, 20, 0xFFFFFF);
  const std::vector<std::uint8_t> before = image.rgb;
  // One past the width of 50, then one past the height of 20, then far enough left that the whole
  // word ends before column 0. All three count as success.
  EXPECT_EQ(image.draw("far", 51, 0, 0), 1);
  EXPECT_EQ(image.draw("far", 0, 21, 0), 1);
  EXPECT_EQ(image.draw("far", -500, 0, 0), 1);
  EXPECT_EQ(GetLastImageError(), kErrNone);
  EXPECT_EQ(image.rgb, before);
}

TEST_F(TextRenderingTest, SizeIsTheCellHeight) {
  Image image(200, 80, 0xFFFFFF);
  ASSERT_EQ(image.draw("Hxg", 0, 10, 0, 40), 1);
  // Start values for an empty result: without any ink top stays 80 and bottom stays -1, and the
  // height check at the end fails.
  int top = 80, bottom = -1;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (image.at(x, y) == 0) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  EXPECT_GE(top, 10);
  EXPECT_LE(bottom, 10 + 40) << "ink stays within the 40-pixel cell";
  // Guards against a size that is ignored or far too small, which the two limits above would
  // accept. The text mixes a tall letter with one that reaches below the baseline.
  EXPECT_GT(bottom - top, 20);
}

TEST_F(TextRenderingTest, DrawTextWithFontErrors) {
  platform::LogicalFont font;
  font.height = 16;
  struct Case {
    const char* name;
    GraphicsCall fault;
    int nth;
    ImageError expected;
  };
  // Each row breaks one step of the drawing. Most steps share kErrDeviceContext; only creating the
  // font and reading the bits back have codes of their own.
  const Case cases[] = {
      {"memory context", GraphicsCall::kMemoryContext, 1, kErrDeviceContext},
      {"font", GraphicsCall::kCreateFont, 1, kErrCreateFont},
      {"font selection", GraphicsCall::kSelectFont, 1, kErrDeviceContext},
      {"bitmap", GraphicsCall::kCreateBitmap, 1, kErrDeviceContext},
      {"bitmap selection", GraphicsCall::kSelectBitmap, 1, kErrDeviceContext},
      {"brush", GraphicsCall::kCreateBrush, 1, kErrDeviceContext},
      {"screen for the read-back", GraphicsCall::kScreenContext, 1, kErrDeviceContext},
      {"reading the bits", GraphicsCall::kReadBitmapBits, 1, kErrDeviceBits},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image(40, 20, 0xFFFFFF);
    platform::FailGraphicsCallForTesting(c.fault, c.nth);
    EXPECT_EQ(DrawTextWithFont(image.rgb.data(), 40, 20, "Err", &font, 0, 0, 0), 0);
    EXPECT_EQ(GetLastImageError(), c.expected);
    // All 40 x 20 = 800 pixels are still white, so a failure at any of these steps leaves the
    // caller's image unchanged.
    EXPECT_EQ(image.count(0xFFFFFF), 800u);
    platform::ClearGraphicsFaultsForTesting();
  }
  Image image(40, 20, 0xFFFFFF);
  platform::FailNthBlockAllocationForTesting(1);
  EXPECT_EQ(DrawTextWithFont(image.rgb.data(), 40, 20, "Err", &font, 0, 0, 0), 0);
  EXPECT_EQ(GetLastImageError(), kErrNoMemory);
  platform::FailNthBlockAllocationForTesting(0);

  EXPECT_EQ(DrawTextWithFont(nullptr, 40, 20, "x", &font, 0, 0, 0), 0);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  EXPECT_EQ(DrawTextWithFont(image.rgb.data(), 40, 20, "x", nullptr, 0, 0, 0), 0);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  EXPECT_EQ(DrawTextWithFont(image.rgb.data(), 40, 20, "x", nullptr, 41, 0, 0), 1)
      << "past the right edge nothing is drawn, before the font is looked at";
  // Missing or empty text is nothing to draw and counts as success, unlike a missing image or
  // font.
  EXPECT_EQ(DrawTextWithFont(image.rgb.data(), 40, 20, nullptr, &font, 0, 0, 0), 1);
  EXPECT_EQ(DrawTextWithFont(image.rgb.data(), 40, 20, "", &font, 0, 0, 0), 1);
  EXPECT_EQ(image.count(0xFFFFFF), 800u);

  // The variant that takes a face name and size must pass on the same error codes as the one that
  // takes a font description.
  platform::FailGraphicsCallForTesting(GraphicsCall::kCreateFont);
  EXPECT_EQ(image.draw("x", 0, 0, 0), 0);
  EXPECT_EQ(GetLastImageError(), kErrCreateFont);
  platform::FailGraphicsCallForTesting(GraphicsCall::kMemoryContext);
  EXPECT_EQ(image.draw("x", 0, 0, 0), 0);
  EXPECT_EQ(GetLastImageError(), kErrDeviceContext);
}

// One rectangle and the number of pixels it should colour; zero means the rectangle is ignored.
struct FillCase {
  const char* name;
  int x, y, w, h;
  std::size_t filled;
};

TEST_F(TextRenderingTest, FillImageRectFillsOnlyRectanglesWhollyInside) {
  // Rectangles are not clipped: (1, 0) with width 6 reaches column 7 of 6 and fills nothing, not
  // the part that fits. In the last row 1 + 0x7FFFFFFF exceeds an int, so a plain sum could wrap
  // to a negative number and pass as inside.
  const FillCase cases[] = {
      {"the whole image", 0, 0, 6, 4, 24},
      {"one to the right", 1, 0, 6, 4, 0},
      {"inside", 1, 1, 3, 2, 6},
      {"to the bottom right corner", 3, 2, 3, 2, 6},
      {"empty", 2, 2, 0, 1, 0},
      {"negative corner", -1, 0, 2, 2, 0},
      {"negative size", 3, 3, -2, -2, 0},
      {"overflowing sum", 1, 0, 0x7FFFFFFF, 1, 0},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    Image image(6, 4, 0xFFFFFF);
    // An ignored rectangle still returns 1 with no error; the pixel count is the only sign that
    // nothing was filled.
    EXPECT_EQ(FillImageRect(image.rgb.data(), 6, 4, c.x, c.y, c.w, c.h, 0x010203), 1);
    EXPECT_EQ(GetLastImageError(), kErrNone);
    EXPECT_EQ(image.count(0x010203), c.filled);
  }
  EXPECT_EQ(FillImageRect(nullptr, 6, 4, 0, 0, 1, 1, 0), 0);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
}

TEST_F(TextRenderingTest, BlendImageMixesAndLeavesTheKeyOut) {
  Image black(3, 1, 0x000000);
  Image white(3, 1, 0xFFFFFF);
  ASSERT_EQ(BlendImage(black.rgb.data(), 3, 1, white.rgb.data(), 3, 1, 0, 0, 0.5, 0x123456), 1);
  // Half of 255 is 127.5, and the fraction is dropped, not rounded up.
  EXPECT_EQ(black.at(0, 0), MakeColorRef(127, 127, 127));

  Image dst(4, 3, 0x000000);
  Image src(3, 3, 0x0000FF);
  // Byte 12 starts pixel 4, which is (1, 1) in an image 3 wide. Red is the low byte of a COLORREF,
  // so 0x11 there gives 0x000011.
  src.rgb[3 * 4] = 0x11;  // the middle pixel becomes the key (0x000011)
  src.rgb[3 * 4 + 1] = 0;
  src.rgb[3 * 4 + 2] = 0;
  // At x = -1 source column 0 falls outside, column 1 lands at 0 and column 2 at 1. The key pixel
  // (1, 1) therefore belongs at (0, 1).
  ASSERT_EQ(BlendImage(dst.rgb.data(), 4, 3, src.rgb.data(), 3, 3, -1, 0, 7.0, 0x000011), 1);
  EXPECT_EQ(dst.at(0, 0), 0x0000FFu) << "opacity above 1 counts as 1";
  EXPECT_EQ(dst.at(0, 1), 0x000000u) << "the key pixel is left out";
  EXPECT_EQ(dst.at(1, 1), 0x0000FFu) << "source column 2 lands at x + 2 = 1";
  EXPECT_EQ(dst.at(2, 0), 0x000000u) << "past the source's right edge";
  EXPECT_EQ(BlendImage(dst.rgb.data(), 4, 3, src.rgb.data(), 3, 3, 0, 0, -2.0, 0x000011), 1);
  EXPECT_EQ(dst.at(0, 0), 0x0000FFu) << "opacity below 0 counts as 0";

  // The same buffer as source and destination is refused as a bad parameter.
  EXPECT_EQ(BlendImage(dst.rgb.data(), 4, 3, dst.rgb.data(), 4, 3, 0, 0, 1, 0), 0);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  EXPECT_EQ(BlendImage(nullptr, 4, 3, src.rgb.data(), 3, 3, 0, 0, 1, 0), 0);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
}

TEST_F(TextRenderingTest, ReplaceColorChangesExactMatchesOnly) {
  Image image(2, 2, 0x010203);
  // Byte 0 is the red of the first pixel, so it now differs from the searched colour by one in one
  // channel and must be left alone, which gives 3 matches out of 4.
  image.rgb[0] = 4;  // pixel 0 becomes 0x010204
  ReplaceColor(image.rgb.data(), 2, 2, 0x010203, 0xAABBCC);
  // The function returns nothing, so the last error is the only way to learn how it ended.
  EXPECT_EQ(GetLastImageError(), kErrNone);
  EXPECT_EQ(image.count(0xAABBCC), 3u);
  const std::vector<std::uint8_t> before = image.rgb;
  ReplaceColor(image.rgb.data(), 2, 2, 0xAABBCC, 0xAABBCC);
  EXPECT_EQ(image.rgb, before);
  ReplaceColor(nullptr, 2, 2, 0, 0);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
}

TEST_F(TextRenderingTest, ProgressCancelsTheRowLoops) {
  // The callback stays set beyond this call and affects later operations, so the test clears it at
  // the end.
  SetImageProgressCallback(CancelAtOnce);
  Image image(4, 4, 0xFFFFFF);
  Image other(4, 4, 0x000000);
  EXPECT_EQ(FillImageRect(image.rgb.data(), 4, 4, 0, 0, 4, 4, 0x0000FF), 0);
  EXPECT_EQ(GetLastImageError(), kErrCancelled);
  // Progress is reported after a row is finished, so cancelling at once leaves one row of 4 pixels
  // filled. Work already done is not undone.
  EXPECT_EQ(image.count(0x0000FF), 4u) << "the first row was done";
  EXPECT_EQ(BlendImage(image.rgb.data(), 4, 4, other.rgb.data(), 4, 4, 0, 0, 1, 0xFFFFFF), 0);
  EXPECT_EQ(GetLastImageError(), kErrCancelled);
  ReplaceColor(image.rgb.data(), 4, 4, 0xFFFFFF, 0x00FF00);
  EXPECT_EQ(GetLastImageError(), kErrCancelled);
  // Inside the text drawer the helpers are nested calls and never report.
  Image text(60, 20, 0xFFFFFF);
  // The callback that cancels is still set here, yet the text is drawn to the end and reports
  // success.
  EXPECT_EQ(text.draw("abc", 0, 0, 0), 1);
  EXPECT_EQ(GetLastImageError(), kErrNone);
  SetImageProgressCallback(nullptr);
}

}  // namespace
