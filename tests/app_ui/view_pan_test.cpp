// The view's panning rules and cursors, without a widget.
#include <gtest/gtest.h>

#include "app/ui/view/view_pan.h"

namespace {

// Drives a ViewPanState with plain points and sizes and checks the origin, pan flags and cursor
// that result. NewImage comes first: it puts the origin at (1, 1) and settles which ways the image
// can move. A drag is ButtonDown, a MouseMove that starts it, further moves that shift the origin,
// and ButtonUp. With this 400 by 300 client area, an image pans across only if wider than 400 and
// down only if taller than 300.
const QRect kClient(0, 0, 400, 300);

struct CursorCase {
  const char* name;
  QSize image;
  QPoint at;
  int cursor;
};

TEST(ViewPan, CursorShowsWhichWaysTheImageCanMove) {
  // Equal is not larger: 400 by 100 keeps the arrow. The pointer must also be over the image: at y
  // 250 it is below one 200 high, so the arrow stays although the image could move.
  const CursorCase cases[] = {
      {"smaller both ways", {100, 100}, {50, 50}, cursor_id::kArrow},
      {"wider only", {800, 200}, {50, 50}, cursor_id::kSizeWE},
      {"taller only", {200, 600}, {50, 50}, cursor_id::kSizeNS},
      {"larger both ways", {800, 600}, {50, 50}, cursor_id::kSizeAll},
      {"wider, pointer below the image", {800, 200}, {50, 250}, cursor_id::kArrow},
      {"as wide as the window", {400, 100}, {50, 50}, cursor_id::kArrow},
  };
  for (const CursorCase& c : cases) {
    ViewPanState pan;
    pan.NewImage(c.image, kClient.size());
    pan.MouseMove(c.at, c.image, kClient);
    EXPECT_EQ(pan.CursorId(), c.cursor) << c.name;
  }
}

TEST(ViewPan, ASmallImageIsNeverDragged) {
  ViewPanState pan;
  const QSize image(100, 100);
  pan.NewImage(image, kClient.size());
  EXPECT_EQ(pan.Origin(), QPoint(1, 1));
  pan.ButtonDown({10, 10});
  const auto moved = pan.MouseMove({60, 60}, image, kClient);
  EXPECT_FALSE(moved.startedDrag) << "no capture";
  EXPECT_FALSE(moved.originMoved);
  EXPECT_FALSE(pan.DragStarted());
  EXPECT_EQ(pan.Origin(), QPoint(1, 1));
  // ButtonUp tells whether a drag was under way, and here none had started.
  EXPECT_FALSE(pan.ButtonUp()) << "nothing to release";
}

TEST(ViewPan, AWideImagePansSidewaysWithinItsLimits) {
  ViewPanState pan;
  const QSize image(1000, 200);
  pan.NewImage(image, kClient.size());
  ASSERT_TRUE(pan.CanPanX());
  ASSERT_FALSE(pan.CanPanY());

  pan.ButtonDown({200, 100});
  EXPECT_TRUE(pan.MouseMove({200, 100}, image, kClient).startedDrag);
  // Right from the start position: clamped at the left edge.
  EXPECT_TRUE(pan.MouseMove({250, 140}, image, kClient).originMoved);
  // 1 + 50 would be 51, which is cut to 0.
  EXPECT_EQ(pan.Origin(), QPoint(0, 1)) << "never right of 0; vertical moves ignored";
  // Left, by more than the image has to show.
  pan.MouseMove({-900, 140}, image, kClient);
  // The pointer went 1150 to the left, far beyond the limit of -600.
  EXPECT_EQ(pan.Origin(), QPoint(400 - 1000, 1)) << "never left of client width - w";
  EXPECT_FALSE(pan.MouseMove({-950, 140}, image, kClient).originMoved) << "already at the limit";
  pan.MouseMove({-850, 10}, image, kClient);
  // The pointer is followed even while the origin is stuck at its limit: from -950 to -850 is 100
  // to the right, so -600 becomes -500. Counted from -900 it would be -550.
  EXPECT_EQ(pan.Origin(), QPoint(-500, 1)) << "moves from where the pointer was last";
  EXPECT_TRUE(pan.ButtonUp()) << "the capture is released";
  EXPECT_FALSE(pan.DragStarted());

  // Moving without the button changes only the cursor.
  EXPECT_FALSE(pan.MouseMove({100, 100}, image, kClient).originMoved);
  EXPECT_EQ(pan.Origin(), QPoint(-500, 1));
}

TEST(ViewPan, ALargeImagePansBothWays) {
  ViewPanState pan;
  const QSize image(800, 700);
  pan.NewImage(image, kClient.size());
  pan.ButtonDown({300, 200});
  pan.MouseMove({300, 200}, image, kClient);
  pan.MouseMove({100, 50}, image, kClient);
  EXPECT_EQ(pan.Origin(), QPoint(1 - 200, 1 - 150));
  pan.MouseMove({-1000, -1000}, image, kClient);
  // Both axes are clamped separately, here each to -400.
  EXPECT_EQ(pan.Origin(), QPoint(400 - 800, 300 - 700));
}

TEST(ViewPan, ResizingPutsTheImageBackAtTheCornerAndRecomputesTheFlags) {
  ViewPanState pan;
  const QSize image(800, 200);
  pan.NewImage(image, kClient.size());
  pan.ButtonDown({300, 100});
  pan.MouseMove({300, 100}, image, kClient);
  pan.MouseMove({100, 100}, image, kClient);
  ASSERT_NE(pan.Origin(), QPoint(0, 0));
  pan.ButtonUp();

  // The sizes swap the flags: 800 now fits into 900, while 200 no longer fits into 100.
  pan.Resize(image, QSize(900, 100));
  EXPECT_EQ(pan.Origin(), QPoint(0, 0));
  EXPECT_FALSE(pan.CanPanX());
  EXPECT_TRUE(pan.CanPanY());

  pan.NewImage(image, QSize(900, 100));
  EXPECT_EQ(pan.Origin(), QPoint(1, 1)) << "a new image starts at (1, 1)";
}

}  // namespace
