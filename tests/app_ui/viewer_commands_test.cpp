// The commands people reach for in a viewer: turning and mirroring the
// picture, closing it, copying it to the clipboard and pasting one, the
// picture's context menu and the list of the keys.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QTimer>
#include <QWheelEvent>

#include <chrono>
#include <filesystem>

#include "app/core/image/image_types.h"
#include "app/core/settings/viewer_settings.h"
#include "app/ui/desktop/window_placement.h"
#include "app/ui/dialogs/shortcuts_dialog.h"
#include "app/ui/shell/command_ids.h"
#include "app/ui/view/image_details_panel.h"
#include "app/ui/view/korrin_view.h"
#include "platform/graphics/bitmap.h"
#include "tests/support/app_ui_dialog_actions.h"
#include "tests/support/app_ui_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/wait_until.h"

namespace {

// Runs the viewer's commands as a user would, by finding each QAction by its object name,
// triggering it and then reading the document, the view, the window or the settings. Every test
// starts from a running application with a frame of fixed size and writes its own pictures into a
// scratch directory. Message boxes are collected in messages_, and dialogs are answered by
// functions queued in dialogActions_ before the command that opens them. The settings object is
// shared state, so it has to be set before the start or the command that reads it, and tests that
// change the slide show formats put them back.
class CommandsTest : public AppUiTest {
 protected:
  void SetUp() override {
    AppUiTest::SetUp();
    // Set before Start, so that pictures open at their own size; the origins and scroll limits
    // checked below count on one image pixel per view pixel.
    SetFitToWindow(theSettings, false);
    ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
    Frame()->resize(700, 500);
    RunIdle(20);
  }

  // Idle work runs first, so that the enabled and checked states read by the caller are up to
  // date. The lookup uses EXPECT because a gtest ASSERT cannot be used in a function that returns
  // a value.
  QAction* Action(const char* name) {
    RunIdle();
    auto* action = Frame()->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
  }
  // A command that is greyed out fails here by name rather than at some later check. A failed
  // ASSERT leaves only this helper; the test body goes on after it.
  void Trigger(const char* name) {
    QAction* action = Action(name);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
  }

  // The pixel (x, y) of the document's image.
  QColor Pixel(int x, int y) {
    const ImageSize size = Doc()->GetImage().GetSize();
    // Rows are packed at three bytes a pixel with no padding: (4, 3) in an image 5 wide starts at
    // (3 * 5 + 4) * 3 = 57. The colour is copied out before the pixels are unlocked.
    const std::uint8_t* p =
        Doc()->GetImage().LockPixels() + (static_cast<std::size_t>(y) * size.cx + x) * 3;
    const QColor c(p[0], p[1], p[2]);
    Doc()->GetImage().UnlockPixels();
    return c;
  }

  CKorrinView* view_() const { return app_->GetView(); }

