// The painted caption: the gradient's integer arithmetic, the lightness rule,
// and the bitmaps the real main window caches and rebuilds.
#include <QEvent>
#include <QFontMetrics>

#include "app/ui/controls/caption_bar.h"
#include "app/ui/controls/caption_gradient.h"
#include "app/ui/controls/caption_painter.h"
#include "app/ui/controls/window_edge_grip.h"
#include "tests/support/app_ui_fixture.h"
#include "tests/support/wait_until.h"

namespace {

// Checks the band list from right to left: the pure-colour band, then the stepped bands, then the
// black remainder. With the numbers here that makes 1 + 71 + 1 = 73 bands, which touch without
// gaps or overlaps.
TEST(CaptionGradient, SixHundredPixels) {
  const CaptionRgb c{200, 100, 50};
  const std::vector<CaptionBand> bands = ActiveCaptionBands(600, c);
  // Fatal on purpose: front() and back() below are undefined on an empty vector, and the loop
  // needs at least one band between the two special ones.
  ASSERT_GE(bands.size(), 3u);
  // x starts at 500 (w0 = 500); the right 100 pixels are the pure colour.
  EXPECT_EQ(bands.front().x, 500);
  EXPECT_EQ(bands.front().width, 100);
  EXPECT_EQ(bands.front().colour, c);
  // Bands of step 7 leftwards, then black on what is left (500 = 71 * 7 + 3).
  EXPECT_EQ(bands.back().x, 0);
  EXPECT_EQ(bands.back().width, 3);
  EXPECT_EQ(bands.back().colour, (CaptionRgb{0, 0, 0}));
  // The left edge of the band just checked. It starts at the left edge of the pure-colour band and
  // moves left by 7 per turn, so any gap or overlap shows up as a mismatch.
  int expectedRight = 500;
  for (size_t i = 1; i + 1 < bands.size(); ++i) {
    EXPECT_EQ(bands[i].width, 7) << i;
    EXPECT_EQ(bands[i].x + bands[i].width, expectedRight) << i;
    expectedRight = bands[i].x;
  }
  // The last stepped band must end where the black remainder begins: 500 - 71 * 7 = 3.
  EXPECT_EQ(expectedRight, 3);
  // Colours by hand: d = (500 - x)^2, component - component * d / 250000.
  auto bandAt = [&](int x) {
    for (const CaptionBand& b : bands) {
      if (x >= b.x && x < b.x + b.width) return b.colour;
    }
    // No real colour has negative components, so a column that no band covers fails the comparison
    // instead of matching by accident.
    return CaptionRgb{-1, -1, -1};
  };
  EXPECT_EQ(bandAt(493), (CaptionRgb{200, 100, 50}));  // d = 49: nothing taken off yet
  // 252 = 36 * 7, so 248 is the left edge of a band. The amounts taken off are cut to integers:
  // 200 * 63504 / 250000 = 50.8 gives 50, 25.4 gives 25 and 12.7 gives 12, leaving 150, 75 and 38.
  EXPECT_EQ(bandAt(248), (CaptionRgb{150, 75, 38}));   // d = 63504
  EXPECT_EQ(bandAt(3), (CaptionRgb{3, 2, 1}));         // d = 247009
}

TEST(CaptionGradient, StepFollowsTheWidth) {
  struct Case {
    int width;
    // Expected width of the bands between the first and the last. The cases agree with W * 5 / 6
    // divided by 64 in integers, but at least 1: 153 gives 127 and step 1, 154 gives 128 and step
    // 2, 1200 gives 1000 and step 15.
    int step;
  };
  // W * 5 / 6 below 128 gives bands of one pixel.
  for (const Case c : {Case{150, 1}, Case{153, 1}, Case{154, 2}, Case{60, 1}, Case{1200, 15}}) {
    const std::vector<CaptionBand> bands = ActiveCaptionBands(c.width, CaptionRgb{255, 255, 255});
    int covered = 0;
    for (size_t i = 0; i < bands.size(); ++i) {
      covered += bands[i].width;
      // The first band is the pure-colour part and the last one takes the remainder, so neither
      // has to have the step width. For 1200 the remainder is 1000 - 66 * 15 = 10.
      if (i > 0 && i + 1 < bands.size()) {
        EXPECT_EQ(bands[i].width, c.step) << c.width;
      }
    }
    EXPECT_EQ(covered, c.width) << "bands cover the caption exactly, width " << c.width;
  }
}

TEST(CaptionGradient, WideCaptionsDoNotOverflow) {
  // 255 * 4000^2 does not fit in 32 bits; the colours must still fall
  // monotonically towards black.
  const std::vector<CaptionBand> bands = ActiveCaptionBands(4800, CaptionRgb{255, 255, 255});
  // 4800 * 5 / 6 = 4000, so the largest product is 4,080,000,000, above the signed 32-bit limit of
  // 2,147,483,647. Wrapped arithmetic would show as a colour that brightens again or turns
  // negative. Bands run from right to left, so a higher index must not be brighter, and red stands
  // for the three channels because they start equal.
  for (size_t i = 1; i < bands.size(); ++i) {
    EXPECT_LE(bands[i].colour.r, bands[i - 1].colour.r) << i;
    EXPECT_GE(bands[i].colour.r, 0) << i;
  }
}

TEST(CaptionGradient, LightnessRule) {
  struct Case {
    CaptionRgb text;
    // On a scale of 0 to 240. The expected values agree with (largest + smallest component) * 240
    // / 510 cut to an integer: blue 128 gives 60.2, so 60.
    int lightness;
    bool replacedByWhite;
  };
  // The rows with 95 and 96 sit on either side of the limit: lightness 89 is replaced by white, 90
  // is kept.
  const Case cases[] = {
      {{0, 0, 0}, 0, true},      {{0, 0, 128}, 60, true},       {{95, 95, 95}, 89, true},
      {{96, 96, 96}, 90, false}, {{255, 255, 255}, 240, false}, {{255, 0, 0}, 120, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CaptionLightness(c.text), c.lightness) << c.text.r;
    const CaptionRgb drawn = ActiveDocumentTitleColour(c.text);
    // Text that was white already is drawn white too, but that is no replacement, so the second
    // half of the condition rules it out.
    EXPECT_EQ(drawn == (CaptionRgb{255, 255, 255}) && !(c.text == drawn), c.replacedByWhite)
        << c.text.r;
  }
}

// Starts the real application with known metrics and a known active colour, so that the tests can
// compare exact pixels with the values worked out for the bare gradient.
class CaptionWindowTest : public AppUiTest {
 protected:
  void SetUp() override {
    AppUiTest::SetUp();
    // Fixed metrics so that a 608-pixel window has a 600-pixel caption.
    SetSystemMetricForTesting(SystemMetric::SizingFrameWidth, 4);
    SetSystemMetricForTesting(SystemMetric::SizingFrameHeight, 4);
    // Set before Start(), so no palette event is sent here. Tests that change a colour later send
    // one to the window themselves.
    SetSystemColourForTesting(SystemColour::ActiveCaption, QColor(200, 100, 50));
    ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
    // The caption lies inside the sizing frame: 608 - 2 * 4 = 600.
    Frame()->resize(608, 400);
  }
};

// qRgb sets the alpha byte to 255. Comparisons with these values mask both sides to the lower 24
// bits, so the bitmap's alpha does not matter.
QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b); }

