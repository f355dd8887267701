// What a user of the viewer would call broken, mended: dialogs that open over
// the window with a key for every control, questions whose Enter is the safe
// answer, a new file's password typed twice, settings that survive any end of
// the program, a window that keeps its size and its place, a view that
// repaints what a moved picture left, a progress text readable over both
// halves of its bar, a splash that swallows the whole shortcut, and the list
// of recent files, the title and the "x / n" pane as they should be.
#include <xcb/xcb.h>

#include <signal.h>

#include <cmath>
#include <fstream>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>

#include "app/core/image/image_types.h"
#include "app/core/settings/recent_files.h"
#include "app/core/settings/settings_store.h"
#include "app/core/settings/viewer_settings.h"
#include "app/ui/controls/colour_picker.h"
#include "app/ui/controls/percent_progress_ctrl.h"
#include "app/ui/desktop/native_window_loss.h"
#include "app/ui/dialogs/batch_dialogs.h"
#include "app/ui/dialogs/dialog_placement.h"
#include "app/ui/dialogs/overwrite_dialog.h"
#include "app/ui/dialogs/password_dialogs.h"
#include "app/ui/dialogs/preferences_dialog.h"
#include "app/ui/dialogs/slide_show_options_dialog.h"
#include "app/ui/view/korrin_view.h"
#include "tests/support/app_ui_dialog_actions.h"
#include "tests/support/app_ui_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/wait_until.h"

namespace {

// The relative luminance of a colour and the contrast of two, as the web's
// accessibility guidelines define them.
double Luminance(const QColor& c) {
  // Takes a value from 0 to 255 to the range 0 to 1 and undoes the sRGB curve, which is a straight
  // line near black and a power above it. The three weights below add up to 1, so white gives 1
  // and black 0.
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double Contrast(const QColor& a, const QColor& b) {
  const double x = Luminance(a);
  const double y = Luminance(b);
  // The lighter colour goes on top, so the order of the arguments does not matter and the result
  // is at least 1. The 0.05 keeps black from dividing by zero: white on black is 1.05 / 0.05 = 21.
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Gives the letter after the first single ampersand in lower case, so that "&Save" and "&save"
// clash, or a null QChar if there is none. The loop stops one short of the end, so an ampersand in
// last place is not followed past the text.
QChar MnemonicOf(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] == QLatin1Char('&')) {
      // A doubled ampersand is a literal one. This and the loop's own step pass both, so "Save &&
      // &Close" gives 'c'.
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return QChar();
}

// Every button, check box, group and labelled field of `dialog` has a key of
// its own: the default and the escape button (Enter and Escape reach them)
// and a browse button named "..." are left out.
void ExpectMnemonics(QDialog& dialog) {
  SCOPED_TRACE(dialog.objectName().toStdString());
  QList<QPair<QString, QChar>> keys;
  for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
    const QString text = button->text();
    auto* push = qobject_cast<QPushButton*>(button);
    if (text.isEmpty() || text == QLatin1String("...")) continue;
    if (push != nullptr && push->isDefault()) continue;
    // Compared without ampersands, so that "&Cancel" is left out as "Cancel" is.
    const QString plain = QString(text).remove(QLatin1Char('&'));
    if (plain == QLatin1String("Cancel") || plain == QLatin1String("OK")) continue;
    keys.append({text, MnemonicOf(text)});
  }
  for (QLabel* label : dialog.findChildren<QLabel*>()) {
    // A label's key moves the focus to its buddy, so a label without one is mere text and needs no
    // key.
    if (label->buddy() != nullptr) keys.append({label->text(), MnemonicOf(label->text())});
  }
  for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
    keys.append({group->title(), MnemonicOf(group->title())});
  }
  // Without this, a dialog in which no control was found would pass with nothing checked.
  ASSERT_FALSE(keys.isEmpty());
  QList<QChar> seen;
  for (const auto& [text, key] : keys) {
    EXPECT_FALSE(key.isNull()) << "no mnemonic: " << text.toStdString();
    // Left out of `seen`, or a second control with no key would be reported as a duplicate too.
    if (key.isNull()) continue;
    EXPECT_FALSE(seen.contains(key)) << "mnemonic used twice: " << text.toStdString();
    seen << key;
  }
}

