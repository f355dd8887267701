// Drawing through a memory context: where shapes land pixel for pixel, how
// clipping, mixing and raster operations combine, monochrome and 8-bit
// bitmaps, and text.
#include <QImage>
#include <QPainter>
#include <vector>

#include <gtest/gtest.h>

#include "platform/graphics/device_context.h"
#include "platform/graphics/pixel_transfer.h"
#include "tests/support/render_graphics_fixture.h"
#include "tests/support/render_pixels.h"

namespace {

using platform::Bitmap;
using platform::DeviceContext;
using renderpixels::At;
using renderpixels::Count;

// A COLORREF holds red in its lowest byte, then green, then blue, so red is 0x0000FF and blue is
// 0xFF0000.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

// Sets the colour alone and relies on the default style of LogicalBrush being a solid fill.
platform::LogicalBrush Solid(COLORREF c) {
  platform::LogicalBrush b;
  b.colour = c;
  return b;
}

// A memory context drawing into a fresh bitmap filled with `paper`.
struct Canvas {
  std::unique_ptr<Bitmap> bitmap;
  std::unique_ptr<DeviceContext> dc;
  Canvas(int w, int h, COLORREF paper = kWhite, int depth = 32) {
    bitmap = Bitmap::Create(w, h, depth);
    dc = DeviceContext::CreateMemory(nullptr);
    // This has to precede the fill, because drawing on the stock bitmap of a fresh memory context
    // is refused.
    dc->SelectBitmap(bitmap.get());
    dc->FillRect(QRect(0, 0, w, h), Solid(paper));
  }
  // The context goes first, while the bitmap selected into it still exists.
  ~Canvas() { dc.reset(); }
  // Flushes before reading, so that what the context has drawn so far is in the bitmap's pixels.
  COLORREF at(int x, int y) {
    dc->FlushToBitmap();
    return At(*bitmap, x, y);
  }
  // A default-constructed area stands for the whole bitmap, so count(colour) covers all pixels.
  int count(COLORREF c, QRect area = QRect()) {
    dc->FlushToBitmap();
    return Count(*bitmap, c, area);
  }
};

using DrawingTest = GraphicsTest;

TEST_F(DrawingTest, RectangleLeavesOutItsRightAndBottomEdges) {
  Canvas c(10, 8);
  c.dc->SetBrush(Solid(kRed));
  // Covers columns 2 to 7 and rows 2 to 5. The pen takes the outer ring, which leaves columns 3 to
  // 6 and rows 3 to 4 for the brush: 4 x 2 red pixels.
  c.dc->Rectangle(2, 2, 8, 6);  // pen: black, one pixel
  for (int x = 2; x <= 7; ++x) {
    EXPECT_EQ(c.at(x, 2), kBlack) << x;
    EXPECT_EQ(c.at(x, 5), kBlack) << x;
  }
  for (int y = 2; y <= 5; ++y) {
    EXPECT_EQ(c.at(2, y), kBlack) << y;
    EXPECT_EQ(c.at(7, y), kBlack) << y;
  }
  EXPECT_EQ(c.count(kRed), 4 * 2);
  // Column 8 and row 6 are the right and bottom coordinates as passed, and stay untouched.
  EXPECT_EQ(c.at(8, 3), kWhite);
  EXPECT_EQ(c.at(4, 6), kWhite);

  // FillRect covers [left, right) x [top, bottom) and draws no outline.
  Canvas f(6, 6);
  f.dc->FillRect(QRect(1, 1, 3, 2), Solid(kBlue));
  EXPECT_EQ(f.count(kBlue), 6);
  // The same count inside the rectangle as in the whole bitmap proves that no blue pixel fell
  // outside it.
  EXPECT_EQ(f.count(kBlue, QRect(1, 1, 3, 2)), 6);
}

TEST_F(DrawingTest, NullPenAndNullBrushDrawNothing) {
  Canvas c(10, 10);
  platform::LogicalPen none;
  none.style = platform::kPenNull;
  // Pen and brush must both be null here: either one alone would still leave an outline or a
  // filled interior.
  c.dc->SetPen(none);
  platform::LogicalBrush hollow;
  hollow.style = platform::BrushStyle::kNull;
  c.dc->SetBrush(hollow);
  c.dc->Ellipse(0, 0, 10, 10);
  c.dc->Rectangle(1, 1, 9, 9);
  EXPECT_EQ(c.count(kWhite), 100);
}

TEST_F(DrawingTest, ClippingFollowsSaveAndRestore) {
  Canvas c(10, 10);
  // Saved before the clip is narrowed, so restoring brings back the unclipped state.
  c.dc->Save();
  c.dc->IntersectClipRect(2, 2, 6, 6);
  c.dc->ExcludeClipRect(3, 3, 4, 4);
  c.dc->FillRect(QRect(0, 0, 10, 10), Solid(kRed));
  // The intersection leaves columns and rows 2 to 5, 16 pixels, and the exclusion takes the single
  // pixel (3, 3) out of them.
  EXPECT_EQ(c.count(kRed), 16 - 1);
  EXPECT_EQ(c.at(3, 3), kWhite);
  c.dc->Restore(-1);
  c.dc->FillRect(QRect(0, 0, 10, 10), Solid(kBlue));
  EXPECT_EQ(c.count(kBlue), 100) << "the clip went with the restored state";
}

TEST_F(DrawingTest, MixModeXorTwiceRestoresThePicture) {
  Canvas c(8, 8, 0x336699);
  c.dc->SetMixMode(7);  // exclusive or with the pen and brush colours
  c.dc->SetBrush(Solid(0x00FF00));
  platform::LogicalPen none;
  none.style = platform::kPenNull;
  // With a null pen the brush alone does the mixing, so the expected value needs one exclusive or.
  c.dc->SetPen(none);
  c.dc->Rectangle(0, 0, 8, 8);
  // Green 0x66 xor 0xFF is 0x99, so the pixel becomes 0x339999.
  EXPECT_EQ(c.at(3, 3), 0x336699u ^ 0x00FF00u);
  c.dc->Rectangle(0, 0, 8, 8);
  // The same colour applied twice cancels out bit by bit, which brings all 64 pixels back.
  EXPECT_EQ(c.count(0x336699), 64);
}

// One raster operation and the colour it must leave where the copy landed.
struct RopCase {
  const char* name;
  std::uint32_t rop;
  COLORREF expected;  // for source 0x0F0F0F over destination 0x3355AA, brush 0xFF0000
};

TEST_F(DrawingTest, BlockTransfersCombineByTheirRasterOperation) {
  // The three colours hold differing bits, so the operations can be told apart. Source and
  // destination give 0x03050A by and, 0x3F5FAF by or, and 0x3C5AA5 by xor. The inverted values are
  // masked to 24 bits because the top byte of a COLORREF is not colour.
  const COLORREF src = 0x0F0F0F, dst = 0x3355AA, pat = 0xFF0000;
  const RopCase cases[] = {
      {"copy", platform::kRopSourceCopy, src},
      {"and", platform::kRopSourceAnd, src & dst},
      {"or", platform::kRopSourcePaint, src | dst},
      {"xor", platform::kRopSourceInvert, src ^ dst},
      {"inverted copy", platform::kRopNotSourceCopy, ~src & 0xFFFFFF},
      {"pattern", platform::kRopPatternCopy, pat},
      {"pattern xor", platform::kRopPatternInvert, pat ^ dst},
      {"invert", platform::kRopDestinationInvert, ~dst & 0xFFFFFF},
      {"black", platform::kRopBlackness, 0},
      {"white", platform::kRopWhiteness, 0xFFFFFF},
      {"merge copy (pattern and source)", 0x00C000CA, pat & src},
  };
  for (const RopCase& rc : cases) {
    SCOPED_TRACE(rc.name);
    // Both canvases are made anew for each case, since several operations read the old destination
    // pixels.
    Canvas source(4, 4, src);
    Canvas target(6, 6, dst);
    // The pattern operand is the brush of the destination context, not of the source.
    target.dc->SetBrush(Solid(pat));
    ASSERT_TRUE(platform::CopyArea(*target.dc, 1, 1, 4, 4, source.dc.get(), 0, 0, rc.rop));
    // (2, 2) lies inside the 4 x 4 block that starts at (1, 1), while (0, 0) lies outside.
    EXPECT_EQ(target.at(2, 2), rc.expected);
    EXPECT_EQ(target.at(0, 0), dst) << "outside the rectangle";
    // None of the expected colours equals dst, so exactly the 20 pixels around the block still
    // hold it.
    EXPECT_EQ(target.count(dst), 36 - 16);
  }
}

TEST_F(DrawingTest, MonochromeTransfersUseTheContextColours) {
  // Black bits become the destination's text colour, white ones its background.
  Canvas mono(2, 1, kWhite, 1);
  // Pixel 1 keeps the white paper, so the source has one bit of each kind.
  mono.dc->SetPixel(0, 0, kBlack);
  Canvas colour(2, 1);
  // The two colours are set on the destination. The bits themselves have no colour, so 0 turns red
  // and 1 turns blue.
  colour.dc->SetTextColour(kRed);
  colour.dc->SetBackgroundColour(kBlue);
  ASSERT_TRUE(
      platform::CopyArea(*colour.dc, 0, 0, 2, 1, mono.dc.get(), 0, 0, platform::kRopSourceCopy));
  EXPECT_EQ(colour.at(0, 0), kRed);
  EXPECT_EQ(colour.at(1, 0), kBlue);

  // Into monochrome: the source's background colour is white, the rest black.
  Canvas picture(2, 1, 0x123456);
  picture.dc->SetPixel(1, 0, 0x654321);
  // Matches pixel 0 and not pixel 1. Here it is the source context that supplies the colour to
  // compare with, unlike the opposite direction above.
  picture.dc->SetBackgroundColour(0x123456);
  Canvas bits(2, 1, kBlack, 1);
  ASSERT_TRUE(
      platform::CopyArea(*bits.dc, 0, 0, 2, 1, picture.dc.get(), 0, 0, platform::kRopSourceCopy));
  // The target started out black, so a white pixel can only come from the transfer.
  EXPECT_EQ(bits.at(0, 0), kWhite);
  EXPECT_EQ(bits.at(1, 0), kBlack);
  EXPECT_EQ(bits.bitmap->bitsPerPixel(), 1);
}

TEST_F(DrawingTest, EightBitBitmapsTakeTheClosestRealisedColour) {
  // The palette display must be in place before the canvases below create their contexts.
  platform::SetDisplayForTesting(PaletteDisplay());
  const COLORREF wanted = 0x204060;  // not one of the reserved colours
  {
    // Without a realised palette only the 20 reserved colours exist.
    Canvas c(2, 2, kWhite, 8);
    c.dc->FillRect(QRect(0, 0, 2, 2), Solid(wanted));
    EXPECT_NE(c.at(0, 0), wanted);
    // Dark red differs from the wanted colour by 0x20 in red, 0x40 in green and 0x20 in blue. The
    // bitmap stores the reserved colour, so the wanted one is lost.
    EXPECT_EQ(c.at(0, 0), 0x000080u) << "closest reserved colour (dark red)";
  }
  // Entries are red, green, blue and flags, so this is the wanted 0x204060 written in the other
  // order.
  auto palette =
      platform::Palette::Create(std::vector<platform::PaletteEntry>{{0x60, 0x40, 0x20, 0}});
  Canvas c(2, 2, kWhite, 8);
  c.dc->SelectPalette(palette.get(), false);
  // The palette has to be selected and realised before the fill: colours are matched against the
  // realised entries at drawing time. The result 1 is the single entry just mapped.
  EXPECT_EQ(c.dc->RealizePalette(), 1);
  c.dc->FillRect(QRect(0, 0, 2, 2), Solid(wanted));
  EXPECT_EQ(c.at(1, 1), wanted);
  const platform::SystemPaletteEntries system = platform::SystemPaletteSnapshot();
  // The reserved colours take indexes 0 to 9 and the last ten, which makes 10 the first free one.
  EXPECT_EQ(system[10].red, 0x60) << "the first free entry took the colour";
  // Puts the default palette back while the created one is still alive.
  c.dc->SelectPalette(platform::Palette::Default(), false);
}

TEST_F(DrawingTest, PieRunsCounterclockwiseFromStartToEnd) {
  Canvas c(21, 21);
  platform::LogicalPen none;
  none.style = platform::kPenNull;
  c.dc->SetPen(none);
  c.dc->SetBrush(Solid(kRed));
  // From 3 o'clock to 12 o'clock: the upper right quarter.
  c.dc->Pie(0, 0, 21, 21, 20, 10, 10, 0);
  // One probe sits in the middle of each quarter, and y grows downwards, so (15, 5) is upper
  // right. Run clockwise, the pie would cover the other three quarters instead.
  EXPECT_EQ(c.at(15, 5), kRed);
  EXPECT_EQ(c.at(5, 5), kWhite);
  EXPECT_EQ(c.at(5, 15), kWhite);
  EXPECT_EQ(c.at(15, 15), kWhite);
}

TEST_F(DrawingTest, HatchedBrushFillsItsGapsOnlyWhenOpaque) {
  platform::LogicalBrush hatch;
  hatch.style = platform::BrushStyle::kHatched;
  hatch.hatch = platform::kHatchCross;
  hatch.colour = kRed;
  for (const bool opaque : {true, false}) {
    SCOPED_TRACE(opaque ? "opaque" : "transparent");
    Canvas c(16, 16);
    c.dc->SetBackgroundColour(kBlue);
    c.dc->SetBackgroundMode(opaque ? platform::BackgroundMode::kOpaque
                                   : platform::BackgroundMode::kTransparent);
    c.dc->FillRect(QRect(0, 0, 16, 16), hatch);
    EXPECT_GT(c.count(kRed), 0);
    // The two comparisons work as a pair: in opaque mode the gaps are blue and no white is left,
    // in transparent mode the white paper shows through and no blue appears.
    EXPECT_EQ(c.count(kBlue) > 0, opaque);
    EXPECT_EQ(c.count(kWhite) > 0, !opaque);
  }
}

TEST_F(DrawingTest, DashedPenLeavesGaps) {
  Canvas c(100, 3);
  platform::LogicalPen dash;
  dash.style = platform::kPenDash;
  c.dc->SetPen(dash);
  // Transparent mode keeps the gaps as they were instead of filling them with the background
  // colour.
  c.dc->SetBackgroundMode(platform::BackgroundMode::kTransparent);
  c.dc->MoveTo(0, 1);
  c.dc->LineTo(100, 1);
  const int ink = c.count(kBlack);
  // An unbroken line would blacken about 100 pixels. The loose range accepts any dash pattern that
  // has real gaps.
  EXPECT_GT(ink, 50);
  EXPECT_LT(ink, 95);
}

TEST_F(DrawingTest, TextHasTheTextColourAndStaysInItsMeasuredBox) {
  Canvas c(200, 60);
  platform::LogicalFont font;
  font.height = 24;
  font.faceName = "Tahoma";
  c.dc->SetFontDescription(font);
  c.dc->SetTextColour(kRed);
  c.dc->SetBackgroundMode(platform::BackgroundMode::kTransparent);
  // Measured with the font already set, because the box is used below as the limit for the drawn
  // text.
  const QSize box = c.dc->MeasureText("Wide text");
  ASSERT_GT(box.width(), 40);
  EXPECT_NEAR(box.height(), 24, 1) << "a positive height is the cell height";
  c.dc->TextOut(10, 20, "Wide text");
  EXPECT_GT(c.count(kRed), 20);
  // Antialiased edges are blends of red and white, all inside the box.
  const QRect inside(QPoint(10, 20), box);
  // The left side is the number of white pixels outside the box, the right side the number of all
  // pixels there. They agree only if nothing outside was touched.
  EXPECT_EQ(c.count(kWhite) - c.count(kWhite, inside), 200 * 60 - box.width() * box.height());
}

TEST_F(DrawingTest, TextAlignmentPlacesTheReferencePoint) {
  platform::LogicalFont font;
  // A negative height asks for the height of the characters, not of the cell as in the test above.
  font.height = -20;
  // The value 0 stands for left alignment, the case in which ink starts at the reference point.
  for (const unsigned align : {0u, platform::kAlignRight, platform::kAlignCenter}) {
    SCOPED_TRACE(align);
    Canvas c(200, 40);
    c.dc->SetFontDescription(font);
    // The horizontal flag is combined with the baseline flag, so y = 30 below is the line the
    // letters stand on.
    c.dc->SetTextAlign(align | platform::kAlignBaseline);
    c.dc->SetBackgroundMode(platform::BackgroundMode::kTransparent);
    c.dc->TextOut(100, 30, "HHHH");
    // Fewer white pixels than the half contains means that there is ink in it. Centred text must
    // show ink in both halves, left and right aligned text in one.
    const bool inkLeft = c.count(kWhite, QRect(0, 0, 100, 40)) < 100 * 40;
    const bool inkRight = c.count(kWhite, QRect(100, 0, 100, 40)) < 100 * 40;
    EXPECT_EQ(inkLeft, align != 0) << "ink left of the reference point";
    EXPECT_EQ(inkRight, align != platform::kAlignRight) << "ink right of it";
    // Checks rows 31 to 39 across the full width.
    EXPECT_EQ(c.count(kWhite, QRect(0, 31, 200, 9)), 200 * 9) << "H has nothing below the baseline";
  }
}

TEST_F(DrawingTest, ExtTextOutFillsAndClipsItsRectangle) {
  Canvas c(100, 40);
  platform::LogicalFont font;
  font.height = 30;
  c.dc->SetFontDescription(font);
  c.dc->SetBackgroundColour(kBlue);
  // With transparent text the blue can only come from the opaque option, which fills the rectangle
  // whatever the background mode.
  c.dc->SetBackgroundMode(platform::BackgroundMode::kTransparent);
  const QRect rect(0, 0, 20, 40);
  c.dc->ExtTextOut(5, 5, platform::kTextOptionOpaque | platform::kTextOptionClipped, &rect,
                   "MMMMMMMM", {});
  // Eight wide letters at this height run far past column 20, so white beyond it shows that the
  // clip holds.
  EXPECT_EQ(c.count(kWhite, QRect(20, 0, 80, 40)), 80 * 40) << "clipped to the rectangle";
  EXPECT_GT(c.count(kBlue, rect), 0) << "the rectangle is filled with the background";
  EXPECT_EQ(c.count(kBlue, QRect(20, 0, 80, 40)), 0);
}

TEST_F(DrawingTest, MonochromeTextIsBlackAndWhiteOnly) {
  Canvas c(120, 30, kBlack, 1);
  platform::LogicalFont font;
  font.height = 22;
  c.dc->SetFontDescription(font);
  c.dc->SetTextColour(kWhite);
  c.dc->SetBackgroundMode(platform::BackgroundMode::kTransparent);
  c.dc->TextOut(2, 2, "Quality");
  EXPECT_GT(c.count(kWhite), 30);
  // Both counts together make up all 3600 pixels, so no blended edge colour has got in.
  EXPECT_EQ(c.count(kWhite) + c.count(kBlack), 120 * 30);
}

TEST_F(DrawingTest, BoundsAccumulationMeasuresWithoutPainting) {
  Canvas c(50, 50);
  // Until the matching End call, drawing only widens a box. The picture is measured this way and
  // its pixels stay as they are.
  c.dc->BeginBoundsAccumulation();
  c.dc->Rectangle(5, 6, 20, 30);
  c.dc->MoveTo(40, 45);
  c.dc->LineTo(41, 45);
  const std::optional<QRectF> bounds = c.dc->EndBoundsAccumulation();
  ASSERT_TRUE(bounds);
  // The box must hold both the rectangle and the line. Inequalities are used because pen width may
  // push its edges outwards.
  EXPECT_LE(bounds->left(), 5);
  EXPECT_LE(bounds->top(), 6);
  EXPECT_GE(bounds->right(), 40);
  EXPECT_GE(bounds->bottom(), 45);
  // All 50 x 50 pixels are still paper.
  EXPECT_EQ(c.count(kWhite), 2500);
}

}  // namespace

