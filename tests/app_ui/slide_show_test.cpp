// The slide show on the real main window: a folder of real files of several
// types, some in sub-folders and one damaged; the order of a show with and
// without sub-folders, wrap-around, Stop, the error setting, a KRN file's
// prompt while the timer keeps ticking, and the options dialog.
#include <filesystem>
#include <fstream>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "app/core/image/image_types.h"
#include "app/core/settings/settings_store.h"
#include "app/ui/controls/format_check_list.h"
#include "app/ui/dialogs/slide_show_options_dialog.h"
#include "app/ui/shell/command_ids.h"
#include "app/ui/view/korrin_view.h"
#include "tests/support/app_ui_dialog_actions.h"
#include "tests/support/app_ui_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/wait_until.h"

namespace {

namespace fs = std::filesystem;

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

// Builds a small tree of images in top_ and drives the show over it. Four image files lie at the
// top (a.JPG, b.gif, c-broken.png, f.tga), one in sub and one in sub/deep, so a flat show has four
// slides and one with sub-folders has six.
class SlideShowTest : public AppUiTest {
 protected:
  void SetUp() override {
    AppUiTest::SetUp();
    KORRIN_REQUIRE_TESTDATA();
    ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
    // Other tests leave their settings behind. A delay long enough that only
    // the test steps the show, unless it asks for ticks.
    SlideShowOptions{}.Store(theSettings);
    theSettings.SetSlideShowDelay(1000);
    // The show gets a folder of its own inside the scratch folder, so a test can build another one
    // beside it that the show does not reach.
    top_ = scratch_.path() / "show";
    // The upper-case ending checks that types are matched without regard to case.
    Copy("jpeg/imagers-exif-xmp-metadata.jpg", "a.JPG");
    Copy("gif/giflib-fire.gif", "b.gif");
    Copy("tga/tinytga-type2_16bpp_tl.tga", "f.tga");
    Copy("png/pngsuite-basi0g01.png", "sub/d.png");
    Copy("bmp/bmpsuite-g-pal8.bmp", "sub/deep/e.bmp");
    // A PNG cut off in its first chunk.
    std::ifstream png(testpaths::TestData() / "png/pngsuite-basi0g01.png", std::ios::binary);
    std::string head(40, '\0');
    png.read(head.data(), 40);
    std::ofstream(top_ / "c-broken.png", std::ios::binary) << head;
    // Must never be listed; the slide counts in the tests would be one too high if it were.
    std::ofstream(top_ / "notes.txt") << "not an image";
    // Sets the source folder directly, so most tests need no folder chooser.
    Doc()->m_slideFolder = Q(top_);
  }

  void TearDown() override {
    // A test that failed half way may leave its show running, so it is stopped before the settings
    // and the window go. Doc() is checked because SetUp may have ended before there was a
    // document.
    if (Doc() != nullptr && Doc()->m_slideShowRunning) Doc()->OnCommand(cmd::kSlideShowStop);
    const SlideShowOptions defaults;
    defaults.Store(theSettings);
    AppUiTest::TearDown();
  }

  void Copy(const char* corpusFile, const char* name) {
    fs::create_directories((top_ / name).parent_path());
    fs::copy_file(testpaths::TestData() / corpusFile, top_ / name);
    // copy_file carries over the source's permissions. Setting them afresh keeps the copies
    // readable and writable even when the test data is read-only.
    fs::permissions(top_ / name, fs::perms::owner_read | fs::perms::owner_write);
  }

  void Trigger(const char* name) {
    // The enabled state of actions is brought up to date when idle, so without this the check
    // below could see the state from before the last command.
    RunIdle();
    auto* action = Frame()->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
  }

  // The name must belong to an existing action, as the lookup result is used unchecked.
  bool Enabled(const char* name) {
    RunIdle();
    return Frame()->findChild<QAction*>(QString::fromLatin1(name))->isEnabled();
  }

  // Empty when no picture is on display, so a slide that failed to load does not pass for a shown
  // one.
  QString Shown() const { return Doc()->HasDisplayBitmap() ? Doc()->GetPathName() : QString(); }
  QString StatusText() const { return Frame()->StatusTextPane()->text(); }
  CKorrinView* View() const { return app_->GetView(); }
  QString P(const char* relative) const { return Q(top_ / relative); }

  // Names shown by `count` steps after the first slide.
  QStringList Steps(int count) {
    QStringList shown;
    for (int i = 0; i < count; ++i) {
      Doc()->ShowNextSlide();
      shown << (Doc()->HasDisplayBitmap()
                    ? QString::fromStdString(fs::path(Doc()->GetPathName().toStdString())
                                                 .lexically_relative(top_)
                                                 .string())
                    : QStringLiteral("-"));
    }
    return shown;
  }