TEST_F(CaptionWindowTest, ActiveBitmapOfASixHundredPixelCaption) {
  const QImage& bitmap = Frame()->CaptionBitmap(true);
  // Fatal because the columns read below, up to 599, must exist.
  ASSERT_EQ(bitmap.width(), 600);
  // Row 0 holds nothing but the background.
  for (int x = 500; x < 600; ++x)
    ASSERT_EQ(bitmap.pixel(x, 0) & 0xFFFFFF, Rgb(200, 100, 50) & 0xFFFFFF) << x;
  for (int x = 0; x < 3; ++x) ASSERT_EQ(bitmap.pixel(x, 0) & 0xFFFFFF, 0u) << x;
  EXPECT_EQ(bitmap.pixel(3, 0) & 0xFFFFFF, Rgb(3, 2, 1) & 0xFFFFFF);
  EXPECT_EQ(bitmap.pixel(248, 0) & 0xFFFFFF, Rgb(150, 75, 38) & 0xFFFFFF);
  // The band covers columns 248 to 254. Column 255 starts the next one to the right, where d =
  // 245^2 = 60025 takes 48 off the red and leaves 152 instead of 150.
  EXPECT_EQ(bitmap.pixel(254, 0), bitmap.pixel(248, 0)) << "one band of 7";
  EXPECT_NE(bitmap.pixel(255, 0), bitmap.pixel(248, 0));
  // The caption widget shows that bitmap in the caption rectangle.
  EXPECT_EQ(Frame()->Caption()->mapTo(Frame(), QPoint(0, 0)), QPoint(4, 4));
  EXPECT_EQ(Frame()->Caption()->width(), 600);
}