// Part of a 24-bit picture copied onto a painter, as the view paints a large
// picture: the same pixels whether they are painted straight from the
// picture's own block or read out first (a mirrored copy, another raster
// operation, or a source running past the picture's edge).
TEST_F(DrawingTest, PartsOfATrueColourPictureArriveExactly) {
  constexpr int kW = 7, kH = 5;
  std::vector<std::uint8_t> rgb(kW * kH * 3);
  // The factor is odd, so the 105 bytes are all different modulo 256, and a pixel or channel read
  // from the wrong place shows up.
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 37 + 11);
  // Gives the expected colour straight from the byte array, with rows packed without padding: (2,
  // 1) starts at byte (1 x 7 + 2) x 3 = 27.
  const auto sourcePixel = [&](int x, int y) {
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kW + x) * 3];
    return qRgb(p[0], p[1], p[2]) & 0xFFFFFF;
  };
  // A source rectangle and how it is transferred. The size serves for the destination too, as no
  // case scales.
  struct Case {
    const char* name;
    int xSrc, ySrc, width, height;  // destination at (1, 1)
    bool mirrored;
    std::uint32_t rop;
  };
  const Case cases[] = {
      {"middle part", 2, 1, 4, 3, false, platform::kRopSourceCopy},
      {"whole picture", 0, 0, kW, kH, false, platform::kRopSourceCopy},
      {"mirrored part", 2, 1, 4, 3, true, platform::kRopSourceCopy},
      {"part combined by xor", 2, 1, 4, 3, false, platform::kRopSourceInvert},
      {"past the right and bottom edges", 4, 3, 5, 4, false, platform::kRopSourceCopy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The bitmap works on the array's own memory, so rgb has to outlive it.
    std::unique_ptr<Bitmap> picture = Bitmap::OverRgb(rgb.data(), kW, kH);
    ASSERT_NE(picture, nullptr);
    std::unique_ptr<DeviceContext> memory = DeviceContext::CreateMemory(nullptr);
    ASSERT_NE(memory->SelectBitmap(picture.get()), nullptr);

    constexpr QRgb kPaper = 0xFF3355AA;
    // One pixel larger on each side, so that writing outside the destination would damage the
    // visible border.
    QImage screen(kW + 2, kH + 2, QImage::Format_RGB32);
    screen.fill(kPaper);
    {
      QPainter painter(&screen);
      platform::DeviceDescription screenDevice;
      screenDevice.width = screen.width();
      screenDevice.height = screen.height();
      // Declared after the painter and therefore destroyed before it. The enclosing block ends
      // both before the image is read.
      std::unique_ptr<DeviceContext> dc = DeviceContext::ForPainter(painter, screenDevice);
      ASSERT_NE(dc, nullptr);
      // The mirrored case starts at the right edge and gives a negative width: for 4 columns, x =
      // 5 and width -4 cover columns 1 to 4.
      const bool ok =
          c.mirrored ? platform::StretchArea(*dc, 1 + c.width, 1, -c.width, c.height, memory.get(),
                                             c.xSrc, c.ySrc, c.width, c.height, c.rop)
                     : platform::CopyArea(*dc, 1, 1, c.width, c.height, memory.get(), c.xSrc,
                                          c.ySrc, c.rop);
      ASSERT_TRUE(ok);
    }
    // Takes the picture out of the memory context now that the transfer is done.
    memory->SelectBitmap(Bitmap::StockMonochrome());
    for (int y = 0; y < screen.height(); ++y) {
      for (int x = 0; x < screen.width(); ++x) {
        const QRgb paper = kPaper & 0xFFFFFF;
        QRgb expected = paper;
        const int dx = x - 1, dy = y - 1;
        // Positions outside the destination keep the paper as their expected value, so the loop
        // checks the border as well.
        if (dx >= 0 && dy >= 0 && dx < c.width && dy < c.height) {
          // When mirrored, the source column runs backwards: with xSrc 2 and width 4, dx 0 reads
          // column 5 and dx 3 reads column 2.
          const int sx = c.xSrc + (c.mirrored ? c.width - 1 - dx : dx);
          const int sy = c.ySrc + dy;
          // Pixels beyond the picture are black.
          const QRgb from = sx < kW && sy < kH ? sourcePixel(sx, sy) : 0;
          // Copying from beyond the edge still overwrites the paper, with black. In the last case
          // that concerns source columns from 7 and rows from 5.
          expected = c.rop == platform::kRopSourceInvert ? (from ^ paper) : from;
        }
        ASSERT_EQ(screen.pixel(x, y) & 0xFFFFFF, expected) << x << "," << y;
      }
    }
  }
}