// Starts the viewer with fit to window off and a frame of 700 by 500, and keeps the view for the
// tests that look at its painting. Fit is set back at the end, since a test may have turned it on.
class MendsTest : public AppUiTest {
 protected:
  void SetUp() override {
    AppUiTest::SetUp();
    SetFitToWindow(theSettings, false);
    ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
    Frame()->resize(700, 500);
    RunIdle(20);
    view_ = app_->GetView();
  }
  void TearDown() override {
    SetFitToWindow(theSettings, false);
    AppUiTest::TearDown();
  }

  QString Write(const char* name, int width, int height, ImageTypeCode type = kImageTypePng) {
    const std::string path = scratch_.file(name);
    uitest::WriteImageFile(path, width, height, type);
    return QString::fromStdString(path);
  }

  // Idle work runs before the lookup, so that the enabled state is current. A failed ASSERT ends
  // this helper but not the test that called it.
  void Trigger(const char* name) {
    RunIdle();
    auto* action = Frame()->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
  }

  // What a paint of `region` (all of the view when empty) puts on the screen.
  QImage Painted(const QRegion& region = QRegion()) const {
    QImage image(view_->size(), QImage::Format_RGB32);
    // Magenta marks what the paint leaves untouched, which would otherwise pass for background.
    image.fill(QColor(255, 0, 255));
    // With no render flags, neither the window's background nor child widgets are drawn, so the
    // image holds what the view itself paints.
    view_->render(&image, QPoint(), region, QWidget::RenderFlags());
    return image;
  }

  testpaths::ScratchDir scratch_;
  CKorrinView* view_ = nullptr;
};

// The dialogs are built but not shown: texts, buddies and default buttons can be read from the
// widgets as they stand after construction.
TEST_F(MendsTest, EveryDialogHasAKeyForEachControl) {
  CLoginDialog login;
  ExpectMnemonics(login);
  CFilePasswordDialog password(nullptr, false, true);
  ExpectMnemonics(password);
  CRetryPasswordDialog retry(QStringLiteral("/x/a.krn"), QString());
  ExpectMnemonics(retry);
  COverwriteDialog overwrite(QStringLiteral("/x/a.krn"));
  ExpectMnemonics(overwrite);
  CPreferencesDialog preferences(QString(), 0x404040);
  ExpectMnemonics(preferences);
  CSlideShowOptionsDialog options(SlideShowOptions{});
  ExpectMnemonics(options);
  CBatchToKrnDialog toKrn(true);
  ExpectMnemonics(toKrn);
  CBatchFromKrnDialog fromKrn(true);
  ExpectMnemonics(fromKrn);
}

TEST_F(MendsTest, TheLoginQuestionsAnswerNoToEnter) {
  // Takes away the handler that answers for the user in tests, so that a real QMessageBox is made
  // and its default button can be read.
  SetMessageBoxHandlerForTesting(nullptr);
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  // The call below blocks in the box's own loop, so the look at the box is queued beforehand and
  // runs once that loop turns.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    defaultButton = box->standardButton(box->defaultButton());
    // Closes the box as Escape would, which has to count as No.
    box->reject();
  });
  const MessageAnswer answer =
      ShowAppMessageBox(nullptr, QStringLiteral("create a new blank password manager?"),
                        MessageButtons::YesNo, MessageIcon::Question);
  EXPECT_EQ(defaultButton, QMessageBox::No) << "Enter must not make an empty store";
  EXPECT_EQ(answer, MessageAnswer::No);
}