// On a screen of twice the density the caption is painted in device pixels:
// twice as many of them, the gradient bands twice as wide, and made anew when
// the window moves to a screen of another density.
TEST_F(CaptionWindowTest, BitmapAtTwiceTheDensity) {
  // Uses a painter of its own rather than the window's, so the build count starts afresh and the
  // density can be set without a second screen. The fixture still supplies the frame metrics.
  CaptionContent content;
  content.windowSize = QSize(608, 400);
  content.applicationTitle = QStringLiteral("Korrin");
  content.documentTitle = QStringLiteral("picture.png");
  CaptionPainter painter;
  // Held by value, because the next Bitmap() call makes the painter build another image and this
  // one is still needed for comparison.
  const QImage coarse = painter.Bitmap(true, content);
  content.pixelRatio = 2.0;
  const QImage& fine = painter.Bitmap(true, content);
  // Everything but the density is the same in the two requests, so a second build shows that the
  // density alone makes the cached bitmap stale.
  EXPECT_EQ(painter.BuildCountForTesting(), 2);
  ASSERT_EQ(coarse.width(), 600);
  ASSERT_EQ(fine.size(), coarse.size() * 2);
  EXPECT_EQ(fine.devicePixelRatio(), 2.0);
  EXPECT_EQ(fine.pixel(5, 0) & 0xFFFFFF, 0u) << "the black left end, 3 logical pixels";
  // Device column 6 is the first half of logical column 3, the first one that is not black.
  EXPECT_EQ(fine.pixel(6, 0), coarse.pixel(3, 0));
  EXPECT_EQ(fine.pixel(496, 0), coarse.pixel(248, 0));
  // 509 = 2 * 254 + 1 is the last device column of the logical band 248 to 254.
  EXPECT_EQ(fine.pixel(509, 0), coarse.pixel(248, 0)) << "one band of 7 logical pixels";
  // The text has finer detail than the coarse bitmap can hold: some device
  // pixel differs from the logical pixel it lies in.
  bool finer = false;
  for (int y = 0; y < fine.height() && !finer; ++y) {
    for (int x = 40; x < 400 && !finer; ++x) finer = fine.pixel(x, y) != coarse.pixel(x / 2, y / 2);
  }
  EXPECT_TRUE(finer);
}

TEST_F(CaptionWindowTest, InactiveBitmapIsFlat) {
  SetSystemColourForTesting(SystemColour::InactiveCaption, QColor(128, 128, 128));
  QEvent change(QEvent::ApplicationPaletteChange);
  // sendEvent delivers the event before it returns, so the window has dealt with the new colour
  // when the bitmap is fetched.
  QCoreApplication::sendEvent(Frame(), &change);
  const QImage& bitmap = Frame()->CaptionBitmap(false);
  for (int x = 0; x < bitmap.width(); ++x) {
    ASSERT_EQ(bitmap.pixel(x, 0) & 0xFFFFFF, Rgb(128, 128, 128) & 0xFFFFFF) << x;
  }
}