  testpaths::ScratchDir scratch_;
};

TEST_F(CommandsTest, TurnsAndMirrorShowAtOnceAndSaveOnRequest) {
  for (const char* name : {"imageRotateLeft", "imageRotateRight", "imageRotate180", "imageMirror",
                           "fileClose", "editCopy"}) {
    EXPECT_FALSE(Action(name)->isEnabled()) << name << " without a picture";
  }
  const std::string path = scratch_.file("turn.png");
  uitest::WriteImageFile(path, 30, 20, kImageTypePng);
  ASSERT_TRUE(Doc()->OpenImageFile(QString::fromStdString(path)));
  // (x, y) is (x, y, 128): each turn puts a known corner in the top left.
  struct Case {
    const char* command;
    QSize size;
    QColor topLeft;
  };
  // The rows build on one another, as each command turns the result of the one before. The right
  // turn of the 30 by 20 picture brings its bottom left (0, 19) to the top left, and the first
  // left turn undoes it. The second left turn brings up the top right (29, 0), the half turn the
  // opposite corner (0, 19), and the mirror swaps that with (0, 0) at the other end of the top
  // row.
  for (const Case& c : {Case{"imageRotateRight", {20, 30}, QColor(0, 19, 128)},
                        Case{"imageRotateLeft", {30, 20}, QColor(0, 0, 128)},
                        Case{"imageRotateLeft", {20, 30}, QColor(29, 0, 128)},
                        Case{"imageRotate180", {20, 30}, QColor(0, 19, 128)},
                        Case{"imageMirror", {20, 30}, QColor(0, 0, 128)}}) {
    SCOPED_TRACE(c.command);
    Trigger(c.command);
    const ImageSize size = Doc()->GetImage().GetSize();
    EXPECT_EQ(QSize(size.cx, size.cy), c.size);
    EXPECT_EQ(Pixel(0, 0), c.topLeft);
    ASSERT_TRUE(Doc()->HasDisplayBitmap()) << "shown at once";
    // The bitmap shown is held apart from the image, so both have to have turned.
    EXPECT_EQ(Doc()->GetDisplayBitmap()->pixels().size(), c.size);
  }
  Trigger("fileSave");
  // A fresh object reads the file back, so the check sees what reached the disk and not the
  // document's memory.
  CImageObject saved;
  PasswordKey key;
  KrnFileId id;
  ASSERT_EQ(saved.LoadFile(path, key, id), kErrNone);
  EXPECT_EQ(saved.GetSize(), (ImageSize{20, 30}));
}

TEST_F(CommandsTest, ATurnedJpegIsSavedWithoutASecondEncoding) {
  const std::string path = scratch_.file("photo.jpg");
  // 64 and 48 are both multiples of 16, so the picture is made of whole JPEG blocks and a turn
  // leaves no partial block at an edge.
  uitest::WriteImageFile(path, 64, 48, kImageTypeJpeg);
  // Each call loads the file anew and copies the pixels while they are locked, so the results
  // before and after the saves do not share a buffer.
  auto decoded = [&path] {
    CImageObject image;
    PasswordKey key;
    KrnFileId id;
    EXPECT_EQ(image.LoadFile(path, key, id), kErrNone);
    const ImageSize size = image.GetSize();
    const std::uint8_t* p = image.LockPixels();
    std::vector<std::uint8_t> pixels(p, p + static_cast<std::size_t>(size.cx) * size.cy * 3);
    image.UnlockPixels();
    return std::make_pair(size, pixels);
  };
  const auto before = decoded();
  ASSERT_TRUE(Doc()->OpenImageFile(QString::fromStdString(path)));
  Trigger("imageRotateRight");
  Trigger("fileSave");
  // Shows that the first turn did reach the file. Without this, a save that wrote nothing would
  // also leave every pixel as it was and pass the comparison at the end.
  EXPECT_EQ(decoded().first, (ImageSize{48, 64}));
  Trigger("imageRotateLeft");
  Trigger("fileSave");
  const auto after = decoded();
  EXPECT_EQ(after.first, before.first);
  EXPECT_TRUE(after.second == before.second) << "every pixel as it was: the blocks only moved";
  EXPECT_TRUE(messages_.empty());
}

// Another program puts another photo at the name while the picture is shown
// turned: the save writes the picture shown, not the other file's blocks.
TEST_F(CommandsTest, ATurnedJpegReplacedSinceItWasOpenedIsSavedAsShown) {
  const std::string path = scratch_.file("photo.jpg");
  const std::string other = scratch_.file("other.jpg");
  uitest::WriteImageFile(path, 64, 48, kImageTypeJpeg);
  uitest::WriteImageFile(other, 40, 30, kImageTypeJpeg);
  ASSERT_TRUE(Doc()->OpenImageFile(QString::fromStdString(path)));
  Trigger("imageRotateRight");
  // The rename puts the 40 by 30 file in place of the one opened, while the document still holds
  // the turned picture in memory.
  std::filesystem::rename(other, path);
  Trigger("fileSave");
  CImageObject saved;
  PasswordKey key;
  KrnFileId id;
  ASSERT_EQ(saved.LoadFile(path, key, id), kErrNone);
  // Turning the blocks now on disk would give 30 by 40, so 48 by 64 can only come from the picture
  // shown.
  EXPECT_EQ(saved.GetSize(), (ImageSize{48, 64}));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(CommandsTest, TheFolderIsSteppedByNameDateOrSize) {
  // Side and age are chosen so that img2.png has a different place in each order: second by name,
  // last by date as the newest, first by size as the smallest.
  const auto write = [this](const char* name, int side, int hoursOld) {
    const std::string path = scratch_.file(name);
    uitest::WriteImageFile(path, side, side, kImageTypePng);
    // The time is set after the writing, which would otherwise stamp the file with the present.
    std::filesystem::last_write_time(
        path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(hoursOld));
    return path;
  };
  write("img10.png", 60, 3);
  const std::string img2 = write("img2.png", 10, 1);
  write("img1.png", 30, 2);
  ASSERT_TRUE(Doc()->OpenImageFile(QString::fromStdString(img2)));
  // The pane's fields are parted by two spaces, so the single spaces inside "2 / 3" do not split
  // it.
  auto position = [this] {
    return Frame()->ViewInfoPane()->text().section(QLatin1String("  "), 0, 0);
  };
  EXPECT_EQ(position(), "2 / 3") << "img1, img2, img10: numbers in order";
  EXPECT_TRUE(Action("viewSortByName")->isChecked());
  Trigger("viewSortByDate");
  EXPECT_TRUE(Action("viewSortByDate")->isChecked());
  EXPECT_EQ(position(), "3 / 3") << "the newest last";
  Trigger("viewSortBySize");
  EXPECT_EQ(position(), "1 / 3") << "the smallest first";
  EXPECT_EQ(GetFileOrder(theSettings), FileOrder::kSize) << "kept for the next start";
  Trigger("viewSortByName");
  EXPECT_EQ(position(), "2 / 3");
}

TEST_F(CommandsTest, CloseImageLeavesTheBackgroundAndNoFile) {
  const std::string path = scratch_.file("close.png");
  uitest::WriteImageFile(path, 10, 10, kImageTypePng);
  ASSERT_TRUE(Doc()->OpenImageFile(QString::fromStdString(path)));
  Trigger("fileClose");
  EXPECT_FALSE(Doc()->HasDisplayBitmap());
  // With no path there is nothing for a plain save to write to, and the command has to be greyed
  // out as well.
  EXPECT_TRUE(Doc()->GetPathName().isEmpty());
  EXPECT_EQ(Frame()->windowTitle(), "Korrin Untitled");
  EXPECT_FALSE(Action("fileSave")->isEnabled());
}

TEST_F(CommandsTest, CopyPutsThePictureOnTheClipboardAndPasteMakesANewImage) {
  const std::string path = scratch_.file("copy.png");
  uitest::WriteImageFile(path, 12, 8, kImageTypePng);
  ASSERT_TRUE(Doc()->OpenImageFile(QString::fromStdString(path)));
  Trigger("editCopy");
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_EQ(copied.size(), QSize(12, 8));
  // The far corner holds (11, 7, 128), three different values, so swapped channels or flipped rows
  // would show.
  EXPECT_EQ(copied.pixelColor(11, 7), QColor(11, 7, 128));

  // Another size and colour than the picture open, so that a paste that did nothing cannot pass.
  QImage other(5, 4, QImage::Format_RGB32);
  other.fill(QColor(10, 200, 30));
  QGuiApplication::clipboard()->setImage(other);
  Trigger("editPaste");
  ASSERT_TRUE(Doc()->HasDisplayBitmap());
  EXPECT_EQ(Doc()->GetImage().GetSize(), (ImageSize{5, 4}));
  EXPECT_EQ(Pixel(4, 3), QColor(10, 200, 30));
  EXPECT_TRUE(Doc()->GetPathName().isEmpty()) << "a new image has no file";
  EXPECT_EQ(Doc()->GetTitle(), "Untitled");

  // Pasting from an empty clipboard has to give one message and leave the document alone, which
  // the size 5 by 4 shows.
  QGuiApplication::clipboard()->clear();
  Trigger("editPaste");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, "There is no picture on the Clipboard.");
  EXPECT_EQ(Doc()->GetImage().GetSize(), (ImageSize{5, 4})) << "the image stays";
}

TEST_F(CommandsTest, TheContextMenuOpensOnTheViewAlsoFromTheKeyboard) {
  Frame()->show();
  RunIdle(20);
  QStringList items;
  // The menu runs its own loop: it is looked at, and closed, from there.
  QTimer poll;
  poll.setInterval(10);
  // The trigger below does not return while the menu is open, so this runs inside the menu's own
  // loop. Until the popup is up, the cast gives null and the timer simply tries again.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    // Stopped before the menu is read, so that the items are gathered once.
    poll.stop();
    EXPECT_EQ(menu->objectName(), "viewContextMenu");
    for (QAction* a : menu->actions()) {
      if (!a->isSeparator()) items << a->objectName();
    }
    // Closing the menu ends its loop and lets the trigger below return.
    menu->close();
  });
  QAction* key = Action("viewContextMenu");
  ASSERT_TRUE(key->shortcuts().contains(QKeySequence(QStringLiteral("Shift+F10"))));
  // Started before the command, since nothing after the trigger runs until the menu has closed.
  poll.start();
  Trigger("viewContextMenu");
  EXPECT_TRUE(items.contains("imageRotateRight"));
  EXPECT_TRUE(items.contains("editCopy"));
  EXPECT_TRUE(items.contains("viewFullScreen"));
}