// Copying within one picture reads the pixels before any are overwritten.
TEST_F(DrawingTest, OverlappingCopyWithinOneBitmapMovesThePixels) {
  constexpr int kW = 6;
  std::vector<std::uint8_t> rgb(kW * 1 * 3);
  // Only the red bytes are set, to 10, 20 and so on up to 60, so one channel is enough to follow
  // the pixels.
  for (int x = 0; x < kW; ++x) rgb[x * 3] = static_cast<std::uint8_t>(10 * (x + 1));
  std::unique_ptr<Bitmap> picture = Bitmap::OverRgb(rgb.data(), kW, 1);
  std::unique_ptr<DeviceContext> dc = DeviceContext::CreateMemory(nullptr);
  ASSERT_NE(dc->SelectBitmap(picture.get()), nullptr);
  // Moves pixels 0 to 4 one place to the right, within one context. Copied in place from left to
  // right, the first value would smear and give 10 everywhere.
  ASSERT_TRUE(platform::CopyArea(*dc, 1, 0, kW - 1, 1, dc.get(), 0, 0, platform::kRopSourceCopy));
  dc->FlushToBitmap();
  dc->SelectBitmap(Bitmap::StockMonochrome());
  // The bitmap shares the array's memory, so after the flush the moved pixels can be read from
  // rgb. The 60 has been overwritten by 50.
  const std::vector<std::uint8_t> reds = {rgb[0], rgb[3], rgb[6], rgb[9], rgb[12], rgb[15]};
  EXPECT_EQ(reds, (std::vector<std::uint8_t>{10, 10, 20, 30, 40, 50}));
}