TEST_F(MendsTest, SaveAsKrnTakesTheNewPasswordTwice) {
  ASSERT_EQ(Doc()->GetImage().CreateBlank(8, 6), 0);
  // The image was made directly and not opened, so the bitmap for display has to be built by hand.
  Doc()->RebuildDisplayBitmap();
  const QString krn = QString::fromStdString(scratch_.file("twice.krn"));
  bool confirmShown = false;
  dialogActions_.push_back([&](QDialog& dialog) {
    auto* prompt = qobject_cast<CFilePasswordDialog*>(&dialog);
    EXPECT_NE(prompt, nullptr);
    // A prompt without the second field returns 0 here, which leaves confirmShown false and lets
    // the test fail instead of reading a null field.
    if (prompt == nullptr || prompt->ConfirmEdit() == nullptr) return 0;
    confirmShown = true;
    prompt->PasswordEdit()->setText(QStringLiteral("secret"));
    prompt->ConfirmEdit()->setText(QStringLiteral("secert"));
    prompt->OkButton()->click();
    // The result stays 0 while the dialog has not been accepted, so the mismatch kept it open for
    // another try.
    EXPECT_EQ(dialog.result(), 0) << "a slip of the finger is refused";
    prompt->ConfirmEdit()->setText(QStringLiteral("secret"));
    prompt->OkButton()->click();
    return dialog.result();
  });
  ASSERT_TRUE(Doc()->SaveImageToPath(krn));
  EXPECT_TRUE(confirmShown);
  // The one message is for the mismatch; the second press of OK adds none.
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(messages_[0].text.startsWith("The two passwords do not match"));

  // The file opens with the password typed.
  dialogActions_.push_back(uitest::AnswerFilePassword(QStringLiteral("secret")));
  EXPECT_TRUE(Doc()->OpenImageFile(krn));
}

TEST_F(MendsTest, EnterOnTheColourButtonPressesOk) {
  dialogActions_.push_back([](QDialog& dialog) {
    // Shown here so that the button can take the focus and the key as on the screen.
    dialog.show();
    auto* colour = dialog.findChild<CColourPicker*>();
    EXPECT_NE(colour, nullptr);
    if (colour == nullptr) return 0;
    colour->setFocus();
    // Return on a focused picker could open its palette; it has to reach the dialog's default
    // button instead.
    QTest::keyClick(colour, Qt::Key_Return);
    EXPECT_FALSE(QApplication::activePopupWidget() != nullptr) << "no palette";
    return dialog.result();
  });
  const COLORREF before = theSettings.GetBkColor();
  Trigger("preferences");
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(theSettings.GetBkColor(), before) << "OK stored the same colour";
  // Empties only if the queued function was used, so the checks inside it did run.
  EXPECT_TRUE(dialogActions_.empty());
}

TEST_F(MendsTest, DialogsOpenCentredOnTheWindowAndLargeEnough) {
  Frame()->show();
  Frame()->setGeometry(QRect(QPoint(40, 30), QSize(500, 400)));
  RunIdle(20);
  QPoint centre;
  // The place is read while the dialog is up, as it is gone by the time the trigger returns.
  dialogActions_.push_back([&](QDialog& dialog) {
    centre = dialog.frameGeometry().center();
    return 0;
  });
  Trigger("preferences");
  // The sum of the distances across and down may be up to 4 pixels, which leaves room for rounding
  // when sizes are halved.
  EXPECT_LE((centre - Frame()->frameGeometry().center()).manhattanLength(), 4);

  QSize openSize;
  bool columnsFit = false;
  dialogActions_.push_back([&](QDialog& dialog) {
    openSize = dialog.size();
    // The columns but the name are as wide as what they hold.
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
      columnsFit = details->header()->sectionResizeMode(1) == QHeaderView::ResizeToContents &&
                   details->header()->sectionResizeMode(0) == QHeaderView::Stretch;
    }
    return 0;
  });
  Trigger("fileOpen");
  const QSize free = Frame()->screen()->availableGeometry().size();
  // The wish is held to nine tenths of the free screen: with 800 pixels of width free, no more
  // than 720 is asked for.
  const QSize wanted = FileDialogSize(*Frame()).boundedTo(free * 9 / 10);
  EXPECT_GE(openSize.width(), wanted.width() - 2);
  EXPECT_GE(openSize.height(), wanted.height() - 2);
  EXPECT_TRUE(columnsFit);
}