TEST_F(CommandsTest, HelpListsTheKeysOfTheCommands) {
  QStringList keys;
  QStringList commands;
  // Queued before the command that opens the dialog. The value returned stands for the dialog's
  // result, and 0 is QDialog::Rejected.
  dialogActions_.push_back([&](QDialog& dialog) {
    auto* shortcuts = qobject_cast<CShortcutsDialog*>(&dialog);
    EXPECT_NE(shortcuts, nullptr);
    if (shortcuts == nullptr) return 0;
    for (int row = 0; row < shortcuts->Table()->rowCount(); ++row) {
      keys << shortcuts->Table()->item(row, 0)->text();
      commands << shortcuts->Table()->item(row, 1)->text();
    }
    return 0;
  });
  Trigger("helpShortcuts");
  // The two lists are filled row by row together, so an index into the keys also finds the
  // command. The key is sought in its native text, the form the table shows, and the check against
  // 0 keeps a missing key's -1 from being used as an index.
  const qsizetype open =
      keys.indexOf(QKeySequence(QStringLiteral("Ctrl+O")).toString(QKeySequence::NativeText));
  ASSERT_GE(open, 0);
  EXPECT_EQ(commands[open], "Open");
  EXPECT_TRUE(commands.contains("Rotate Right"));
  EXPECT_FALSE(commands.contains("Undo")) << "keys that do nothing are left out";
}