  testpaths::ScratchDir scratch_;
  fs::path top_;
};

TEST_F(SlideShowTest, ShowCyclesThroughTheFolderAndStopKeepsItsPlace) {
  Trigger("slideShowBegin");
  EXPECT_TRUE(Doc()->m_slideShowRunning);
  EXPECT_TRUE(View()->SlideTimerRunning());
  EXPECT_EQ(Shown(), P("a.JPG")) << "the first image is shown at once";
  EXPECT_EQ(StatusText(), P("a.JPG"));
  EXPECT_FALSE(Enabled("slideShowBegin"));
  EXPECT_FALSE(Enabled("fileOpen"));
  EXPECT_TRUE(Enabled("slideShowStop"));

  // The damaged file leaves only the background, says so in the status bar
  // and, with error boxes off (the default), nothing more.
  EXPECT_EQ(Steps(5), (QStringList{"b.gif", "-", "f.tga", "a.JPG", "b.gif"}));
  Doc()->ShowNextSlide();
  EXPECT_EQ(StatusText(), "Invalid Image : " + P("c-broken.png") + " (Invalid PNG file)");
  EXPECT_TRUE(messages_.empty());

  Trigger("slideShowStop");
  EXPECT_FALSE(Doc()->m_slideShowRunning);
  EXPECT_FALSE(View()->SlideTimerRunning());
  EXPECT_EQ(StatusText(), "");
  // The four files at the top; notes.txt and the two pictures in sub-folders are left out.
  EXPECT_EQ(Doc()->slideList_.Files().size(), 4u) << "the list stays";
  // Seven slides have been shown by now, the first by Begin and six by steps, which is one full
  // round of four and three more.
  EXPECT_EQ(Doc()->slideList_.Index(), 3u) << "and so does the position";
  EXPECT_TRUE(Enabled("slideShowBegin"));
  EXPECT_FALSE(Enabled("slideShowStop"));

  // With sub-folders, every depth sorts in by full path; Begin starts over.
  theSettings.SetSlideShowRecurse(true);
  Trigger("slideShowBegin");
  EXPECT_EQ(Shown(), P("a.JPG"));
  // Six slides this time, so the sixth step is the one that comes back to a.JPG.
  EXPECT_EQ(Steps(6), (QStringList{"b.gif", "-", "f.tga", "sub/d.png", "sub/deep/e.bmp", "a.JPG"}));
}

TEST_F(SlideShowTest, NextAndPreviousStepTheShowWhileTheFolderWaits) {
  Trigger("slideShowBegin");
  ASSERT_EQ(Shown(), P("a.JPG"));
  // What a key does when it reaches the window before its actions are brought
  // up to date: the rules are asked again and the show keeps its picture.
  for (int id : {cmd::kViewFirstImage, cmd::kViewLastImage}) {
    // Called past the action, whose enabled state would otherwise stop it, so the refusal must
    // come from the command routing itself.
    EXPECT_FALSE(Frame()->RouteCommand(id)) << id;
    EXPECT_EQ(Shown(), P("a.JPG")) << id;
  }
  // Next and Previous step through the show itself.
  ASSERT_TRUE(Enabled("viewNextImage"));
  EXPECT_TRUE(Frame()->RouteCommand(cmd::kViewNextImage));
  EXPECT_EQ(Shown(), P("b.gif"));
  EXPECT_TRUE(Frame()->RouteCommand(cmd::kViewPreviousImage));
  EXPECT_EQ(Shown(), P("a.JPG"));
  Trigger("slideShowStop");
  ASSERT_TRUE(Enabled("viewNextImage"));
  // With the show stopped the same command steps through the folder, starting from the picture the
  // show left on display.
  EXPECT_TRUE(Frame()->RouteCommand(cmd::kViewNextImage));
  RunIdle();
  EXPECT_EQ(Shown(), P("b.gif"));
}

TEST_F(SlideShowTest, ScanShowsItsProgressAndAnEmptyFolderDoesNotStart) {
  QStringList texts;
  auto* pane = Frame()->StatusTextPane();
  // Each status text of the scan is recorded as the pane paints it.
  struct Recorder : QObject {
    QStringList* texts;
    QLabel* pane;
    bool eventFilter(QObject*, QEvent* e) override {
      // Looks at the text when it is painted, so a status that is set but replaced before the user
      // could see it is not recorded. Repeated paints of the same text are stored once.
      if (e->type() == QEvent::Paint && (texts->isEmpty() || texts->back() != pane->text()))
        texts->push_back(pane->text());
      // False passes the event on, so the label still paints itself.
      return false;
    }
  } recorder;
  recorder.texts = &texts;
  recorder.pane = pane;
  pane->installEventFilter(&recorder);
  theSettings.SetSlideShowFormats(FormatFlags::Unpack(0x046));  // JPG, GIF, BMP
  Trigger("slideShowBegin");
  // Ends the recording once the scan is over, so texts from later commands do not get in.
  pane->removeEventFilter(&recorder);
  EXPECT_TRUE(texts.contains("Scanning for image files...")) << texts.join('|').toStdString();
  // The number is the total found before that ending is searched. With a.JPG and b.gif at the top
  // it runs 0 before jpg, 1 after it, still 1 after jpeg, and 2 after gif.
  for (const char* text :
       {"Scanning for jpg files... Found : 0", "Scanning for jpeg files... Found : 1",
        "Scanning for gif files... Found : 1", "Scanning for bmp files... Found : 2"}) {
    EXPECT_TRUE(texts.contains(text)) << text << " in " << texts.join('|').toStdString();
  }
  EXPECT_EQ(Doc()->slideList_.Files().size(), 2u) << "the BMP is in a sub-folder";
  Trigger("slideShowStop");

  // The folder exists but holds nothing, so the scan itself succeeds and the refusal comes from
  // its empty result.
  fs::create_directories(top_ / "empty");
  Doc()->m_slideFolder = Q(top_ / "empty");
  Trigger("slideShowBegin");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, "No images are selected for the slide show");
  EXPECT_FALSE(Doc()->m_slideShowRunning);
  EXPECT_FALSE(View()->SlideTimerRunning());
  EXPECT_FALSE(Enabled("slideShowStop"));
}

