// The viewer's own ways of looking at pictures on the real main window:
// fitting and zooming, stepping through the folder, recent files, dropping a
// file on the window, full screen.
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointF>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <QWheelEvent>

#include <cstdlib>
#include <fstream>

#include "app/core/image/image_prefetch.h"
#include "app/core/image/image_types.h"
#include "app/core/settings/recent_files.h"
#include "app/core/settings/settings_store.h"
#include "app/core/settings/viewer_settings.h"
#include "app/ui/controls/text_fit.h"
#include "app/ui/desktop/window_placement.h"
#include "app/ui/dialogs/password_dialogs.h"
#include "app/ui/shell/recent_files_menu.h"
#include "app/ui/view/korrin_view.h"
#include "platform/desktop/app_data_folder.h"
#include "platform/graphics/bitmap.h"
#include "tests/support/app_ui_dialog_actions.h"
#include "tests/support/app_ui_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// Fills the image with magenta first, so a pixel the view fails to paint shows up as (255, 0,
// 255). The empty RenderFlags leave out the window background and child widgets that render()
// draws by default, so the result holds only what the view's own painting puts there.
QImage Painted(QWidget* view) {
  QImage image(view->size(), QImage::Format_RGB32);
  image.fill(QColor(255, 0, 255));
  view->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  return image;
}

// Starts the application with a 700 x 500 main window and fit switched off, so a picture opens at
// actual size. The tests write pictures into scratch_, act through named menu actions or events
// sent by hand, and then read the view, the document and the status bar pane. Every picture
// written goes to the same folder, so it also counts in the folder position the pane shows.
class ViewerTest : public AppUiTest {
 protected:
  void SetUp() override {
    AppUiTest::SetUp();
    // Fit must be off before Start, because the origins and scales expected in the tests assume
    // actual size. Idle work runs after the resize so that the layout has settled before the view
    // is used. A failed ASSERT here makes gtest skip the test body.
    SetFitToWindow(theSettings, false);
    ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
    Frame()->resize(700, 500);
    RunIdle(20);
    view_ = app_->GetView();
    ASSERT_NE(view_, nullptr);
  }
  void TearDown() override {
    // A test may leave fit switched on in theSettings, so it is put back before the base class
    // tears down.
    SetFitToWindow(theSettings, false);
    AppUiTest::TearDown();
  }

  // The name does not choose the format: a caller that wants anything but PNG must pass the type
  // too. The tests rely on pixel (x, y) of the written picture being (x % 256, y % 256, 128),
  // which lets them tell from a colour which part of the picture is at a given place.
  QString Write(const char* name, int width, int height, ImageTypeCode type = kImageTypePng) {
    const std::string path = scratch_.file(name);
    uitest::WriteImageFile(path, width, height, type);
    return QString::fromStdString(path);
  }

  // Idle work runs first so that the action's enabled and checked states are up to date when the
  // caller reads them. ASSERT cannot be used in a function that returns a value, so a missing
  // action is reported and null is returned.
  QAction* Action(const char* name) {
    RunIdle();
    auto* action = Frame()->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
  }
  // A disabled QAction ignores trigger(), so without the check a step that did nothing would go
  // unnoticed. An ASSERT that fails here leaves only this function; the calling test carries on.
  void Trigger(const char* name) {
    QAction* action = Action(name);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
  }