TEST_F(CaptionWindowTest, BitmapsAreCachedAndRebuiltOnTextSizeAndColourChanges) {
  // A reference, so the counts read later are those of the window's own painter.
  const CaptionPainter& painter = Frame()->Painter();
  Frame()->CaptionBitmap(true);
  // A starting point rather than a fixed number: the checks below do not depend on how often the
  // bitmap was built before.
  const int builds = painter.BuildCountForTesting();
  Frame()->CaptionBitmap(true);
  EXPECT_EQ(painter.BuildCountForTesting(), builds) << "a repaint copies the cached bitmap";

  // Changes the text without touching size or colour. The exact count of one more build also fails
  // if the painter rebuilds more often than needed.
  Doc()->SetPathName(QStringLiteral("/pictures/beach.jpg"));
  EXPECT_EQ(Frame()->windowTitle(), "Korrin beach.jpg");
  Frame()->CaptionBitmap(true);
  EXPECT_EQ(painter.BuildCountForTesting(), builds + 1) << "new window text";

  Frame()->resize(500, 400);
  // 500 - 2 * 4 = 492.
  EXPECT_EQ(Frame()->CaptionBitmap(true).width(), 492);
  EXPECT_EQ(painter.BuildCountForTesting(), builds + 2) << "new size";

  SetSystemColourForTesting(SystemColour::ActiveCaption, QColor(0, 128, 0));
  QEvent change(QEvent::ApplicationPaletteChange);
  QCoreApplication::sendEvent(Frame(), &change);
  const QImage& recoloured = Frame()->CaptionBitmap(true);
  // Column 452 lies in the pure-colour part, which starts at 492 * 5 / 6 = 410. A bitmap left over
  // from before the event would still show the old colour here.
  EXPECT_EQ(recoloured.pixel(recoloured.width() - 40, 0) & 0xFFFFFF, Rgb(0, 128, 0) & 0xFFFFFF);
}

// The brightest pixel of the document title's part of the caption.
int BrightestIn(const QImage& image, int left, int right) {
  // Takes the largest single channel, not a lightness. Columns run from left up to but not
  // including right, and an empty range gives 0.
  int best = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = left; x < right; ++x) {
      const QRgb c = image.pixel(x, y);
      best = std::max({best, qRed(c), qGreen(c), qBlue(c)});
    }
  }
  return best;
}

TEST_F(CaptionWindowTest, DarkCaptionTextBecomesWhiteForTheDocumentTitle) {
  // A black active colour makes the whole gradient black, so any brightness found between the two
  // columns comes from the title text. The palette event below covers this change and the text
  // colour together.
  SetSystemColourForTesting(SystemColour::ActiveCaption, QColor(0, 0, 0));
  Doc()->SetTitle(QStringLiteral("a-long-document-title-that-runs-over-most-of-the-caption"));
  const int left = 250, right = 480;  // well past "Korrin ", before the buttons

  SetSystemColourForTesting(SystemColour::CaptionText, QColor(20, 20, 20));
  QEvent change(QEvent::ApplicationPaletteChange);
  QCoreApplication::sendEvent(Frame(), &change);
  // Grey 20 has lightness 18, well under the limit of 90. The bound of 200 instead of 255 leaves
  // room for smoothed glyph edges.
  EXPECT_GE(BrightestIn(Frame()->CaptionBitmap(true), left, right), 200) << "drawn in white";

  SetSystemColourForTesting(SystemColour::CaptionText, QColor(100, 100, 100));
  // The same event object can be sent again, since sendEvent does not take ownership of it.
  QCoreApplication::sendEvent(Frame(), &change);
  const int brightest = BrightestIn(Frame()->CaptionBitmap(true), left, right);
  // The lower bound proves that text was drawn at all; without it an empty black caption would
  // pass the next check.
  EXPECT_GT(brightest, 40);
  EXPECT_LE(brightest, 110) << "lightness 94 keeps the caption text colour";
}