TEST_F(MendsTest, TheProgressTextIsReadableOverBothHalves) {
  CPercentProgressCtrl bar;
  bar.resize(256, 22);
  bar.SetShowText(true);
  const QColor face = GetSystemColour(SystemColour::ButtonFace);
  // On a bar 256 wide these end at about 15, 128 and 241 pixels: before the text, through it and
  // beyond it.
  for (int position : {6, 50, 94}) {
    SCOPED_TRACE(position);
    bar.SetPos(position);
    // Drawn with and without the text, so that the pixels that differ are the text's own and the
    // plain image tells what lies under each.
    const QImage text = bar.Render();
    bar.SetShowText(false);
    const QImage plain = bar.Render();
    bar.SetShowText(true);
    // The best contrast of the text's pixels with what lies under them, on
    // either side of where the bar ends.
    double overBar = 0;
    double overRest = 0;
    for (int y = 0; y < text.height(); ++y) {
      for (int x = 0; x < text.width(); ++x) {
        if (text.pixel(x, y) == plain.pixel(x, y)) continue;
        const QColor under = plain.pixelColor(x, y);
        const double c = Contrast(text.pixelColor(x, y), under);
        // A pixel beneath that has the face colour belongs to the empty part, any other to the
        // bar; the reference picks which maximum is raised.
        double& best = under == face ? overRest : overBar;
        // The maximum is kept because smoothed edges of the letters blend into the ground and have
        // little contrast of their own.
        best = std::max(best, c);
      }
    }
    if (position < 45) {
      // Zero means that not one text pixel was found over the bar, as real contrast is at least 1.
      EXPECT_EQ(overBar, 0) << "the text lies over the background only";
      EXPECT_GE(overRest, 4.5);
    } else if (position > 55) {
      EXPECT_EQ(overRest, 0) << "the text lies over the bar only";
      EXPECT_GE(overBar, 3.0);
    } else {
      EXPECT_GE(overBar, 3.0);
      EXPECT_GE(overRest, 4.5);
    }
  }
}

TEST_F(MendsTest, SettingsAreWrittenWhenTheyChange) {
  const std::string path = theSettings.SettingsFilePath();
  ASSERT_FALSE(path.empty());
  theSettings.SetAuthor("Written at once");
  RunIdle(20);
  // A second store loaded from the file shows what is on disk; asking theSettings would only show
  // its memory.
  CSettingsStore onDisk;
  ASSERT_TRUE(onDisk.LoadFrom(path));
  EXPECT_EQ(onDisk.GetAuthor(), "Written at once");
  theSettings.SetAuthor("");
}

#ifdef KORRIN_VIEWER_PROGRAM
// Runs the real program as a child process, since a signal that ends it would end the tests as
// well. It gets a home of its own in the scratch directory, and the offscreen platform lets it run
// without a display.
TEST(SettingsOnSignalTest, AChangeSurvivesSigterm) {
  testpaths::ScratchDir home;
  const std::string picture = home.file("kept.png");
  uitest::WriteImageFile(picture, 20, 10, kImageTypePng);
  QProcess viewer;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("KORRIN_HOME"), QString::fromStdString(home.file("config")));
  viewer.setProcessEnvironment(env);
  viewer.start(QStringLiteral(KORRIN_VIEWER_PROGRAM), {QString::fromStdString(picture)});
  ASSERT_TRUE(viewer.waitForStarted(10000));
  const std::string settings = home.file("config") + "/Korrin.dat";
  // The picture opened goes to the recent files, and those to the file.
  ASSERT_TRUE(uitest::WaitUntil(
      [&] {
        CSettingsStore store;
        // Loading fails while the file is not there yet, and that counts as not ready. The signal
        // is sent only after the entry has reached the disk.
        return store.LoadFrom(settings) && !GetRecentFiles(store).empty();
      },
      20000));
  ::kill(static_cast<pid_t>(viewer.processId()), SIGTERM);
  ASSERT_TRUE(viewer.waitForFinished(10000));
  CSettingsStore store;
  ASSERT_TRUE(store.LoadFrom(settings)) << "whole, not cut by the signal";
  ASSERT_FALSE(GetRecentFiles(store).empty());
  EXPECT_EQ(GetRecentFiles(store).front(), picture);
}
#endif