  // A delta of 120 is one notch of an ordinary wheel. The pixel delta stays null, so the view has
  // only the angle to go by. sendEvent delivers at once, so the new scale can be read right after
  // the call.
  void Wheel(QPoint at, int delta, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QWheelEvent event(QPointF(at), QPointF(view_->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view_, &event);
  }

  // Reads as "position / count  zoom%". The zoom part is missing while no picture is shown, as in
  // "2 / 5".
  QString ViewInfo() const { return Frame()->ViewInfoPane()->text(); }

  testpaths::ScratchDir scratch_;
  // Fetched from the application in SetUp; the fixture does not own it.
  CKorrinView* view_ = nullptr;
};

TEST_F(ViewerTest, FitIsOffUntilChosenThenRemembered) {
  ASSERT_TRUE(Doc()->OpenImageFile(Write("big.png", 2000, 1000)));
  EXPECT_EQ(view_->Zoom().GetMode(), ViewZoom::Mode::kActualSize)
      << "actual size at the top left first";
  // At actual size the picture starts one pixel in from the corner, so view pixel (x, y) shows
  // picture pixel (x - 1, y - 1). Later pixel checks depend on this offset.
  EXPECT_EQ(view_->Pan().Origin(), QPoint(1, 1));
  EXPECT_EQ(ViewInfo(), "1 / 1  100%");
  QAction* fit = Action("viewFitToWindow");
  ASSERT_TRUE(fit->isCheckable());
  EXPECT_FALSE(fit->isChecked());

  Trigger("viewFitToWindow");
  EXPECT_TRUE(GetFitToWindow(theSettings));
  EXPECT_TRUE(Action("viewFitToWindow")->isChecked());
  const QSize shown = view_->ShownSize();
  EXPECT_EQ(shown.width(), view_->width()) << "the wide picture fills the width";
  // The picture is twice as wide as it is high, so the width sets the scale and the spare height
  // is halved. A view of 700 x 400, for example, would show it at 700 x 350 with its origin at y =
  // 25.
  EXPECT_EQ(view_->Pan().Origin(), QPoint(0, (view_->height() - shown.height()) / 2)) << "centred";
  EXPECT_FALSE(view_->Pan().CanPanX() || view_->Pan().CanPanY());
  const QImage shot = Painted(view_);
  const int middle = view_->Pan().Origin().y() + shown.height() / 2;
  // The gradient's blue is 128 everywhere; its green grows down the picture.
  EXPECT_EQ(shot.pixelColor(view_->width() / 2, middle).blue(), 128);
  // Row 500 of 1000 is the middle, and 500 % 256 is 244. The tolerance allows for rows blending as
  // the picture is scaled down.
  EXPECT_NEAR(shot.pixelColor(view_->width() / 2, middle).green(), 500 % 256, 4)
      << "the middle of the picture is in the middle";
  // x = 5 lies within the picture's width, so only being two pixels above its top puts this point
  // on the background.
  EXPECT_EQ(shot.pixelColor(5, view_->Pan().Origin().y() - 2), QColor(0x40, 0x40, 0x40))
      << "background above";

  // A new picture, and the window's new size, are fitted again.
  ASSERT_TRUE(Doc()->OpenImageFile(Write("tall.png", 300, 3000)));
  EXPECT_TRUE(view_->Zoom().IsFit());
  // At 300 x 3000 the height is now the limiting side, so this fails if the scale of the wide
  // picture was kept.
  EXPECT_EQ(view_->ShownSize().height(), view_->height());
  Frame()->resize(640, 700);
  RunIdle(20);
  EXPECT_EQ(view_->ShownSize().height(), view_->height());

  // A picture smaller than the window is not blown up.
  ASSERT_TRUE(Doc()->OpenImageFile(Write("small.png", 40, 30)));
  EXPECT_EQ(view_->ShownSize(), QSize(40, 30));
  // The folder is ordered by name, not by when the files were written: small.png came last but
  // stands second.
  EXPECT_EQ(ViewInfo(), "2 / 3  100%") << "big, small, tall";

  Trigger("viewFitToWindow");
  EXPECT_FALSE(GetFitToWindow(theSettings));
  EXPECT_EQ(view_->Pan().Origin(), QPoint(1, 1));
}

TEST_F(ViewerTest, ZoomStepsAboutThePointerAndStopAtTheEnds) {
  EXPECT_FALSE(Action("viewZoomIn")->isEnabled()) << "nothing to zoom";
  EXPECT_TRUE(Action("viewFitToWindow")->isEnabled()) << "but fit can be chosen beforehand";
  ASSERT_TRUE(Doc()->OpenImageFile(Write("zoom.png", 1000, 800)));

  // The image pixel under the pointer stays under it (the picture is larger
  // than the window, so nothing centres it).
  const QPoint at(201, 151);
  Wheel(at, 120);
  EXPECT_DOUBLE_EQ(view_->Zoom().Scale(), 1.5);
  EXPECT_EQ(ViewInfo(), "1 / 1  150%");
  QImage shot = Painted(view_);
  EXPECT_NEAR(shot.pixelColor(at).red(), 200, 2);
  EXPECT_NEAR(shot.pixelColor(at).green(), 150, 2);

  // Partial turns add up: 40 is not enough for a step, but 40 + 80 makes the full 120 and moves
  // the scale from 1.5 to 2.0.
  Wheel(at, 40);
  EXPECT_DOUBLE_EQ(view_->Zoom().Scale(), 1.5) << "a third of a notch is no step";
  Wheel(at, 80);
  EXPECT_DOUBLE_EQ(view_->Zoom().Scale(), 2.0) << "the rest of it is";
  Wheel(at, 120, Qt::NoModifier);
  EXPECT_DOUBLE_EQ(view_->Zoom().Scale(), 2.0) << "without Ctrl the wheel does not zoom";

  while (Action("viewZoomIn")->isEnabled()) Trigger("viewZoomIn");
  // The loop ends because the action disables itself at the largest scale; Action runs idle work
  // on each pass, which keeps that state current.
  EXPECT_DOUBLE_EQ(view_->Zoom().Scale(), ViewZoom::kMaxScale);
  shot = Painted(view_);
  EXPECT_NE(shot.pixelColor(0, 0), QColor(255, 0, 255)) << "the enlarged picture covers all";
  while (Action("viewZoomOut")->isEnabled()) Trigger("viewZoomOut");
  EXPECT_DOUBLE_EQ(view_->Zoom().Scale(), ViewZoom::kMinScale);
  // 1000 / 32 is 31.25 and 800 / 32 is 25, so this size fits a smallest scale of 1/32 with the
  // fraction dropped.
  EXPECT_EQ(view_->ShownSize(), QSize(31, 25));

  Trigger("viewActualSize");
  EXPECT_EQ(view_->Zoom().GetMode(), ViewZoom::Mode::kActualSize);
  EXPECT_EQ(view_->Pan().Origin(), QPoint(1, 1));
}

TEST_F(ViewerTest, AZoomedPictureIsDraggedWithinItsBounds) {
  ASSERT_TRUE(Doc()->OpenImageFile(Write("drag.png", 400, 300)));
  // Three steps go through 1.5 and 2.0 to 3.0. The picture is then 1200 x 900, larger than the
  // window both ways, so it can be dragged along both axes.
  Trigger("viewZoomIn");
  Trigger("viewZoomIn");
  Trigger("viewZoomIn");
  ASSERT_DOUBLE_EQ(view_->Zoom().Scale(), 3.0);
  ASSERT_TRUE(view_->Pan().CanPanX() && view_->Pan().CanPanY());
  // Qt reports a move with no button of its own and lists the held ones in buttons, while a press
  // or release names the button that changed.
  const auto mouse = [this](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(view_->mapToGlobal(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(view_, &event);
  };
  mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
  mouse(QEvent::MouseMove, {100, 100}, Qt::LeftButton);
  mouse(QEvent::MouseMove, {5000, 5000}, Qt::LeftButton);
  EXPECT_EQ(view_->Pan().Origin(), QPoint(0, 0)) << "no background left of or above it";
  mouse(QEvent::MouseMove, {-5000, -5000}, Qt::LeftButton);
  // The lowest origin puts the picture's far edge on the view's far edge. With a view 700 wide, x
  // would be 700 - 1200 = -500.
  EXPECT_EQ(view_->Pan().Origin(), QPoint(view_->width() - 1200, view_->height() - 900));
  mouse(QEvent::MouseButtonRelease, {-5000, -5000}, Qt::NoButton);
  const QImage shot = Painted(view_);
  const QColor corner = shot.pixelColor(view_->width() - 1, view_->height() - 1);
  // The last picture pixel is (399, 299), so red is 399 % 256 = 143 and green 299 % 256 = 43.
  EXPECT_NEAR(corner.red(), 399 % 256, 2) << "the bottom-right pixel of the picture";
  EXPECT_NEAR(corner.green(), 299 % 256, 2);
}

TEST_F(ViewerTest, StepsThroughTheFolderAcrossTypesPastADamagedFileAndAKrn) {
  const QString first = Write("a.bmp", 30, 20, kImageTypeBmp);
  {
    std::ofstream damaged(scratch_.file("b.png"), std::ios::binary);
    // The file begins with the PNG signature but holds no chunks after it, so it is listed as a
    // picture and then fails to load.
    damaged << "\x89PNG\r\n\x1a\n cut short";
  }
  const std::string krn = scratch_.file("c.krn");
  uitest::WriteImageFile(krn, 12, 10, kImageTypeKrn, "folder secret");
  Write("d.jpeg", 40, 30, kImageTypeJpeg);
  Write("e.tiff", 50, 40, kImageTypeTiff);
  // This file must not be counted: the folder holds six files, but the position below reads "1 /
  // 5".
  std::ofstream(scratch_.file("notes.txt")) << "not a picture";

  EXPECT_FALSE(Action("viewNextImage")->isEnabled()) << "no picture, no folder";
  ASSERT_TRUE(Doc()->OpenImageFile(first));
  EXPECT_EQ(Frame()->windowTitle(), "Korrin a.bmp") << "the window text stays as it was";
  EXPECT_EQ(ViewInfo(), "1 / 5  100%");
  EXPECT_FALSE(Action("viewPreviousImage")->isEnabled()) << "the first has none before it";

  Trigger("viewNextImage");
  ASSERT_EQ(messages_.size(), 1u) << "the damaged file's error box";
  EXPECT_TRUE(messages_[0].text.contains("b.png"));
  EXPECT_FALSE(Doc()->HasDisplayBitmap());
  // The position moves on even though loading failed. If it stayed on a.bmp, the next step would
  // meet the same damaged file again.
  EXPECT_EQ(ViewInfo(), "2 / 5") << "the position is on the damaged file";

  // The answer is queued before the step, because the password dialog opens and closes while the
  // action is still running.
  dialogActions_.push_back(uitest::AnswerFilePassword("folder secret"));
  Trigger("viewNextImage");
  ASSERT_EQ(dialogs_.size(), 1u) << "the usual password step";
  EXPECT_EQ(Doc()->GetTitle(), "c.krn");
  EXPECT_EQ(ViewInfo(), "3 / 5  100%");

  // Right steps while the picture fits the window.
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(view_, &right);
  EXPECT_EQ(Doc()->GetTitle(), "d.jpeg");
  Trigger("viewLastImage");
  EXPECT_EQ(Doc()->GetTitle(), "e.tiff");
  EXPECT_FALSE(Action("viewNextImage")->isEnabled()) << "the last has none after it";
  Trigger("viewFirstImage");
  EXPECT_EQ(Doc()->GetTitle(), "a.bmp");

  // A KRN whose password is not given: nothing shows, and the next step goes on.
  Trigger("viewNextImage");
  // The step just taken landed on the damaged b.png again; the next one reaches c.krn, and its
  // password dialog is cancelled.
  dialogActions_.push_back(uitest::Cancel());
  Trigger("viewNextImage");
  EXPECT_FALSE(Doc()->HasDisplayBitmap());
  EXPECT_EQ(ViewInfo(), "3 / 5");
  Trigger("viewNextImage");
  EXPECT_EQ(Doc()->GetTitle(), "d.jpeg");

  // A picture larger than the window keeps Left and Right for itself.
  ASSERT_TRUE(Doc()->OpenImageFile(Write("f.png", 3000, 3000)));
  // There is a previous picture to step to, so an unchanged title shows that the key did not step.
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  QApplication::sendEvent(view_, &left);
  EXPECT_EQ(Doc()->GetTitle(), "f.png");
  EXPECT_EQ(ViewInfo(), "6 / 6  100%") << "a new file of the folder joins the listing";
}

TEST_F(ViewerTest, RecentFilesAreListedAndAMissingOneDropsOutWhenChosen) {
  // Start from an empty list, so that the sizes and orders checked below come only from this
  // test's files.
  for (const std::string& old : GetRecentFiles(theSettings)) RemoveRecentFile(theSettings, old);
  const QString a = Write("one.png", 10, 10);
  const QString b = Write("two & more.png", 10, 10);
  ASSERT_TRUE(Doc()->OpenImageFile(a));
  ASSERT_TRUE(Doc()->OpenImageFile(b));
  Trigger("viewPreviousImage");  // stepping to a picture does not make it recent
  // The newest comes first. Had stepping back to one.png counted as opening it, a would be in
  // front of b.
  EXPECT_EQ(GetRecentFiles(theSettings),
            (std::vector<std::string>{b.toStdString(), a.toStdString()}));

  RecentFilesMenu* recent = Frame()->RecentFiles();
  ASSERT_NE(recent, nullptr);
  // Entries are compared only after a rebuild, which brings them in line with the stored list.
  recent->Rebuild();
  ASSERT_EQ(recent->Entries().size(), 2);
  EXPECT_TRUE(recent->Entries()[0]->text().startsWith("&1 "));
  // A single & in menu text marks the next character as a shortcut, so the one in the file name
  // has to be doubled.
  EXPECT_TRUE(recent->Entries()[0]->text().endsWith("two && more.png")) << "no mnemonic from &";
  const QList<QAction*> items = Frame()->FileMenu()->actions();
  ASSERT_GE(items.size(), 3);
  EXPECT_EQ(items.back()->objectName(), "appExit");
  EXPECT_TRUE(items[items.size() - 2]->isSeparator());
  EXPECT_EQ(items[items.size() - 3], recent->Entries()[1]) << "just above Exit";

  recent->Entries()[1]->trigger();
  EXPECT_EQ(Doc()->GetTitle(), "one.png");
  EXPECT_EQ(GetRecentFiles(theSettings).front(), a.toStdString()) << "chosen, it comes first";

  // Pictures a slide show shows are not remembered either.
  Doc()->m_slideShowRunning = true;
  ASSERT_TRUE(Doc()->OpenImageFile(Write("shown.png", 10, 10)));
  Doc()->m_slideShowRunning = false;
  EXPECT_EQ(GetRecentFiles(theSettings).front(), a.toStdString());

  // Choosing one.png put it first, so entry 1 is now the deleted file. It is still listed after
  // the rebuild and goes only when choosing it fails.
  ASSERT_TRUE(QFile::remove(b));
  recent->Rebuild();
  messages_.clear();
  recent->Entries()[1]->trigger();
  ASSERT_EQ(messages_.size(), 1u) << "the usual error box";
  EXPECT_EQ(GetRecentFiles(theSettings), (std::vector<std::string>{a.toStdString()}));
}

TEST_F(ViewerTest, AFileDroppedOnTheWindowOpens) {
  const QString path = Write("dropped.png", 20, 10);
  QMimeData data;
  // The folder comes first in the list, so simply taking the first URL would not open the picture.
  data.setUrls(
      {QUrl::fromLocalFile(QString::fromStdString(scratch_.file(""))), QUrl::fromLocalFile(path)});
  const QPoint at(50, 50);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Frame(), &enter);
  EXPECT_TRUE(enter.isAccepted()) << "the folder is passed over for the file";
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Frame(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  // Idle work runs before the title is read, so the picture may be opened either in the drop
  // handler or after it returns.
  RunIdle(20);
  EXPECT_EQ(Doc()->GetTitle(), "dropped.png");
  EXPECT_TRUE(Doc()->HasDisplayBitmap());

  QMimeData text;
  text.setText("not a file");
  QDragEnterEvent refused(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Frame(), &refused);
  EXPECT_FALSE(refused.isAccepted());
}

TEST_F(ViewerTest, FullScreenHidesTheFrameAndEscapeBringsItBack) {
  // isVisible() is false for a child of a window that is not shown, so the bar checks mean nothing
  // until the frame is visible.
  Frame()->show();
  RunIdle(20);
  const QRect before = Frame()->geometry();
  ASSERT_TRUE(Frame()->ToolBar()->isVisible());
  Trigger("viewFullScreen");
  EXPECT_TRUE(Frame()->IsInFullScreen());
  EXPECT_TRUE(Action("viewFullScreen")->isChecked());
  EXPECT_FALSE(Frame()->ToolBar()->isVisible());
  EXPECT_FALSE(Frame()->statusBar()->isVisible());
  EXPECT_FALSE(Frame()->menuWidget()->isVisible());
  // Full screen leaves no margin around the contents; the matching check after Escape expects the
  // normal frame's margins to be back.
  EXPECT_EQ(Frame()->contentsMargins(), QMargins());

  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(Frame(), &escape);
  EXPECT_FALSE(Frame()->IsInFullScreen());
  EXPECT_TRUE(Frame()->ToolBar()->isVisible());
  EXPECT_TRUE(Frame()->statusBar()->isVisible());
  EXPECT_TRUE(Frame()->menuWidget()->isVisible());
  EXPECT_NE(Frame()->contentsMargins(), QMargins());
  EXPECT_EQ(Frame()->geometry(), before);

  // A bar the user had hidden stays hidden afterwards.
  Trigger("viewToolbar");
  // The same action enters and leaves full screen. In between, the hidden state of the tool bar
  // has to be remembered, or leaving would show all the bars.
  Trigger("viewFullScreen");
  Trigger("viewFullScreen");
  EXPECT_FALSE(Frame()->ToolBar()->isVisible());
  Trigger("viewToolbar");
}

TEST_F(ViewerTest, ThePictureIsHeldOnceAndItsBitmapGoesWithItsPixels) {
  ASSERT_TRUE(Doc()->OpenImageFile(Write("once.png", 300, 200)));
  platform::Bitmap* bitmap = Doc()->GetDisplayBitmap();
  ASSERT_NE(bitmap, nullptr);
  std::uint8_t* pixels = Doc()->GetImage().LockPixels();
  // Equal addresses mean that there is no second copy of the pixels. It also means the bitmap must
  // not outlive the memory it points to, which the last part of this test checks.
  EXPECT_EQ(bitmap->pixels().constBits(), pixels) << "the screen shows the image's own pixels";
  Doc()->GetImage().UnlockPixels();
  const QImage shot = Painted(view_);
  // The added 1 is the origin of a picture at actual size. Picture pixel (299, 199) is (43, 199,
  // 128), matched exactly because nothing is scaled.
  EXPECT_EQ(shot.pixelColor(1 + 299, 1 + 199), QColor(299 % 256, 199 % 256, 128));

  // Pixels that go take the bitmap with them before anything paints again.
  Doc()->GetImage().Clear();
  EXPECT_EQ(Doc()->GetDisplayBitmap(), nullptr);
  EXPECT_FALSE(Doc()->HasDisplayBitmap());
  // The image is not looked at: this only makes the view paint while there are no pixels to read.
  Painted(view_);
}

TEST_F(ViewerTest, CaptionsShowWholeAndLongPromptsEndInAnEllipsis) {
  int width = 0;
  // Runs while the dialog is open and measures it, then returns Rejected to end it. width stays 0
  // if the dialog never appears, which the comparison below would catch.
  dialogActions_.push_back([&width](QDialog& dialog) {
    width = dialog.minimumWidth();
    return static_cast<int>(QDialog::Rejected);
  });
  CFilePasswordDialog dialog(Frame(), true);
  ExecModalDialog(dialog);
  EXPECT_GE(width, CaptionWidth(QString::fromLatin1(CFilePasswordDialog::kNotFoundCaption)));

  ElidedLabel label;
  label.setText(QStringLiteral("Reading image : /a/very/long/folder/name/photo.jpg"));
  // Half the text's own width forces it to be cut; the later resize adds 10 pixels to the full
  // width, so nothing has to be left out.
  label.resize(label.fontMetrics().horizontalAdvance(label.text()) / 2, 20);
  EXPECT_TRUE(label.ShownText().endsWith(QChar(0x2026))) << label.ShownText().toStdString();
  EXPECT_EQ(label.text(), "Reading image : /a/very/long/folder/name/photo.jpg") << "kept whole";
  label.resize(label.fontMetrics().horizontalAdvance(label.text()) + 10, 20);
  EXPECT_EQ(label.ShownText(), label.text());
}

// The tests here start the application themselves, since the start is what they check.
// ViewerTest's SetUp would already have started it and given the window a size.
class WindowPlaceTest : public AppUiTest {};

TEST_F(WindowPlaceTest, TheFirstWindowFitsItsPictureAndTheNextOpensWhereItWas) {
  testpaths::ScratchDir scratch;
  const std::string path = scratch.file("start.png");
  // The offscreen screen is 800 x 600: 80% of it is 640 x 480.
  uitest::WriteImageFile(path, 620, 300, kImageTypePng);
  ASSERT_EQ(Start({QString::fromStdString(path)}), CKorrinApp::StartResult::Run);
  RunIdle(20);
  // 620 is just under the limit of 640, so the view can have exactly the picture's size with
  // nothing scaled or cut off.
  EXPECT_EQ(app_->GetView()->size(), QSize(620, 300)) << "the picture and the bars around it";

  Frame()->setGeometry(QRect(40, 30, 700, 520));
  RunIdle(20);
  // The place has to pass from one run to the next, so the application is shut down and started
  // again without a picture, whose size could otherwise decide the window's.
  app_->ExitInstance();
  ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
  EXPECT_EQ(Frame()->geometry(), QRect(40, 30, 700, 520));
}

TEST_F(WindowPlaceTest, TheSplashStaysAboveTheMainWindow) {
  // The splash has to be enabled before InitInstance. Start is not used here, so started_ is set
  // by hand to tell the fixture that the application is running.
  CSplashWindow::EnableSplashScreen(true);
  ASSERT_EQ(app_->InitInstance(ParseCommandLine({})), CKorrinApp::StartResult::Run);
  started_ = true;
  ASSERT_NE(CSplashWindow::Current(), nullptr);
  EXPECT_TRUE(CSplashWindow::Current()->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(ViewerTest, TheNeighboursAreReadAheadButNeverAKrn) {
  const QString first = Write("a.png", 30, 20);
  Write("b.png", 40, 30);
  uitest::WriteImageFile(scratch_.file("0.krn"), 8, 8, kImageTypeKrn, "ahead");
  ImagePrefetcher* prefetcher = Doc()->GetPrefetcher();
  ASSERT_NE(prefetcher, nullptr);
  ASSERT_TRUE(Doc()->OpenImageFile(first));
  // Reading ahead goes on in the background, so the byte count is settled only once the prefetcher
  // is idle.
  prefetcher->WaitUntilIdle();
  // Three bytes a pixel: 40 x 30 gives 3600 and 30 x 20 gives 1800, 5400 together. The picture on
  // the screen is counted too. The 8 x 8 KRN file would add another 192.
  EXPECT_EQ(prefetcher->HeldBytes(), 40u * 30 * 3 + 30 * 20 * 3)
      << "b.png is ready beside a.png on the screen; the KRN before is not";

  Trigger("viewNextImage");
  EXPECT_EQ(Doc()->GetTitle(), "b.png");
  prefetcher->WaitUntilIdle();
  EXPECT_EQ(prefetcher->HeldBytes(), 30u * 20 * 3 + 40 * 30 * 3)
      << "b.png on the screen, a.png ready again";
  EXPECT_EQ(Doc()->GetImage().GetSize(), (ImageSize{40, 30}));
  EXPECT_EQ(Doc()->GetImage().GetPath(), scratch_.file("b.png"));
  EXPECT_TRUE(dialogs_.empty()) << "no password was asked for ahead of the step";
}

TEST_F(ViewerTest, AFileWithAColourProfileShowsInSrgbAndKeepsItsPixels) {
  // Display P3's (200, 100, 50) is a deeper orange than sRGB's.
  QImage p3(8, 8, QImage::Format_RGB32);
  p3.fill(QColor(200, 100, 50));
  // This only labels the pixels as Display P3 and leaves their values alone; saving then writes
  // the colour space into the PNG.
  p3.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
  const QString path = QString::fromStdString(scratch_.file("wide.png"));
  ASSERT_TRUE(p3.save(path, "PNG"));
  QImage expected = p3.convertedToColorSpace(QColorSpace(QColorSpace::SRgb));
  const QColor shown = expected.pixelColor(0, 0);
  // If the conversion changed nothing, the checks below would pass even with the profile ignored.
  ASSERT_NE(shown, QColor(200, 100, 50));

  ASSERT_TRUE(Doc()->OpenImageFile(path));
  EXPECT_EQ(Painted(view_).pixelColor(2, 2), shown);
  // The pixels are stored as red, green, blue bytes. They still hold the file's values, so the
  // conversion to sRGB belongs to the display alone.
  const std::uint8_t* pixels = Doc()->GetImage().LockPixels();
  EXPECT_EQ(QColor(pixels[0], pixels[1], pixels[2]), QColor(200, 100, 50)) << "the file's own";
  Doc()->GetImage().UnlockPixels();

  // A KRN file has no room for a profile: it gets the pixels as they look.
  dialogActions_.push_back(uitest::AnswerFilePassword("colour"));
  const QString krn = QString::fromStdString(scratch_.file("wide.krn"));
  ASSERT_TRUE(Doc()->SaveImageToPath(krn));
  EXPECT_EQ(Painted(view_).pixelColor(2, 2), shown) << "and it looks as it did";
  // One answer was used up by saving; opening the KRN file asks again.
  dialogActions_.push_back(uitest::AnswerFilePassword("colour"));
  ASSERT_TRUE(Doc()->OpenImageFile(krn));
  pixels = Doc()->GetImage().LockPixels();
  // The saved file holds the converted colour as its plain pixel values, so it looks the same
  // without a profile.
  EXPECT_EQ(QColor(pixels[0], pixels[1], pixels[2]), shown);
  Doc()->GetImage().UnlockPixels();
}

// The CRC of a PNG chunk's type and body.
std::uint32_t ChunkCrc(const QByteArray& typeAndBody) {
  // This is the bitwise CRC-32 that PNG uses: it starts with all bits set, takes the lowest bit of
  // each byte first and inverts the result at the end.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : typeAndBody) {
    // char may be signed, and a byte of 0x80 or more would then be widened with ones and disturb
    // the upper 24 bits; the cast prevents that.
    crc ^= static_cast<std::uint8_t>(ch);
    // 0u - (crc & 1u) is all ones when the lowest bit is set and 0 otherwise, so the polynomial is
    // applied only when a 1 is shifted out.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

TEST_F(ViewerTest, APngNamingItsPrimariesShowsInSrgbAndKeepsItsPixels) {
  // No profile, but a cHRM chunk of Display P3's white point and primaries.
  QImage plain(8, 8, QImage::Format_RGB32);
  plain.fill(QColor(200, 100, 50));
  QByteArray file;
  {
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(plain.save(&buffer, "PNG"));
  }
  // PNG numbers are stored with the highest byte first: 31270 is 0x7A26 and becomes 00 00 7A 26.
  const auto big32 = [](QByteArray& b, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.append(static_cast<char>(v >> shift));
  };
  QByteArray chrm("cHRM");
  // Each value is a coordinate times 100000, as x, y pairs for white, red, green and blue: 31270
  // stands for 0.3127. They must agree with the points given to QColorSpace below.
  for (std::uint32_t v : {31270u, 32900u, 68000u, 32000u, 26500u, 69000u, 15000u, 6000u}) {
    big32(chrm, v);
  }
  QByteArray chunk;
  // The length counts only the body, 8 numbers of 4 bytes, while the CRC also covers the chunk's
  // type. That is why chrm begins with the name.
  big32(chunk, 32);
  chunk += chrm;
  big32(chunk, ChunkCrc(chrm));
  const qsizetype idat = file.indexOf("IDAT");
  // Also catches a missing IDAT, for which indexOf returns -1.
  ASSERT_GT(idat, 4);
  // indexOf finds the chunk's type, and its length field takes up the 4 bytes before that. The new
  // chunk goes in front of both, since cHRM has to come before the image data.
  file.insert(idat - 4, chunk);
  const QString path = QString::fromStdString(scratch_.file("primaries.png"));
  {
    QFile out(path);
    // The inner block closes the file at its end, so all the bytes are written before the document
    // opens it.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
  }
  QImage expected = plain;
  // The chunk gives the primaries but no tone curve, so the expected colour is worked out with
  // sRGB's own.
  expected.setColorSpace(QColorSpace(QPointF(0.3127, 0.329), QPointF(0.68, 0.32),
                                     QPointF(0.265, 0.69), QPointF(0.15, 0.06),
                                     QColorSpace::TransferFunction::SRgb));
  expected.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
  const QColor shown = expected.pixelColor(0, 0);
  ASSERT_NE(shown, QColor(200, 100, 50));

  ASSERT_TRUE(Doc()->OpenImageFile(path));
  const QColor painted = Painted(view_).pixelColor(2, 2);
  // The three channel differences are added up and may come to 2, which leaves room for rounding
  // in the two ways of converting.
  EXPECT_LE(std::abs(painted.red() - shown.red()) + std::abs(painted.green() - shown.green()) +
                std::abs(painted.blue() - shown.blue()),
            2)
      << painted.name().toStdString() << " for " << shown.name().toStdString();
  const std::uint8_t* pixels = Doc()->GetImage().LockPixels();
  EXPECT_EQ(QColor(pixels[0], pixels[1], pixels[2]), QColor(200, 100, 50)) << "the file's own";
  Doc()->GetImage().UnlockPixels();
}

TEST_F(ViewerTest, WhatQtsFileDialogRemembersStaysInTheViewersFolder) {
  // Qt's own settings are where this process's QSettings of the user scope go.
  const QString own = QString::fromStdString(platform::AppDataFolder());
  QSettings qt(QSettings::UserScope, QStringLiteral("QtProject"));
  // Compares folders, not files: absolutePath() drops the file name, and absoluteFilePath() brings
  // the application's folder into the same form.
  EXPECT_EQ(QFileInfo(qt.fileName()).absolutePath(), QFileInfo(own).absoluteFilePath())
      << qt.fileName().toStdString();
}

TEST_F(ViewerTest, AZoomedPictureKeepsItsMiddleWhenTheWindowChangesSize) {
  Frame()->show();
  RunIdle(20);
  ASSERT_TRUE(Doc()->OpenImageFile(Write("middle.png", 2000, 2000)));
  const QPoint middle(view_->width() / 2, view_->height() / 2);
  Wheel(middle, 120);
  // An origin near the edge could be held back by the drag bounds, and the middle would then shift
  // for that reason alone.
  ASSERT_LT(view_->Pan().Origin().x(), -100) << "away from the picture's edges";
  // This is the middle's place within the enlarged picture. If the middle is at 350 and the origin
  // at -173, it is 523; in a view 100 wider the middle is at 400, so the origin has to become
  // -123.
  const QPoint before = middle - view_->Pan().Origin();
  Frame()->resize(Frame()->width() + 100, Frame()->height() + 60);
  RunIdle(20);
  const QPoint after = QPoint(view_->width() / 2, view_->height() / 2) - view_->Pan().Origin();
  // manhattanLength adds the x and y differences, so halving odd sizes may move the point by about
  // a pixel each way.
  EXPECT_LE((after - before).manhattanLength(), 2) << "the same point of the picture";
}

}  // namespace
