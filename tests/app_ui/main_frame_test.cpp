// The real main window: its menu, toolbar, accelerators and status bar, every
// command's enable state against the document's state, the routing of the
// commands, and the cancel request.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>

#include "app/ui/dialogs/cancel_request.h"
#include "app/ui/shell/command_ids.h"
#include "app/ui/shell/command_table.h"
#include "tests/support/app_ui_fixture.h"
#include "tests/support/wait_until.h"

namespace {

// Starts the application anew for each test and checks the main window through its actions, bars
// and panes. Most tests set state directly on the document or the application, run an idle pass
// that carries it over to the actions, and only then check or trigger them. What a command did is
// read from the window, the application's flags or the fixture's messages_. The cancel request
// takes another path: it is posted to the window and sets a process-wide flag once events are
// delivered.
class MainFrameTest : public AppUiTest {
 protected:
  void SetUp() override {
    AppUiTest::SetUp();
    // A fatal failure here makes the test framework skip the test body, so no test runs without a
    // started window.
    ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
  }

  // Finds an action by its object name and returns null if there is none; Action() on the frame
  // goes by command number instead.
  QAction* ActionNamed(const char* name) const {
    return Frame()->findChild<QAction*>(QString::fromLatin1(name));
  }

  // Needed between a change of state and a look at an action, which otherwise still shows the
  // state of the last update.
  void Idle() { RunIdle(); }

  // Triggers the action as a user would, after checking that it is enabled.
  void Trigger(const char* name) {
    QAction* action = ActionNamed(name);
    // A failed ASSERT leaves only this helper, so the calling test goes on with nothing triggered.
    ASSERT_NE(action, nullptr) << name;
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
  }

  // Closes the next modal dialog that opens.
  void CloseNextDialog() {
    // Must be called before the command that opens the dialog, since a modal dialog keeps the
    // caller waiting and the timer fires in the dialog's own event loop. It fires once: a dialog
    // that opens later than 50 ms is not closed.
    QTimer::singleShot(50, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      }
    });
  }
};

TEST_F(MainFrameTest, MenuHasEveryItemInOrder) {
  QStringList seen;
  for (QAction* top : Frame()->MenuBar()->actions()) {
    QStringList items;
    for (QAction* item : top->menu()->actions()) {
      // A separator becomes a dash and any other item its command number, so one string per menu
      // shows order and grouping together. Moving, adding or renumbering an item means changing
      // the expected list too.
      items << (item->isSeparator() ? QStringLiteral("-") : QString::number(item->data().toInt()));
    }
    seen << top->text() + QStringLiteral(": ") + items.join(QLatin1Char(' '));
  }
  EXPECT_EQ(seen,
            QStringList({
                "&File: 57601 57602 57603 57604 32784 - 32915 32916 32917 32914 32929 32941 32918 "
                "- 32787 32789 - 57607 57609 57606 - 57665",
                "&Image: 57634 57637 - 32910 32911 32912 32913",
                "&Password Manager: 32771 32772",
                "&Slide Show: 32776 32782 - 32777 32778 32919 - 32920",
                "&View: 59392 59393 32940 32950 32908 - 32900 32901 32902 32903 - "
                "32904 32905 32906 32907 - 32930 32931 32932 - 32927 32928 32785",
                "&Help: 32924 - 57664",
            }));
  // The part after the tab is what Qt shows as the shortcut at the right of the menu item.
  EXPECT_EQ(Frame()->Action(cmd::kFileOpen)->text(), "&Open...\tCtrl+O");
  EXPECT_EQ(Frame()->Action(cmd::kFileSaveAsKrn)->text(), "Sav&e As Krn...");
  EXPECT_EQ(Frame()->Action(cmd::kPasswordManagerDisable)->statusTip(),
            "Disable the password manager.");
  EXPECT_EQ(Frame()->Action(cmd::kPasswordManagerDisable)->toolTip(), "Disable Pwd Manager");
  EXPECT_EQ(Frame()->Action(cmd::kFileSave)->statusTip(), "Save the current imaget");
}

