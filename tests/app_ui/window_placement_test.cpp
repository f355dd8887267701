// Where the main window opens, without a window.
#include "app/ui/desktop/window_placement.h"

#include <gtest/gtest.h>

#include "app/core/settings/settings_store.h"

namespace {

// Eighty percent of this screen is 1536 x 864, the cap on a new window. kChrome is added to the
// picture's size: 500 x 400 becomes 510 x 520.
const QRect kScreen(0, 0, 1920, 1080);
const QSize kChrome(10, 120);
const QSize kFallback(800, 600);
const QSize kMinimum(400, 300);

TEST(WindowPlacement, FirstWindowFitsThePictureWithinEightyPercent) {
  struct Case {
    const char* name;
    QSize picture;
    QSize size;
  };
  const Case cases[] = {
      {"a small picture and the bars", {500, 400}, {510, 520}},
      {"a photo larger than the screen", {6000, 4000}, {1536, 864}},
      {"a tiny picture, the window's least size", {16, 16}, {400, 300}},
      {"no picture", {}, {800, 600}},
  };
  // The 16 x 16 picture with its bars is only 26 x 136, so kMinimum takes over on both sides;
  // without a picture the fallback is used with no bars added.
  for (const Case& c : cases) {
    const QRect place =
        InitialWindowGeometry(kScreen, std::nullopt, c.picture, kChrome, kFallback, kMinimum);
    EXPECT_EQ(place.size(), c.size) << c.name;
    EXPECT_EQ(place.center(), kScreen.center()) << c.name;
  }
}

TEST(WindowPlacement, TheRememberedPlaceWinsWhileItIsOnTheScreen) {
  const QRect kept(100, 50, 900, 700);
  EXPECT_EQ(InitialWindowGeometry(kScreen, kept, {6000, 4000}, kChrome, kFallback, kMinimum), kept);
  // x = 5000 lies past the screen's right edge at 1919, so the saved place is dropped.
  const QRect offScreen(5000, 50, 900, 700);
  EXPECT_EQ(InitialWindowGeometry(kScreen, offScreen, {}, kChrome, kFallback, kMinimum).size(),
            kFallback)
      << "a place on a screen that is gone";

  CSettingsStore settings;
  // Must come before SetWindowPlace: only an unwritten store shows the empty result.
  EXPECT_FALSE(GetWindowPlace(settings));
  SetWindowPlace(settings, kept);
  EXPECT_EQ(GetWindowPlace(settings), kept);
}

}  // namespace