TEST_F(SlideShowTest, ErrorBoxesDuringAShowWhenAskedFor) {
  theSettings.SetSlideShowNoErrors(false);
  Trigger("slideShowBegin");
  // The first step shows b.gif and the second meets the damaged file, so exactly one box is
  // expected.
  Steps(2);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(messages_[0].text.startsWith(P("c-broken.png") + "\nError : "))
      << messages_[0].text.toStdString();
  EXPECT_EQ(StatusText(), "Invalid Image : " + P("c-broken.png") + " (Invalid PNG file)");
  EXPECT_TRUE(Doc()->m_slideShowRunning) << "the show goes on";
}

TEST_F(SlideShowTest, KrnPromptInterruptsTheShowOnceWhileTheTimerTicks) {
  const fs::path folder = scratch_.path() / "krn";
  fs::create_directories(folder);
  uitest::WriteImageFile((folder / "a.png").string(), 20, 10, kImageTypePng);
  // The password makes this file open a prompt in the middle of the show; a.png sorts before it
  // and needs none.
  uitest::WriteImageFile((folder / "b.krn").string(), 12, 8, kImageTypeKrn, "secret");
  Doc()->m_slideFolder = Q(folder);
  // A stored delay of 0 runs the timer at its shortest period.
  theSettings.SetSlideShowDelay(0);

  int promptsOpen = 0;
  int ticksDuringPrompt = 0;
  // Runs while the prompt is open. It spins its own event loop there, checks that the show has not
  // moved on, slows the timer down and then types the password.
  dialogActions_.push_back([&](QDialog& dialog) {
    ++promptsOpen;
    // The timer goes on ticking behind the prompt; those steps do nothing.
    const size_t index = Doc()->slideList_.Index();
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
      ++ticksDuringPrompt;
      // Ten ticks of 15 ms keep the prompt open for about 150 ms, time for the show's own timer,
      // at its shortest period, to fire behind it.
      if (ticksDuringPrompt == 10) loop.quit();
    });
    tick.start(15);
    loop.exec();
    EXPECT_TRUE(View()->SlideTimerRunning());
    // Qt holds a timer back while its own handler runs; a step asked for from
    // anywhere else meanwhile must not start a second load either.
    Doc()->ShowNextSlide();
    EXPECT_EQ(Doc()->slideList_.Index(), index) << "no step ran behind the prompt";
    // From here on only the test steps the show.
    theSettings.SetSlideShowDelay(1000);
    // Sent after the new delay is stored, because the running timer still has the short period it
    // was started with.
    Doc()->UpdateAllViews(HINT_SLIDESHOW_START);
    // AnswerFilePassword returns an action, which is called on the spot with this dialog, and its
    // result becomes the result of the prompt.
    return uitest::AnswerFilePassword("secret")(dialog);
  });
  Trigger("slideShowBegin");
  EXPECT_EQ(Shown(), Q(folder / "a.png"));
  // No step is called here: the show's own timer has to bring up b.krn, and the prompt is answered
  // inside this wait.
  ASSERT_TRUE(uitest::WaitUntil([&] { return Shown() == Q(folder / "b.krn"); }, 5000));
  EXPECT_EQ(promptsOpen, 1);
  EXPECT_EQ(dialogs_.size(), 1u) << "exactly one prompt";
  EXPECT_GE(ticksDuringPrompt, 10);
  EXPECT_EQ(StatusText(), Q(folder / "b.krn"));
  // The show has two slides, so the step after b.krn wraps round to a.png.
  Doc()->ShowNextSlide();
  EXPECT_EQ(Shown(), Q(folder / "a.png")) << "the show goes on after the prompt";
}