TEST_F(CommandsTest, ASlideShowPausesStepsBothWaysAndShuffles) {
  for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) {
    uitest::WriteImageFile(scratch_.file(name), 20, 10, kImageTypePng);
  }
  // The formats and the folder have to be in place before the show begins, as they decide which
  // files it holds; here that is the four PNG files.
  theSettings.SetSlideShowFormats(FormatFlags::Unpack(1 << 3));
  Doc()->m_slideFolder = QString::fromStdString(scratch_.path().string());
  EXPECT_FALSE(Action("slideShowPause")->isEnabled()) << "no show to pause";
  Trigger("slideShowBegin");
  EXPECT_EQ(Doc()->GetTitle(), "a.png");
  // The 20 by 10 picture has half of the room left over on each side.
  EXPECT_EQ(view_()->Pan().Origin(),
            QPoint((view_()->width() - 20) / 2, (view_()->height() - 10) / 2))
      << "a small picture in the middle of a show";
  Trigger("viewNextImage");
  EXPECT_EQ(Doc()->GetTitle(), "b.png");
  // The first step back goes from b.png to a.png, the second wraps round to the end.
  Trigger("viewPreviousImage");
  Trigger("viewPreviousImage");
  EXPECT_EQ(Doc()->GetTitle(), "d.png") << "before the first comes the last";

  // The key goes to the window as a typed one does, so the route from key to command is checked
  // and not the action alone.
  QTest::keyClick(Frame()->windowHandle(), Qt::Key_Space);
  RunIdle();
  EXPECT_TRUE(Action("slideShowPause")->isChecked());
  EXPECT_FALSE(view_()->SlideTimerRunning());
  // Stepping by hand must not end the pause. If it did, the next trigger of the toggle would pause
  // the show again and the two checks after it would fail.
  Doc()->ShowNextSlide();
  Trigger("slideShowPause");
  EXPECT_FALSE(Action("slideShowPause")->isChecked());
  EXPECT_TRUE(view_()->SlideTimerRunning());
  Trigger("slideShowStop");

  Trigger("slideShowShuffle");
  EXPECT_TRUE(Action("slideShowShuffle")->isChecked());
  QStringList order;
  Trigger("slideShowBegin");
  for (int i = 0; i < 4; ++i) {
    // The title is taken before the step, so that the slide the show opened with counts too.
    order << Doc()->GetTitle();
    Doc()->ShowNextSlide();
  }
  Trigger("slideShowStop");
  // The shuffled order may be anything, so the titles are sorted; a picture shown twice would
  // leave another one out and still be seen.
  order.sort();
  EXPECT_EQ(order, QStringList({"a.png", "b.png", "c.png", "d.png"})) << "each once";
  // Shuffle and the formats are put back, as both were changed for this test.
  Trigger("slideShowShuffle");
  theSettings.SetSlideShowFormats(FormatFlags());
}

