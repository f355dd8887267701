// The view's zoom rules and the reduced copies it draws from, without a widget.
#include <cmath>

#include <gtest/gtest.h>

#include "app/ui/view/scaled_image_cache.h"
#include "app/ui/view/view_zoom.h"

namespace {

// Checks the zoom arithmetic and the cache of reduced images as plain values, with no window.
// Tables of cases drive the ladder steps and the fit scale, while a ViewZoom object is carried
// through fitted, stepped and set scales, each call starting from the state the last one left. The
// origin functions are static, so they are checked by hand-worked points alone. The cache tests
// use small made images whose averages are known, and clear the cache before changing the source.
struct StepCase {
  const char* name;
  double from;
  double above;
  double below;
};

TEST(ViewZoom, LadderSteps) {
  // The row just under 0.5 needs a tolerance in the ladder search: an exact comparison would give
  // 0.5 as the step above instead of 2/3. At either end the step is the end itself.
  const StepCase cases[] = {
      {"from one", 1.0, 1.5, 2.0 / 3},
      {"from a fitted scale between steps", 0.3, 1.0 / 3, 0.25},
      {"a scale a hair under a step is that step", 0.5 - 1e-9, 2.0 / 3, 1.0 / 3},
      {"top end", 32.0, 32.0, 24.0},
      {"bottom end", 1.0 / 32, 1.0 / 24, 1.0 / 32},
  };
  for (const StepCase& c : cases) {
    EXPECT_DOUBLE_EQ(ViewZoom::StepAbove(c.from), c.above) << c.name;
    EXPECT_DOUBLE_EQ(ViewZoom::StepBelow(c.from), c.below) << c.name;
  }
}

TEST(ViewZoom, ZoomingStopsAtTheEndsAndLeavesFit) {
  ViewZoom zoom;
  zoom.SetFit({6000, 4000}, {600, 400});
  EXPECT_TRUE(zoom.IsFit());
  EXPECT_DOUBLE_EQ(zoom.Scale(), 0.1);
  ASSERT_TRUE(zoom.ZoomIn());
  EXPECT_EQ(zoom.GetMode(), ViewZoom::Mode::kZoomed);
  // The fitted 0.1 is not on the ladder, so the first step goes to the next rung above it, 1/8,
  // and ends the fit.
  EXPECT_DOUBLE_EQ(zoom.Scale(), 1.0 / 8);

  // Both loops end only because ZoomIn and ZoomOut return false at the ends. The bound of 30
  // covers the climb from 1/8 alone, as it is checked before the way down.
  int steps = 0;
  while (zoom.ZoomIn()) ++steps;
  EXPECT_DOUBLE_EQ(zoom.Scale(), ViewZoom::kMaxScale);
  EXPECT_LT(steps, 30);
  while (zoom.ZoomOut()) ++steps;
  EXPECT_DOUBLE_EQ(zoom.Scale(), ViewZoom::kMinScale);
  EXPECT_FALSE(zoom.ZoomOut());

  zoom.SetScale(1000);
  EXPECT_DOUBLE_EQ(zoom.Scale(), ViewZoom::kMaxScale);
  // Comparisons with NaN are false, so a plain clamp could let it through; it has to become 1.0.
  zoom.SetScale(std::nan(""));
  EXPECT_DOUBLE_EQ(zoom.Scale(), 1.0);
  zoom.SetActualSize();
  EXPECT_EQ(zoom.GetMode(), ViewZoom::Mode::kActualSize);
}

struct FitCase {
  const char* name;
  QSize image;
  QSize client;
  double scale;
};

TEST(ViewZoom, FitShrinksButNeverEnlarges) {
  // The smaller of the two ratios wins: 500/6000 against 500/4000, and 400/4000 against 800/1000.
  // The last row would be 100/1000000, which is raised to kMinScale.
  const FitCase cases[] = {
      {"wide photo in a square", {6000, 4000}, {500, 500}, 500.0 / 6000},
      {"tall photo", {1000, 4000}, {800, 400}, 0.1},
      {"smaller than the window stays at its size", {100, 50}, {800, 600}, 1.0},
      {"no window yet", {100, 50}, {0, 0}, 1.0},
      {"a line of pixels far wider than any window",
       {1'000'000, 1},
       {100, 100},
       ViewZoom::kMinScale},
  };
  for (const FitCase& c : cases) {
    EXPECT_DOUBLE_EQ(ViewZoom::FitScale(c.image, c.client), c.scale) << c.name;
  }
  ViewZoom zoom;
  zoom.SetFit({1000, 4000}, {800, 400});
  zoom.Resize({1000, 4000}, {800, 800});
  EXPECT_DOUBLE_EQ(zoom.Scale(), 0.2) << "a fitted image follows the window";
  EXPECT_EQ(zoom.ScaledSize({1000, 4000}), QSize(200, 800));
  EXPECT_EQ(zoom.ScaleText(), "20%");
  // 1/32 is 3.125%, shown with one decimal, and 10/32 of a pixel would round to nothing without
  // the lower bound of 1.
  zoom.SetScale(1.0 / 32);
  EXPECT_EQ(zoom.ScaleText(), "3.1%");
  EXPECT_EQ(zoom.ScaledSize({10, 10}), QSize(1, 1)) << "never nothing";
}

TEST(ViewZoom, ZoomKeepsThePointUnderTheAnchor) {
  // The image point under (300, 200) is (300 - 100, 200 - 50) / 1 = (200, 150).
  const QPoint origin = ViewZoom::ZoomedOrigin({100, 50}, {300, 200}, 1.0, 2.0);
  // At scale 2 the point (200, 150) lies (400, 300) from the origin, so the origin moves to keep
  // it under the anchor.
  EXPECT_EQ(origin, QPoint(300 - 400, 200 - 300));
  EXPECT_EQ(ViewZoom::ZoomedOrigin(origin, {300, 200}, 2.0, 1.0), QPoint(100, 50)) << "and back";
}

TEST(ViewZoom, PlacementCentresWhatFitsAndCoversWithWhatDoesNot) {
  const QSize client(400, 300);
  EXPECT_EQ(ViewZoom::PlacedOrigin({-50, -50}, {200, 100}, client), QPoint(100, 100));
  EXPECT_EQ(ViewZoom::PlacedOrigin({50, -50}, {800, 100}, client), QPoint(0, 100))
      << "no background left of a wide image";
  // The right edge would end at -700 + 800 = 100, so the origin is pulled back to 400 - 800 =
  // -400.
  EXPECT_EQ(ViewZoom::PlacedOrigin({-700, -50}, {800, 100}, client), QPoint(-400, 100))
      << "nor right of it";
  EXPECT_EQ(ViewZoom::PlacedOrigin({-20, -30}, {800, 600}, client), QPoint(-20, -30));
}

QImage Filled(QSize size, QRgb colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

TEST(ScaledImageCache, HalvingAveragesEachBlockAndDropsAnOddEdge) {
  QImage image(5, 3, QImage::Format_RGB32);
  image.fill(qRgb(0, 0, 0));
  image.setPixel(0, 0, qRgb(255, 0, 8));
  image.setPixel(1, 0, qRgb(255, 100, 0));
  image.setPixel(0, 1, qRgb(255, 0, 0));
  image.setPixel(1, 1, qRgb(255, 200, 0));
  const QImage half = ScaledImageCache::Halved(image);
  ASSERT_EQ(half.size(), QSize(2, 1));
  // Green is (0 + 100 + 0 + 200) / 4 = 75 and blue is 8 / 4 = 2.
  EXPECT_EQ(half.pixel(0, 0), qRgb(255, 75, 2)) << "each channel on its own, rounded";
  EXPECT_EQ(half.pixel(1, 0), qRgb(0, 0, 0));
  // A width of 1 halves to 0, which gives a null image.
  EXPECT_TRUE(ScaledImageCache::Halved(QImage(1, 8, QImage::Format_RGB32)).isNull());
  EXPECT_EQ(ScaledImageCache::Halved(image.convertToFormat(QImage::Format_RGB888)), half)
      << "the viewer's own pixels give the same";
  EXPECT_TRUE(ScaledImageCache::Halved(QImage(8, 8, QImage::Format_Indexed8)).isNull());
}

TEST(ScaledImageCache, ReducedCopiesHaveTheSizeAskedAndFollowTheSource) {
  ScaledImageCache cache;
  EXPECT_TRUE(cache.Reduced(QImage(), {10, 10}).isNull()) << "no source";
  // Alternating black and white columns average to grey at any reduction.
  QImage stripes(1000, 600, QImage::Format_RGB888);
  for (int y = 0; y < stripes.height(); ++y) {
    for (int x = 0; x < stripes.width(); ++x) {
      stripes.setPixelColor(x, y, x % 2 ? Qt::white : Qt::black);
    }
  }
  for (QSize size : {QSize(500, 300), QSize(130, 78), QSize(1, 1), QSize(999, 600)}) {
    const QImage& reduced = cache.Reduced(stripes, size);
    ASSERT_EQ(reduced.size(), size);
    const QColor middle = reduced.pixelColor(size.width() / 2, size.height() / 2);
    // At 999 of 1000 columns the stripes hardly blend, so only the size is checked there.
    if (size.width() < 900) {
      EXPECT_NEAR(middle.red(), 128, 3) << size.width();
    }
  }
  const qint64 first = cache.Reduced(stripes, {100, 60}).cacheKey();
  EXPECT_EQ(first, cache.Reduced(stripes, {100, 60}).cacheKey()) << "made once";

  cache.Clear();
  const QImage green = Filled({400, 400}, qRgb(0, 200, 0));
  // The same size was just made from the stripes, so a copy that outlived Clear would be grey
  // here.
  EXPECT_EQ(cache.Reduced(green, {100, 60}).pixel(5, 5), qRgb(0, 200, 0))
      << "after Clear, copies of the new source";
}

}  // namespace