TEST_F(MainFrameTest, ToolbarHasTenButtonsWithSeparators) {
  QStringList seen;
  for (QAction* a : Frame()->ToolBar()->actions()) {
    seen << (a->isSeparator() ? QStringLiteral("-") : QString::number(a->data().toInt()));
  }
  // Ten numbers in five groups, all of them also in the menus. The password manager pair stands
  // the other way round from its menu, 32772 before 32771.
  EXPECT_EQ(seen.join(QLatin1Char(' ')),
            "57601 57604 32784 - 32787 32789 - 32772 32771 - 32777 32778 - 57607");
  EXPECT_EQ(Frame()->ToolBar()->iconSize(), QSize(23, 23));
  EXPECT_EQ(Frame()->ToolBar()->allowedAreas(), Qt::AllToolBarAreas);
  for (QAction* a : Frame()->ToolBar()->actions()) {
    if (a->isSeparator()) continue;
    EXPECT_FALSE(a->icon().isNull()) << a->data().toInt();
    EXPECT_FALSE(a->toolTip().isEmpty()) << a->data().toInt();
  }
  // It docks on every side.
  for (Qt::ToolBarArea area :
       {Qt::LeftToolBarArea, Qt::RightToolBarArea, Qt::BottomToolBarArea, Qt::TopToolBarArea}) {
    // Adding a tool bar the window already has moves it. The top area comes last, so the bar ends
    // there.
    Frame()->addToolBar(area, Frame()->ToolBar());
    EXPECT_EQ(Frame()->toolBarArea(Frame()->ToolBar()), area);
  }
}

// On a screen of twice the density each button shows a picture drawn at twice
// the size, not its 23-pixel picture enlarged.
TEST_F(MainFrameTest, ToolbarPicturesHaveTwiceTheSizeDrawnAnew) {
  for (QAction* a : Frame()->ToolBar()->actions()) {
    if (a->isSeparator()) continue;
    const QImage coarse = a->icon().pixmap(QSize(23, 23), 1.0).toImage();
    const QImage fine = a->icon().pixmap(QSize(23, 23), 2.0).toImage();
    ASSERT_EQ(coarse.size(), QSize(23, 23)) << a->data().toInt();
    ASSERT_EQ(fine.size(), QSize(46, 46)) << a->data().toInt();
    EXPECT_EQ(fine.devicePixelRatio(), 2.0);
    bool drawnAnew = false;
    for (int y = 0; y < 46 && !drawnAnew; ++y) {
      for (int x = 0; x < 46 && !drawnAnew; ++x) {
        // Doubling each pixel would make pixel (5, 7) of the fine picture equal (2, 3) of the
        // coarse one, and so on throughout. A single difference is enough and ends both loops.
        drawnAnew = fine.pixel(x, y) != coarse.pixel(x / 2, y / 2);
      }
    }
    EXPECT_TRUE(drawnAnew) << a->data().toInt();
  }
}

TEST_F(MainFrameTest, AcceleratorTable) {
  struct Key {
    const char* keys;
    int id;
  };
  for (const Key k : {Key{"Ctrl+O", cmd::kFileOpen}, Key{"Ctrl+S", cmd::kFileSave},
                      Key{"Ctrl+P", cmd::kFilePrint}, Key{"Ctrl+N", cmd::kFileNew},
                      Key{"Ctrl+Z", cmd::kEditUndo}, Key{"Alt+Backspace", cmd::kEditUndo},
                      Key{"Shift+Ins", cmd::kEditPaste}, Key{"Shift+F6", cmd::kPrevPane}}) {
    const QList<QKeySequence> shortcuts = Frame()->Action(k.id)->shortcuts();
    // Checks only that the key is among the action's shortcuts, since one command may have
    // several: undo is listed with two.
    EXPECT_TRUE(shortcuts.contains(QKeySequence(QString::fromLatin1(k.keys))))
        << k.keys << " for " << k.id;
  }
  Idle();
  EXPECT_FALSE(Frame()->Action(cmd::kEditUndo)->isEnabled()) << "no handler: does nothing";
  EXPECT_FALSE(Frame()->Action(cmd::kEditCopy)->isEnabled()) << "no picture to copy";
  EXPECT_TRUE(Frame()->Action(cmd::kFileNew)->isEnabled());
}