TEST_F(CaptionWindowTest, UntitledInWindowTextAndCaption) {
  EXPECT_EQ(Frame()->windowTitle(), "Korrin Untitled");
  EXPECT_EQ(Frame()->CurrentCaptionContent().documentTitle, "Untitled");
  // A null title falls back to the same word as a new document, so the window text does not end
  // after the application name.
  Doc()->SetTitle(QString());
  EXPECT_EQ(Frame()->windowTitle(), "Korrin Untitled");
  Doc()->SetPathName(QStringLiteral("/a/b.png"));
  EXPECT_EQ(Frame()->windowTitle(), "Korrin b.png");
  // Run while a path is set, so the checks after it show that the command clears both the title
  // and the path.
  ASSERT_TRUE(Frame()->RouteCommand(57600)) << "New";
  EXPECT_EQ(Frame()->windowTitle(), "Korrin Untitled");
  EXPECT_TRUE(Doc()->GetPathName().isEmpty());
}

TEST_F(CaptionWindowTest, CaptionButtonsCloseMaximiseAndMinimise) {
  Frame()->show();
  CaptionBar* caption = Frame()->Caption();
  // Computed from the caption's current width, so the clicks below land where the buttons are. The
  // two optional rectangles are checked before they are dereferenced.
  const CaptionLayout layout = ComputeCaptionLayout(caption->width(), true, true);
  ASSERT_TRUE(layout.maximize && layout.minimize);
  EXPECT_EQ(caption->ButtonAt(layout.close.center()), CaptionButton::Close);
  EXPECT_EQ(caption->ButtonAt(layout.icon.center()), std::nullopt);

  QTest::mouseClick(caption, Qt::LeftButton, {}, layout.maximize->center());
  // The window state may change only after events have been processed, so the test waits instead
  // of checking at once.
  ASSERT_TRUE(uitest::WaitUntil([&] { return Frame()->isMaximized(); }));
  // The same place answers as a different button once the window is maximised, and clicking it
  // again undoes the change.
  EXPECT_EQ(caption->ButtonAt(layout.maximize->center()), CaptionButton::Restore);
  QTest::mouseClick(caption, Qt::LeftButton, {}, layout.maximize->center());
  ASSERT_TRUE(uitest::WaitUntil([&] { return !Frame()->isMaximized(); }));

  // A press that leaves the button before it is released does nothing.
  QTest::mousePress(caption, Qt::LeftButton, {}, layout.close.center());
  QTest::mouseMove(caption, QPoint(caption->width() / 2, 3));
  QTest::mouseRelease(caption, Qt::LeftButton, {}, QPoint(caption->width() / 2, 3));
  // This has to come before the real click on Close, which hides the window.
  EXPECT_TRUE(Frame()->isVisible());

  QTest::mouseClick(caption, Qt::LeftButton, {}, layout.close.center());
  ASSERT_TRUE(uitest::WaitUntil([&] { return !Frame()->isVisible(); }));
}

TEST(CaptionLayout, ButtonsAndTextArea) {
  // The overrides outlive a single call, so they are cleared first to drop values left by other
  // tests and again at the end to leave none behind.
  ClearSystemOverridesForTesting();
  SetSystemMetricForTesting(SystemMetric::CaptionButtonWidth, 18);
  SetSystemMetricForTesting(SystemMetric::CaptionButtonHeight, 18);
  const CaptionLayout l = ComputeCaptionLayout(600, true, true);
  // Both corners are inclusive, so 2 to 17 is 16 pixels. The buttons are 16 by 14 inside their 18
  // by 18 metric. Close ends 2 pixels before the right edge, a gap of 2 separates it from
  // maximize, and minimize touches maximize.
  EXPECT_EQ(l.icon, QRect(QPoint(2, 1), QPoint(17, 16)));
  EXPECT_EQ(l.close, QRect(QPoint(582, 2), QPoint(597, 15)));
  EXPECT_EQ(*l.maximize, QRect(QPoint(564, 2), QPoint(579, 15)));
  EXPECT_EQ(*l.minimize, QRect(QPoint(548, 2), QPoint(563, 15)));
  EXPECT_EQ(l.textLeft, 20);
  EXPECT_EQ(l.textRight, 546);
  const CaptionLayout closeOnly = ComputeCaptionLayout(600, false, false);
  EXPECT_FALSE(closeOnly.maximize.has_value());
  // The text ends 2 pixels left of the leftmost button: 548 - 2 = 546 with three buttons, 582 - 2
  // = 580 with Close alone.
  EXPECT_EQ(closeOnly.textRight, 580);
  ClearSystemOverridesForTesting();
}

}  // namespace