TEST_F(MendsTest, AClosedWindowKeepsItsPlace) {
  Frame()->show();
  const QRect place(QPoint(60, 50), QSize(640, 410));
  Frame()->setGeometry(place);
  RunIdle(20);
  // Makes sure the window took the place asked for, or the comparison after the close would say
  // nothing.
  ASSERT_EQ(Frame()->geometry(), place);
  Frame()->close();
  EXPECT_EQ(GetWindowPlace(theSettings), place) << "kept while the window still showed";
}

TEST_F(MendsTest, AWindowDestroyedFromOutsideClosesAsACloseDoes) {
  Frame()->show();
  RunIdle(20);
  ASSERT_TRUE(Frame()->isVisible());
  NativeWindowLossWatch watch(Frame());
  // The event is made by hand and given to the filter directly, so no window is really destroyed
  // and the frame can still be asked whether it is visible.
  xcb_destroy_notify_event_t gone{};
  gone.response_type = XCB_DESTROY_NOTIFY;
  gone.window = static_cast<xcb_window_t>(Frame()->winId()) + 1;
  // False lets the event go on to Qt; the watch looks on and does not swallow it, not even for the
  // frame's own window below.
  EXPECT_FALSE(watch.nativeEventFilter("xcb_generic_event_t", &gone, nullptr));
  RunIdle(20);
  EXPECT_TRUE(Frame()->isVisible()) << "another window's end is none of the frame's business";
  gone.window = static_cast<xcb_window_t>(Frame()->winId());
  EXPECT_FALSE(watch.nativeEventFilter("xcb_generic_event_t", &gone, nullptr));
  ASSERT_TRUE(uitest::WaitUntil([&] { return !Frame()->isVisible(); }));
}

TEST_F(MendsTest, LeavingFullScreenKeepsTheWindowsSize) {
  Frame()->show();
  Frame()->setGeometry(QRect(QPoint(30, 30), QSize(640, 400)));
  RunIdle(20);
  const QRect before = Frame()->geometry();
  ASSERT_EQ(before.size(), QSize(640, 400));
  Trigger("viewFullScreen");
  // The frame takes the screen itself where no window manager does.
  EXPECT_TRUE(
      uitest::WaitUntil([&] { return Frame()->geometry() == Frame()->screen()->geometry(); }));
  // As on a screen three times the size of the window.
  Frame()->resize(1920, 1200);
  RunIdle(20);
  Trigger("viewFullScreen");
  EXPECT_TRUE(uitest::WaitUntil([&] { return Frame()->geometry() == before; }))
      << Frame()->width() << " x " << Frame()->height();
}

TEST_F(MendsTest, FittingASmallPictureRepaintsWhereItWas) {
  Frame()->show();
  ASSERT_TRUE(Doc()->OpenImageFile(Write("small.png", 40, 30)));
  const QColor background = QColor::fromRgb(static_cast<QRgb>(0x404040));
  // The 40 by 30 picture at the top left covers (10, 10), so this point can later tell a repainted
  // background from a leftover.
  EXPECT_NE(Painted().pixelColor(10, 10), background) << "at the top left first";
  Trigger("viewFitToWindow");
  ASSERT_NE(view_->Pan().Origin(), ViewPanState::kNewImageOrigin) << "moved to the middle";
  // Also a paint of where it was alone (an exposed corner) gives the
  // background there.
  EXPECT_EQ(Painted(QRegion(0, 0, 40, 30)).pixelColor(10, 10), background)
      << "nothing is left where it was";
}

