// The view on the real main window: what it paints where, dragging with the
// mouse, its cursors, the size rule, the background colour hint and the
// slide-show timer.
#include <QApplication>
#include <QMouseEvent>

#include "app/core/image/image_types.h"
#include "app/core/settings/settings_store.h"
#include "app/ui/view/korrin_view.h"
#include "tests/support/app_ui_dialog_actions.h"
#include "tests/support/app_ui_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// What the view paints, over a canvas of `canvas` so that pixels it leaves
// alone can be told apart.
QImage Painted(QWidget* view, QColor canvas = QColor(255, 0, 255)) {
  QImage image(view->size(), QImage::Format_RGB32);
  // Filled before rendering, so a pixel that still has this colour was not painted by the view.
  image.fill(canvas);
  // The empty flags matter: the default ones would also draw the widget's own background and cover
  // the canvas.
  view->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  return image;
}

// The colour expected at (x, y) of a picture from WriteImageFile. Red and green start again after
// 255, so x = 300 gives 44.
QColor GradientAt(int x, int y) { return QColor(x % 256, y % 256, 128); }

// Starts the application for each test, gives the window a fixed size and keeps the view at hand
// in view_.
class ViewTest : public AppUiTest {
 protected:
  void SetUp() override {
    AppUiTest::SetUp();
    ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
    Frame()->resize(700, 500);
    // Lets the resize reach the view before a test reads its size or pans.
    RunIdle(20);
    view_ = app_->GetView();
    ASSERT_NE(view_, nullptr);
  }
  void TearDown() override {
    // The colour is a global setting that a test may have changed, so it is put back for whatever
    // runs next.
    theSettings.SetBkColor(CSettingsStore::kDefaultBkColor);
    AppUiTest::TearDown();
  }

  // Saved as PNG, which loses nothing, so that single pixels can be compared exactly.
  void Open(int width, int height) {
    const std::string path = scratch_.file("picture.png");
    uitest::WriteImageFile(path, width, height, kImageTypePng);
    ASSERT_TRUE(Doc()->OpenImageFile(QString::fromStdString(path)));
  }