namespace {

TEST(WindowEdgeGrip, ResizedGeometryHoldsTheOtherEdgesAndTheMinimum) {
  // Position and size, not two corners: the edges lie at 100 and 500 across, and at 100 and 400
  // down.
  const QRect start(100, 100, 400, 300);
  const QSize minimum(200, 150);
  struct Case {
    const char* name;
    Qt::Edges edges;
    // How far the mouse moved since the press. A component that does not belong to a dragged edge
    // is ignored, as the 9 in the first case shows.
    QPoint delta;
    QRect expected;
  };
  // Dragging a left or top edge changes position and size together, so the opposite edge stays
  // put. At the minimum the position must stop as well: moving left by 500 would leave a width of
  // -100, so the width stays at 200 and x at 500 - 200 = 300. Otherwise the window would slide
  // along.
  const Case cases[] = {
      {"right grows", Qt::RightEdge, {50, 9}, QRect(100, 100, 450, 300)},
      {"left shrinks", Qt::LeftEdge, {30, 0}, QRect(130, 100, 370, 300)},
      {"top grows", Qt::TopEdge, {0, -40}, QRect(100, 60, 400, 340)},
      {"bottom-right corner", Qt::BottomEdge | Qt::RightEdge, {-20, 10}, QRect(100, 100, 380, 310)},
      {"left stops at the minimum", Qt::LeftEdge, {500, 0}, QRect(300, 100, 200, 300)},
      {"top-left corner at the minimum",
       Qt::TopEdge | Qt::LeftEdge,
       {900, 900},
       QRect(300, 250, 200, 150)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowEdgeGrip::ResizedGeometry(start, c.edges, c.delta, minimum), c.expected)
        << c.name;
  }
}

TEST_F(CaptionWindowTest, DraggingTheCaptionMovesAndTheEdgesResize) {
  Frame()->setGeometry(100, 100, 608, 400);
  Frame()->show();
  // The drag needs a window that is really on screen, so nothing is pressed before it has been
  // exposed.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame()));
  CaptionBar* caption = Frame()->Caption();
  // The middle of the caption is clear of the buttons at its right end, so the press starts a move
  // and not a click.
  const QPoint grab(caption->width() / 2, 5);
  const QPoint before = Frame()->pos();
  QTest::mousePress(caption, Qt::LeftButton, {}, grab);
  QTest::mouseMove(caption, grab + QPoint(30, 20));
  QTest::mouseRelease(caption, Qt::LeftButton, {}, grab + QPoint(30, 20));
  // The offset is that of the one mouse move; the release must not add to it.
  EXPECT_EQ(Frame()->pos(), before + QPoint(30, 20)) << "moved by hand without a window manager";

  WindowEdgeGrip* right = nullptr;
  for (auto* grip : Frame()->findChildren<WindowEdgeGrip*>()) {
    // The edges must be exactly the right one. A grip that combines two edges does not match,
    // which matters because it would change the height as well.
    if (grip->edges() == Qt::RightEdge) right = grip;
  }
  ASSERT_NE(right, nullptr);
  // QRect::right() is the last column inside, so width - 1 means the grip sits flush with the
  // window's edge.
  EXPECT_EQ(right->geometry().right(), Frame()->width() - 1);
  // Read just before the drag, so the result does not depend on the size the window was given when
  // shown.
  const int width = Frame()->width();
  QTest::mousePress(right, Qt::LeftButton, {}, QPoint(1, 10));
  QTest::mouseMove(right, QPoint(41, 10));
  QTest::mouseRelease(right, Qt::LeftButton, {}, QPoint(41, 10));
  // The pointer went from 1 to 41 within the grip, so the width grows by 40.
  EXPECT_EQ(Frame()->width(), width + 40);
}

}  // namespace