TEST_F(MendsTest, TheKeysOfAShortcutThatEndsTheSplashGoNoFurther) {
  CSplashWindow::EnableSplashScreen(true);
  CSplashWindow::ShowSplashScreen(Frame());
  ASSERT_NE(CSplashWindow::Current(), nullptr);
  Frame()->show();
  Frame()->activateWindow();
  ASSERT_TRUE(uitest::WaitUntil([&] { return Frame()->isActiveWindow(); }));
  QWindow* window = Frame()->windowHandle();
  QTest::keyPress(window, Qt::Key_Control, Qt::ControlModifier);
  // The press of Ctrl alone ends the splash, so by the time the O arrives there is no splash left
  // to catch it.
  ASSERT_TRUE(uitest::WaitUntil([&] { return CSplashWindow::Current() == nullptr; }));
  QTest::keyPress(window, Qt::Key_O, Qt::ControlModifier);
  QTest::keyRelease(window, Qt::Key_O, Qt::ControlModifier);
  QTest::keyRelease(window, Qt::Key_Control, Qt::NoModifier);
  RunIdle(20);
  EXPECT_TRUE(dialogs_.empty()) << "Ctrl+O opened no Open dialog";

  // With all keys released, the shortcut works again, which shows that the swallowing does not
  // outlast the keys held.
  QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
  RunIdle(20);
  ASSERT_EQ(dialogs_.size(), 1u) << "the next Ctrl+O does";
}

TEST_F(MendsTest, RecentFilesAreTheOpenedOnesNotTheSaved) {
  // Empties the list first, so that the count of 1 below comes from this test alone.
  for (const std::string& earlier : GetRecentFiles(theSettings)) {
    RemoveRecentFile(theSettings, earlier);
  }
  const QString opened = Write("opened.png", 10, 10);
  ASSERT_TRUE(Doc()->OpenImageFile(opened));
  // Ten saves would push the opened file down or out of the list if they were entered.
  for (int n = 0; n < 10; ++n) {
    const QString saved =
        QString::fromStdString(scratch_.file("saved" + std::to_string(n) + ".png"));
    ASSERT_TRUE(Doc()->SaveImageToPath(saved));
  }
  const std::vector<std::string> recent = GetRecentFiles(theSettings);
  ASSERT_FALSE(recent.empty());
  EXPECT_EQ(recent.front(), opened.toStdString());
  EXPECT_EQ(recent.size(), 1u) << "no saved file among them";
}

TEST_F(MendsTest, ADamagedFileSteppedOntoKeepsTheTitle) {
  // The PNG signature is followed by bytes that are no valid image, so the file passes for a PNG
  // by name and start and fails when decoded.
  std::ofstream(scratch_.file("b.png"), std::ios::binary) << "\x89PNG\r\n\x1a\n cut short";
  ASSERT_TRUE(Doc()->OpenImageFile(Write("a.png", 10, 10)));
  Trigger("viewNextImage");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_FALSE(Doc()->HasDisplayBitmap());
  EXPECT_EQ(Doc()->GetTitle(), "a.png") << "as after an Open that failed";
  // The position has moved on to b.png although the title stays, so a further step goes on from
  // the damaged file.
  EXPECT_EQ(Frame()->ViewInfoPane()->text(), "2 / 2");
}

TEST_F(MendsTest, ThePaneCountsTheShowDuringASlideShow) {
  Write("a.png", 10, 10);
  Write("b.png", 10, 10);
  // The bitmap counts in the folder but not in the show, which makes the two totals differ; the
  // text file counts in neither.
  Write("c.bmp", 10, 10, kImageTypeBmp);
  std::ofstream(scratch_.file("notes.txt")) << "not a picture";
  theSettings.SetSlideShowFormats(FormatFlags::Unpack(1 << 3));
  Doc()->m_slideFolder = QString::fromStdString(scratch_.path().string());
  Trigger("slideShowBegin");
  EXPECT_EQ(Frame()->ViewInfoPane()->text().section(QLatin1String("  "), 0, 0), "1 / 2")
      << "the show's two, not the folder's three";
  Doc()->ShowNextSlide();
  EXPECT_EQ(Frame()->ViewInfoPane()->text().section(QLatin1String("  "), 0, 0), "2 / 2");
  Trigger("slideShowStop");
  // After the show the pane goes back to the folder, where b.png is second of a.png, b.png and
  // c.bmp. The wait allows for the pane being updated later.
  EXPECT_TRUE(uitest::WaitUntil([&] {
    return Frame()->ViewInfoPane()->text().section(QLatin1String("  "), 0, 0) == "2 / 3";
  }));
  theSettings.SetSlideShowFormats(FormatFlags());
}

}  // namespace