  // `buttons` are those held after the event: the left one for a press or a drag, none for a
  // release. A move names no button of its own, as Qt defines it. sendEvent delivers at once, so
  // the checks can follow directly.
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(view_->mapToGlobal(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(view_, &event);
  }

  testpaths::ScratchDir scratch_;
  // Belongs to the application; SetUp fetches it after Start.
  CKorrinView* view_ = nullptr;
};

TEST_F(ViewTest, ImageAtTheOriginOverTheBackground) {
  theSettings.SetBkColor(MakeColorRef(10, 20, 30));
  Doc()->UpdateAllViews(HINT_BKCOLOR_CHANGED);
  const QColor bk(10, 20, 30);
  QImage shot = Painted(view_);
  EXPECT_EQ(shot.pixelColor(0, 0), bk) << "no image: all background";
  EXPECT_EQ(shot.pixelColor(shot.width() - 1, shot.height() - 1), bk);

  Open(40, 30);
  ASSERT_EQ(view_->Pan().Origin(), QPoint(1, 1));
  shot = Painted(view_);
  // At (1, 1) a 40 by 30 image covers x 1 to 40 and y 1 to 30. The checks take its first and last
  // pixel and then the first ones outside, x 41 and y 31.
  EXPECT_EQ(shot.pixelColor(1, 1), GradientAt(0, 0));
  EXPECT_EQ(shot.pixelColor(40, 30), GradientAt(39, 29));
  EXPECT_EQ(shot.pixelColor(41, 10), bk);
  EXPECT_EQ(shot.pixelColor(10, 31), bk);
  EXPECT_EQ(shot.pixelColor(0, 10), bk) << "what is left is no rectangle: all is filled";

  // A new colour repaints everything at once; the image stays.
  theSettings.SetBkColor(MakeColorRef(200, 100, 0));
  Doc()->UpdateAllViews(HINT_BKCOLOR_CHANGED);
  shot = Painted(view_);
  EXPECT_EQ(shot.pixelColor(100, 100), QColor(200, 100, 0));
  EXPECT_EQ(shot.pixelColor(1, 1), GradientAt(0, 0));
}

TEST_F(ViewTest, AWideImageIsDraggedSidewaysOnly) {
  Open(1500, 100);
  // The two conditions that make the image movable across but not down, checked because the view's
  // size depends on the window around it.
  ASSERT_LT(view_->width(), 1500);
  ASSERT_GT(view_->height(), 100);
  // The background is filled outside (0, 0, w, h), here one rectangle, while
  // the image sits at (1, 1): the line left of and above it is left alone.
  QImage first = Painted(view_);
  EXPECT_EQ(first.pixelColor(0, 10), QColor(255, 0, 255));
  EXPECT_EQ(first.pixelColor(10, 0), QColor(255, 0, 255));
  // The image covers y 1 to 100, so 101 is the first row below it.
  EXPECT_EQ(first.pixelColor(10, 101), first.pixelColor(10, 300)) << "background below";

  Mouse(QEvent::MouseMove, {300, 50}, Qt::NoButton);
  EXPECT_EQ(view_->cursor().shape(), Qt::SizeHorCursor);
  Mouse(QEvent::MouseMove, {300, 200}, Qt::NoButton);
  EXPECT_EQ(view_->cursor().shape(), Qt::ArrowCursor) << "below the image";

  Mouse(QEvent::MouseButtonPress, {300, 50}, Qt::LeftButton);
  // A move to the point of the press starts the drag without shifting anything; the next one
  // counts from there.
  Mouse(QEvent::MouseMove, {300, 50}, Qt::LeftButton);
  Mouse(QEvent::MouseMove, {280, 70}, Qt::LeftButton);
  // The pointer went 20 left and 20 down, and the way down is ignored.
  EXPECT_EQ(view_->Pan().Origin(), QPoint(1 - 20, 1)) << "only across";
  const QImage shot = Painted(view_);
  // With the origin at (-19, 1), the view's pixel (0, 11) shows the image's pixel (19, 10).
  EXPECT_EQ(shot.pixelColor(0, 11), GradientAt(19, 10)) << "the image moved with the mouse";

  Mouse(QEvent::MouseMove, {-5000, 70}, Qt::LeftButton);
  EXPECT_EQ(view_->Pan().Origin().x(), view_->width() - 1500) << "clamped at the right end";
  Mouse(QEvent::MouseButtonRelease, {-5000, 70}, Qt::NoButton);
  EXPECT_FALSE(view_->Pan().DragStarted());

  // Resizing puts it back at the corner.
  Frame()->resize(650, 480);
  RunIdle(20);
  // After a resize the corner is (0, 0), not the (1, 1) of a newly opened image.
  EXPECT_EQ(view_->Pan().Origin(), QPoint(0, 0));
}

TEST_F(ViewTest, ASmallImageKeepsTheArrowAndStays) {
  Open(50, 50);
  Mouse(QEvent::MouseMove, {20, 20}, Qt::NoButton);
  EXPECT_EQ(view_->cursor().shape(), Qt::ArrowCursor);
  Mouse(QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton);
  Mouse(QEvent::MouseMove, {60, 80}, Qt::LeftButton);
  // The image fits both ways, so neither the press nor the move starts a drag.
  EXPECT_FALSE(view_->Pan().DragStarted());
  EXPECT_EQ(view_->Pan().Origin(), QPoint(1, 1));
  Mouse(QEvent::MouseButtonRelease, {60, 80}, Qt::NoButton);
}

TEST_F(ViewTest, ALargeImageShowsTheFourWayCursor) {
  Open(2000, 1500);
  Mouse(QEvent::MouseMove, {20, 20}, Qt::NoButton);
  EXPECT_EQ(view_->cursor().shape(), Qt::SizeAllCursor);
  Mouse(QEvent::MouseButtonPress, {200, 200}, Qt::LeftButton);
  Mouse(QEvent::MouseMove, {200, 200}, Qt::LeftButton);
  Mouse(QEvent::MouseMove, {150, 100}, Qt::LeftButton);
  // From (200, 200) to (150, 100) is 50 left and 100 up, and both count here.
  EXPECT_EQ(view_->Pan().Origin(), QPoint(1 - 50, 1 - 100));
  Mouse(QEvent::MouseButtonRelease, {150, 100}, Qt::NoButton);
}

TEST_F(ViewTest, SlideShowHintsRunTheTimer) {
  EXPECT_FALSE(view_->SlideTimerRunning());
  // The timer is driven only through hints sent to the views, as the document would send them.
  Doc()->UpdateAllViews(HINT_SLIDESHOW_START);
  EXPECT_TRUE(view_->SlideTimerRunning());
  // Lets the event loop run while the timer is on, so that stopping is tested on a timer that has
  // been live for a while.
  RunIdle(30);
  Doc()->UpdateAllViews(HINT_SLIDESHOW_STOP);
  EXPECT_FALSE(view_->SlideTimerRunning());
}

}  // namespace