// The enable state of every command of the menus, in each situation, on the
// real window after the idle update.
TEST_F(MainFrameTest, EveryCommandFollowsTheDocumentState) {
  struct Situation {
    const char* name;
    bool image, slideShow, batch, loggedIn;
  };
  // The order matters: the position of a situation here is the column it has in `enabled` below.
  // The batch row is logged in, so it shows that a running batch turns off even the command to
  // disable the password manager, which the third row has on.
  const Situation situations[] = {
      {"idle, no image", false, false, false, false},
      {"idle, image", true, false, false, false},
      {"idle, image, logged in", true, false, false, true},
      {"slide show", true, true, false, false},
      {"batch", false, false, true, true},
  };
  struct Expect {
    int id;
    bool enabled[5];
  };
  // One row per command, one column per situation. Saving, with {0, 1, 1, 0, 0}, needs a picture
  // and nothing running: in the slide show column there is a picture, yet it is off. Printing
  // stays on without a picture.
  const Expect table[] = {
      {cmd::kFileOpen, {1, 1, 1, 0, 0}},
      {cmd::kFileSave, {0, 1, 1, 0, 0}},
      {cmd::kFileSaveAs, {0, 1, 1, 0, 0}},
      {cmd::kFileSaveAsKrn, {0, 1, 1, 0, 0}},
      {cmd::kBatchToKrn, {1, 1, 1, 0, 0}},
      {cmd::kBatchFromKrn, {1, 1, 1, 0, 0}},
      {cmd::kFilePrint, {1, 1, 1, 0, 0}},
      {cmd::kFilePrintPreview, {1, 1, 1, 0, 0}},
      {cmd::kFilePrintSetup, {1, 1, 1, 0, 0}},
      {cmd::kAppExit, {1, 1, 1, 1, 1}},
      {cmd::kPasswordManagerDisable, {0, 0, 1, 0, 0}},
      {cmd::kPasswordManagerEnable, {1, 1, 0, 0, 0}},
      {cmd::kSlideShowOptions, {1, 1, 1, 0, 0}},
      {cmd::kSlideShowSetFolder, {1, 1, 1, 0, 0}},
      {cmd::kSlideShowBegin, {1, 1, 1, 0, 0}},
      {cmd::kSlideShowStop, {0, 0, 0, 1, 0}},
      {cmd::kViewToolbar, {1, 1, 1, 1, 1}},
      {cmd::kViewStatusBar, {1, 1, 1, 1, 1}},
      {cmd::kPreferences, {1, 1, 1, 0, 0}},
      {cmd::kAppAbout, {1, 1, 1, 0, 0}},
  };
  for (size_t s = 0; s < std::size(situations); ++s) {
    const Situation& sit = situations[s];
    SetImage(sit.image);
    // Only the flags are set; no slide show or batch is started. Each round sets all four values,
    // so nothing carries over from the one before.
    Doc()->m_slideShowRunning = sit.slideShow;
    Doc()->m_batchRunning = sit.batch;
    SetLoggedIn(sit.loggedIn);
    Idle();
    for (const Expect& e : table) {
      EXPECT_EQ(Frame()->Action(e.id)->isEnabled(), e.enabled[s])
          << FindCommand(e.id)->objectName << " when " << sit.name;
    }
  }
  Doc()->m_slideShowRunning = false;
  Doc()->m_batchRunning = false;
}