TEST_F(CommandsTest, TheWheelScrollsALargePictureAndStepsThroughSmallOnes) {
  for (const char* name : {"a.png", "b.png"}) {
    uitest::WriteImageFile(scratch_.file(name), 20, 10, kImageTypePng);
  }
  uitest::WriteImageFile(scratch_.file("c.png"), 600, 3000, kImageTypePng);
  ASSERT_TRUE(Doc()->OpenImageFile(QString::fromStdString(scratch_.file("a.png"))));
  // Sends the event straight to the view. Qt counts 120 for one notch of a usual wheel, and a
  // negative value is a turn towards the user.
  auto wheel = [this](int delta) {
    QWheelEvent event(QPointF(5, 5), QPointF(view_()->mapToGlobal(QPoint(5, 5))), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view_(), &event);
  };
  wheel(-120);
  EXPECT_EQ(Doc()->GetTitle(), "b.png") << "a notch away: the next";
  wheel(120);
  EXPECT_EQ(Doc()->GetTitle(), "a.png");
  Trigger("viewWheelSteps");
  wheel(-120);
  EXPECT_EQ(Doc()->GetTitle(), "a.png") << "turned off";
  // On again, so that staying on c.png below is due to the scrolling and not to the toggle.
  Trigger("viewWheelSteps");

  ASSERT_TRUE(Doc()->OpenImageFile(QString::fromStdString(scratch_.file("c.png"))));
  // Stops here if the 3000 pixels of height do not exceed the view, since the wheel would then
  // step to another file instead.
  ASSERT_TRUE(view_()->Pan().CanPanY());
  const int top = view_()->Pan().Origin().y();
  wheel(-240);
  EXPECT_LT(view_()->Pan().Origin().y(), top) << "scrolled down";
  EXPECT_EQ(Doc()->GetTitle(), "c.png");
  for (int i = 0; i < 100; ++i) wheel(-240);
  // The furthest origin puts the picture's bottom edge on the view's: a view 450 high would stop
  // at -2550.
  EXPECT_EQ(view_()->Pan().Origin().y(), view_()->height() - 3000) << "no further than the end";
}

TEST_F(CommandsTest, SmallPicturesGoToTheMiddleInFullScreenOrWhenChosen) {
  Frame()->show();
  // The lambda is called on the spot, so the file is written before its path is handed to the
  // document.
  ASSERT_TRUE(Doc()->OpenImageFile(QString::fromStdString([this] {
    uitest::WriteImageFile(scratch_.file("small.png"), 20, 10, kImageTypePng);
    return scratch_.file("small.png");
  }())));
  EXPECT_EQ(view_()->Pan().Origin(), ViewPanState::kNewImageOrigin) << "the window's default";
  Trigger("viewFullScreen");
  // The change to full screen may take effect later, so the view's size is read afresh at each
  // try.
  EXPECT_TRUE(uitest::WaitUntil([&] {
    return view_()->Pan().Origin() ==
           QPoint((view_()->width() - 20) / 2, (view_()->height() - 10) / 2);
  }));
  Trigger("viewFullScreen");
  Trigger("viewCentreSmall");
  EXPECT_EQ(view_()->Pan().Origin(),
            QPoint((view_()->width() - 20) / 2, (view_()->height() - 10) / 2));
  // The command is a toggle, and a second trigger takes the picture back to the default corner.
  Trigger("viewCentreSmall");
  EXPECT_EQ(view_()->Pan().Origin(), ViewPanState::kNewImageOrigin);
}

