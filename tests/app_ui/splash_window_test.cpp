// The splash: shown only without arguments, gone after its time or at the
// first key or click, which it swallows.
#include <QElapsedTimer>

#include "tests/support/app_ui_fixture.h"
#include "tests/support/wait_until.h"

namespace {

// Counts the key presses and mouse presses that reach a widget.
class PressCounter : public QObject {
 public:
  int keys = 0;
  int clicks = 0;

 protected:
  // Counts and returns false, so the view still gets each event. A count of 0 after a simulated
  // press therefore means something stopped the press before it came to this filter.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) ++keys;
    if (e->type() == QEvent::MouseButtonPress) ++clicks;
    return false;
  }
};

class SplashTest : public AppUiTest {};

TEST_F(SplashTest, NoSplashWithArguments) {
  ASSERT_EQ(Start({QStringLiteral("/dde")}), CKorrinApp::StartResult::Run);
  EXPECT_EQ(CSplashWindow::Current(), nullptr);
}

TEST_F(SplashTest, ShownWithoutArgumentsForItsTime) {
  // The clock starts before the application does, so start-up time can only lengthen the measured
  // span and the lower bound below holds on a slow machine too.
  QElapsedTimer clock;
  clock.start();
  ASSERT_EQ(Start({}), CKorrinApp::StartResult::Run);
  CSplashWindow* splash = CSplashWindow::Current();
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->isVisible());
  EXPECT_EQ(splash->size(), QSize(420, 260)) << "the size of bitmap 102";
  ASSERT_TRUE(uitest::WaitUntil([&] { return CSplashWindow::Current() == nullptr; }, 10000));
  // The 5 ms of slack allow for a timer that fires slightly early.
  EXPECT_GE(clock.elapsed(), CSplashWindow::kDisplayMilliseconds - 5);
}

TEST_F(SplashTest, FirstKeyTakesItAwayAndIsSwallowed) {
  ASSERT_EQ(Start({}), CKorrinApp::StartResult::Run);
  ASSERT_NE(CSplashWindow::Current(), nullptr);
  QWidget* view = Frame()->centralWidget();
  PressCounter counter;
  view->installEventFilter(&counter);

  QTest::keyClick(view, Qt::Key_A);
  EXPECT_EQ(counter.keys, 0) << "swallowed";
  // The splash need not be gone when keyClick returns. Waiting here keeps the second key from
  // being sent while the splash could still catch it.
  ASSERT_TRUE(uitest::WaitUntil([&] { return CSplashWindow::Current() == nullptr; }));

  QTest::keyClick(view, Qt::Key_B);
  EXPECT_EQ(counter.keys, 1) << "the next key arrives";
  view->removeEventFilter(&counter);
}

TEST_F(SplashTest, FirstClickTakesItAwayAndIsSwallowed) {
  ASSERT_EQ(Start({}), CKorrinApp::StartResult::Run);
  ASSERT_NE(CSplashWindow::Current(), nullptr);
  QWidget* view = Frame()->centralWidget();
  PressCounter counter;
  view->installEventFilter(&counter);
  QTest::mouseClick(view, Qt::LeftButton);
  EXPECT_EQ(counter.clicks, 0);
  ASSERT_TRUE(uitest::WaitUntil([&] { return CSplashWindow::Current() == nullptr; }));
  // The counter takes any mouse button, so a right click serves as well as a left one to show that
  // input passes again.
  QTest::mouseClick(view, Qt::RightButton);
  EXPECT_EQ(counter.clicks, 1);
  view->removeEventFilter(&counter);
}

}  // namespace