TEST_F(MainFrameTest, EnableStateIsRefreshedBeforeAMenuOpens) {
  Idle();
  ASSERT_FALSE(Frame()->Action(cmd::kFileSave)->isEnabled());
  SetImage(true);
  QMenu* fileMenu = Frame()->MenuBar()->actions().front()->menu();
  // The test runs no idle update after SetImage, so the refresh has to come from the menu's
  // signal.
  emit fileMenu->aboutToShow();
  EXPECT_TRUE(Frame()->Action(cmd::kFileSave)->isEnabled());
}

TEST_F(MainFrameTest, CommandsRunThroughTheChain) {
  SetImage(true);
  // The folder does not exist, so the save fails, and the path in the error shows that the command
  // reached the document.
  Doc()->SetPathName(QStringLiteral("/tmp/korrin-no-such-folder/a.jpg"));
  Idle();

  // Save reaches the document, which saves to the current path.
  Trigger("fileSave");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(messages_[0].text.startsWith("/tmp/korrin-no-such-folder/a.jpg\nError : "));

  // A disabled command does not run.
  Doc()->m_batchRunning = true;
  Idle();
  QAction* save = ActionNamed("fileSave");
  ASSERT_FALSE(save->isEnabled());
  // Called directly because Trigger() would fail on a disabled action. Qt ignores the call, so the
  // message count stays at one.
  save->trigger();
  EXPECT_EQ(messages_.size(), 1u);
  Doc()->m_batchRunning = false;
  Idle();

  // The frame's own commands.
  Frame()->show();
  Trigger("viewToolbar");
  Idle();
  EXPECT_TRUE(Frame()->ToolBar()->isHidden());
  // The check mark is brought up to date by the idle update, so it is read after one.
  EXPECT_FALSE(ActionNamed("viewToolbar")->isChecked());
  Trigger("viewToolbar");
  Idle();
  EXPECT_FALSE(Frame()->ToolBar()->isHidden());
  EXPECT_TRUE(ActionNamed("viewToolbar")->isChecked());
  Trigger("viewStatusBar");
  Idle();
  EXPECT_TRUE(Frame()->statusBar()->isHidden());
  Trigger("viewStatusBar");

  // The application's: About opens its dialog.
  CloseNextDialog();
  Trigger("appAbout");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // The document's commands whose dialogs come with their own parts run
  // without effect and without an error.
  for (const char* name : {"slideShowOptions", "slideShowSetFolder", "preferences"}) {
    Trigger(name);
  }
  EXPECT_EQ(messages_.size(), 1u);

  Trigger("appExit");
  // Exit comes last because the window is gone afterwards. The close may finish after the trigger
  // returns, hence the wait.
  ASSERT_TRUE(uitest::WaitUntil([&] { return !Frame()->isVisible(); }));
}

TEST_F(MainFrameTest, PasswordManagerCommandsSetTheOffFlag) {
  Idle();
  // The flag is set beforehand so that a command clearing it too early would be noticed.
  app_->SetPasswordManagerDisabled(true);
  Trigger("passwordManagerEnable");
  EXPECT_TRUE(app_->IsPasswordManagerDisabled()) << "a cancelled login keeps it off";
  EXPECT_FALSE(app_->GetPasswordManager().IsLoggedIn());

  SetLoggedIn(true);
  app_->SetPasswordManagerDisabled(false);
  // Without this update the disable command would still be off from before the login, and
  // Trigger() would fail.
  Idle();
  Trigger("passwordManagerDisable");
  EXPECT_TRUE(app_->IsPasswordManagerDisabled());
  EXPECT_FALSE(app_->GetPasswordManager().IsLoggedIn());
  Idle();
  EXPECT_FALSE(ActionNamed("passwordManagerDisable")->isEnabled());
  EXPECT_TRUE(ActionNamed("passwordManagerEnable")->isEnabled());
}