TEST_F(CommandsTest, TheInformationPanelFollowsThePictureAndItsToggle) {
  Frame()->show();
  ImageDetailsPanel* panel = Frame()->DetailsPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isHidden()) << "off until chosen";
  EXPECT_FALSE(Action("viewImageDetails")->isChecked());
  // Events are processed first, so that a pending update reaches the panel. A label that is not
  // there gives an empty string, just as a line with no value would.
  const auto value = [panel](const char* label) {
    QCoreApplication::processEvents();
    for (const auto& [l, v] : panel->Lines())
      if (l == QLatin1String(label)) return v;
    return QString();
  };

  const std::string path = scratch_.file("info.png");
  uitest::WriteImageFile(path, 30, 20, kImageTypePng);
  ASSERT_TRUE(Doc()->OpenImageFile(QString::fromStdString(path)));
  // Measured before the panel is shown, for the comparison after it.
  const int chrome = WindowChrome(*Frame()).width();
  Trigger("viewImageDetails");
  EXPECT_TRUE(panel->isVisible());
  EXPECT_GE(WindowChrome(*Frame()).width(), chrome + panel->minimumWidth())
      << "a first window leaves the picture its room beside the panel";
  EXPECT_TRUE(Action("viewImageDetails")->isChecked());
  EXPECT_TRUE(GetShowImageDetails(theSettings)) << "remembered";
  EXPECT_EQ(value("Size"), QString::fromUtf8("30 \u00D7 20 pixels"));
  EXPECT_EQ(value("Type"), QStringLiteral("PNG (image/png)"));
  EXPECT_FALSE(value("File size").isEmpty());

  // Turned, the picture's size follows; closed, the panel says so.
  Trigger("imageRotateRight");
  EXPECT_EQ(value("Size"), QString::fromUtf8("20 \u00D7 30 pixels"));
  Trigger("fileClose");
  EXPECT_TRUE(value("Size").isEmpty());
  EXPECT_TRUE(panel->Lines().isEmpty());

  // Full screen shows the picture alone, and the panel comes back after it.
  Trigger("viewFullScreen");
  EXPECT_TRUE(panel->isHidden());
  Trigger("viewFullScreen");
  EXPECT_TRUE(panel->isVisible());
  // Hiding for full screen must not be taken for the user turning the panel off, so the setting
  // stays.
  EXPECT_TRUE(GetShowImageDetails(theSettings));

  // The picture keeps its room: the window grows by the panel and shrinks back.
  Trigger("viewImageDetails");
  ASSERT_TRUE(panel->isHidden());
  Frame()->setGeometry(QRect(QPoint(20, 20), QSize(320, 300)));
  RunIdle(20);
  // The width is read back after the idle run rather than taken as 320, since the frame may not
  // get the size asked for.
  const int narrow = Frame()->width();
  Trigger("viewImageDetails");
  RunIdle(20);
  EXPECT_GE(Frame()->width(), narrow + panel->minimumWidth());
  Trigger("viewImageDetails");
  RunIdle(20);
  // Exactly the width from before: the window gives back what it took for the panel, or repeated
  // toggling would make it creep wider.
  EXPECT_EQ(Frame()->width(), narrow);
  // Shown once more, so that there is a panel to close.
  Trigger("viewImageDetails");

  // Its own close button turns it off as the command does.
  panel->close();
  // The command's check mark is looked at only after idle work has had its turn.
  RunIdle();
  EXPECT_FALSE(Action("viewImageDetails")->isChecked());
  EXPECT_FALSE(GetShowImageDetails(theSettings));
}

}  // namespace