TEST_F(SlideShowTest, SetSourceFolderIsRememberedAndOnlyItsImagesShow) {
  dialogActions_.push_back(uitest::ChooseFile(Q(top_ / "sub")));
  Trigger("slideShowSetFolder");
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(dialogs_[0].title, "Choose a source folder for the slide show images");
  EXPECT_EQ(Doc()->m_slideFolder, Q(top_ / "sub"));
  // The choice is held in two places, the document for this session and the settings for the next,
  // and both must change.
  EXPECT_EQ(theSettings.GetSlideShowDir(), (top_ / "sub").string());

  dialogActions_.push_back(uitest::Cancel());
  Trigger("slideShowSetFolder");
  EXPECT_EQ(Doc()->m_slideFolder, Q(top_ / "sub")) << "a cancelled chooser changes nothing";

  Trigger("slideShowBegin");
  EXPECT_EQ(Shown(), P("sub/d.png"));
  // The picture in sub/deep is not listed, as sub-folders are off by default.
  EXPECT_EQ(Doc()->slideList_.Files().size(), 1u);
}

// ---- the options dialog ------------------------------------------------------------

TEST_F(SlideShowTest, OptionsDialogShowsTheSettingsAndStoresThemOnOk) {
  // Gives 0x3BF: the ten lowest bits without the one for GIF. The lowest bit belongs to no format
  // and is set to see that it survives the dialog.
  theSettings.SetSlideShowFormats(FormatFlags::Unpack(0x3FF & ~0x040));  // no GIF, spare set
  theSettings.SetSlideShowDelay(7);
  QStringList names;
  QList<int> checks;
  // Both flags start as the opposite of what is expected below, so the test fails if the dialog
  // action never runs.
  bool noErrors = false;
  bool recurse = true;
  dialogActions_.push_back([&](QDialog& dialog) {
    auto* options = qobject_cast<CSlideShowOptionsDialog*>(&dialog);
    EXPECT_NE(options, nullptr);
    // The cast gives this return the same type as options->result() below; a lambda with differing
    // return types does not compile.
    if (options == nullptr) return static_cast<int>(QDialog::Rejected);
    CFormatCheckList* list = options->FormatList();
    for (int row = 0; row < list->count(); ++row) {
      names << list->item(row)->text();
      checks << list->GetCheck(list->item(row)->text());
    }
    EXPECT_EQ(options->DelayEdit()->text(), "7");
    noErrors = options->NoErrorsBox()->isChecked();
    recurse = options->RecurseBox()->isChecked();
    options->DelayEdit()->setText("12");
    options->RecurseBox()->setChecked(true);
    list->item(list->row(list->findItems("TGA", Qt::MatchExactly).front()))
        ->setCheckState(Qt::Unchecked);
    // Goes through the real button, so the dialog's own checking and storing run as they do for a
    // user.
    options->OkButton()->click();
    return options->result();
  });
  Trigger("slideShowOptions");
  EXPECT_EQ(dialogs_.at(0).title, "Slide Show Options");
  EXPECT_EQ(names, (QStringList{"AVIF", "BMP", "GIF", "HEIC", "JPG", "JXL", "KRN", "PCX", "PNG",
                                "TGA", "TIF", "WEBP", "WMF"}));
  // In the order of the names above, the zero in third place is GIF.
  EXPECT_EQ(checks, (QList<int>{1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}))
      << "a setting stored before the later formats came shows them";
  EXPECT_TRUE(noErrors);
  EXPECT_FALSE(recurse);
  EXPECT_EQ(theSettings.GetSlideShowDelay(), 12);
  EXPECT_TRUE(theSettings.GetSlideShowRecurse());
  // 0x3BF without 0x100 for TGA leaves 0x2BF. The lowest bit is still set, although no row of the
  // list stands for it.
  EXPECT_EQ(theSettings.GetSlideShowFormats().Pack(), 0x3FF & ~0x040 & ~0x100)
      << "TGA off, GIF still off, the spare bit carried through";
}