TEST_F(MainFrameTest, CancelOperationSetsTheFlag) {
  // The flag is shared by the whole process, so it is cleared before and after to keep tests
  // apart.
  ClearCancelRequest();
  PostCancelOperation(Frame());
  EXPECT_FALSE(IsCancelRequested()) << "posted, not yet delivered";
  QCoreApplication::processEvents();
  EXPECT_TRUE(IsCancelRequested()) << "set even though no operation runs";
  EXPECT_EQ(g_cancelRequested.load(), 1);
  ClearCancelRequest();
  EXPECT_FALSE(IsCancelRequested());

  // During a long library call the progress pump delivers the request, and
  // the call is told to stop.
  PostCancelOperation(Frame());
  // 21 is no multiple of twenty, so the request stays queued and the answer 1 means go on. At 40
  // events are delivered, the flag is set and the answer 0 means stop.
  EXPECT_EQ(ProgressPump(21, 0), 1) << "pumps only on every twentieth call";
  EXPECT_EQ(ProgressPump(40, 0), 0);
  ClearCancelRequest();
}

TEST_F(MainFrameTest, StatusBarPanes) {
  QStatusBar* bar = Frame()->statusBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(Frame()->IndicatorPane(pane::kIndicatorCaps), nullptr);
  ASSERT_NE(Frame()->IndicatorPane(pane::kIndicatorNum), nullptr);
  ASSERT_NE(Frame()->IndicatorPane(pane::kIndicatorScroll), nullptr);
  EXPECT_EQ(Frame()->MessagePane()->text(), "Ready");

  // The status text shows at once, without waiting for the event loop.
  app_->SetStatusText(QStringLiteral("Reading image : /x/y.png"));
  EXPECT_EQ(Frame()->StatusTextPane()->text(), "Reading image : /x/y.png");
  app_->SetStatusText(QString());
  EXPECT_EQ(Frame()->StatusTextPane()->text(), "");

  // Fly-by prompts go to the message pane; the other panes stay.
  QStatusTipEvent tip(QStringLiteral("Open an existing image file"));
  QCoreApplication::sendEvent(Frame(), &tip);
  EXPECT_EQ(Frame()->MessagePane()->text(), "Open an existing image file");
  EXPECT_FALSE(Frame()->StatusTextPane()->isHidden());
  // An empty prompt brings back "Ready" rather than leaving the pane blank.
  QStatusTipEvent none{QString()};
  QCoreApplication::sendEvent(Frame(), &none);
  EXPECT_EQ(Frame()->MessagePane()->text(), "Ready");

  // Panes 0 and 1 share the width: a fifth of the window each at least.
  Frame()->resize(1000, 500);
  Frame()->show();
  RunIdle(20);
  // A fifth of the 1000 pixels set above is 200. The idle run lets the layout settle before the
  // widths are read.
  EXPECT_GE(Frame()->MessagePane()->width(), 200);
  EXPECT_GE(Frame()->StatusTextPane()->width(), 200);
}

TEST_F(MainFrameTest, LockKeyPanesFollowTheKeys) {
  // Simulated key presses do not switch the display's own lights, so the test has meaning only
  // where the tracker follows the keys.
  if (LockKeyTracker::ReadsFromDisplay()) GTEST_SKIP() << "the display's lights decide here";
  Frame()->show();
  QLabel* caps = Frame()->IndicatorPane(pane::kIndicatorCaps);
  // The lights are read at most five times a second.
  RunIdle(250);
  EXPECT_EQ(caps->text(), "");
  // Through the window, as the display delivers keys.
  QTest::keyClick(Frame()->windowHandle(), Qt::Key_CapsLock);
  // Five readings a second are 200 ms apart, so 250 ms leaves time for one after the key press.
  RunIdle(250);
  EXPECT_EQ(caps->text(), "CAP");
  // The second press turns the lock off again, which also leaves the tracked state as it was
  // found.
  QTest::keyClick(Frame()->windowHandle(), Qt::Key_CapsLock);
  RunIdle(250);
  EXPECT_EQ(caps->text(), "");
}

}  // namespace