TEST_F(SlideShowTest, OptionsDialogRefusesDelaysOutsideItsRange) {
  // 0 and 1001 lie just outside the range on either side; the others are a negative number, a word
  // and an empty field.
  for (const char* typed : {"0", "1001", "-3", "two", ""}) {
    messages_.clear();
    dialogs_.clear();
    // Starts as true so that the check fails if the action never runs.
    bool closed = true;
    dialogActions_.push_back([&](QDialog& dialog) {
      auto* options = qobject_cast<CSlideShowOptionsDialog*>(&dialog);
      options->DelayEdit()->setText(QString::fromLatin1(typed));
      options->OkButton()->click();
      closed = options->result() == QDialog::Accepted;
      // The refused dialog is still open at this point, so the action ends it as a cancel would.
      return static_cast<int>(QDialog::Rejected);
    });
    Trigger("slideShowOptions");
    EXPECT_FALSE(closed) << typed;
    ASSERT_EQ(messages_.size(), 1u) << typed;
    EXPECT_EQ(messages_[0].text, "Please enter an integer between 1 and 1000.");
    // 1000 is the delay stored by SetUp, and none of the refused entries may replace it.
    EXPECT_EQ(theSettings.GetSlideShowDelay(), 1000) << "nothing stored for " << typed;
  }
  // Both ends of the range are allowed. The stored delay goes from 1000 to 1 and back, so each
  // round makes a real change.
  for (const char* typed : {"1", "1000"}) {
    dialogActions_.push_back([&](QDialog& dialog) {
      auto* options = qobject_cast<CSlideShowOptionsDialog*>(&dialog);
      options->DelayEdit()->setText(QString::fromLatin1(typed));
      options->OkButton()->click();
      return options->result();
    });
    Trigger("slideShowOptions");
    EXPECT_EQ(theSettings.GetSlideShowDelay(), QString::fromLatin1(typed).toInt());
  }
}

TEST_F(SlideShowTest, ClearAllLeavesNothingToShow) {
  dialogActions_.push_back([](QDialog& dialog) {
    auto* options = qobject_cast<CSlideShowOptionsDialog*>(&dialog);
    // The caller owns the menu that MakeContextMenu builds, so it is held in a unique_ptr.
    std::unique_ptr<QMenu> menu(options->FormatList()->MakeContextMenu());
    QStringList items;
    for (QAction* a : menu->actions()) items << a->text();
    EXPECT_EQ(items, (QStringList{"Set All", "Clear All"}));
    // Picked by position: the list compared above fixes Set All at 0 and Clear All at 1.
    menu->actions().at(1)->trigger();
    for (int row = 0; row < options->FormatList()->count(); ++row) {
      EXPECT_EQ(options->FormatList()->item(row)->checkState(), Qt::Unchecked);
    }
    options->OkButton()->click();
    return options->result();
  });
  Trigger("slideShowOptions");
  // The bits of the older formats mean shown, those of the four later ones mean hidden. Clearing
  // all thus turns the first group off and the second on: 0x400 + 0x800 + 0x1000 + 0x2000 =
  // 0x3C00. This is also why a value stored without those bits shows the later formats.
  EXPECT_EQ(theSettings.GetSlideShowFormats().Pack(), 0x3C00) << "the later formats' bits hide";

  Trigger("slideShowBegin");
  // With no format ticked nothing can match, so the show is refused as it is for an empty folder,
  // although pictures are there.
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, "No images are selected for the slide show");
  EXPECT_FALSE(Doc()->m_slideShowRunning);

  dialogActions_.push_back([](QDialog& dialog) {
    auto* options = qobject_cast<CSlideShowOptionsDialog*>(&dialog);
    std::unique_ptr<QMenu> menu(options->FormatList()->MakeContextMenu());
    menu->actions().at(0)->trigger();
    options->OkButton()->click();
    return options->result();
  });
  Trigger("slideShowOptions");
  // 0x3FE is the nine bits from 0x002 to 0x200. The four hiding bits are off again, so the later
  // formats are shown too, and the spare lowest bit stays clear.
  EXPECT_EQ(theSettings.GetSlideShowFormats().Pack(), 0x3FE) << "Set All ticks all nine";
}

}  // namespace
