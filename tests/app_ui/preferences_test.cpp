// The Preferences command on the real main window: the dialog shows the
// stored author and colour, the view repaints only when the colour really
// changed, and the next KRN file saved carries the new author. The colour
// button's drop-down and its "More..." colour dialog.
#include <QAction>
#include <QColorDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>

#include "app/core/image/image_types.h"
#include "app/core/settings/settings_store.h"
#include "app/ui/controls/colour_picker.h"
#include "app/ui/dialogs/preferences_dialog.h"
#include "app/ui/view/korrin_view.h"
#include "tests/support/app_ui_dialog_actions.h"
#include "tests/support/app_ui_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// Runs the Preferences command on a started application and checks what reaches the settings, the
// view and a saved file. RunPreferences() queues a callback that edits the dialog and clicks OK,
// then triggers the menu action that opens it. Two counters measure the effect: a spy on the
// document's viewsUpdated signal and an event filter that counts the view's paints. The settings
// object outlives a test, so the fixture sets a known colour and author before each one and resets
// them afterwards. The last test uses a colour picker of its own.
constexpr COLORREF kNavy = MakeColorRef(0, 0, 0x80);

// Counts the paint events of a widget.
class PaintCounter : public QObject {
 public:
  // The counter watches from construction on, so earlier paints are not included. Qt drops the
  // filter by itself when this object is destroyed.
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  // Returning false passes the event on, so the widget still paints as usual while it is being
  // counted.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

// Finds a palette button by the colour stored in its "colourRef" property, and gives null if there
// is none. Callers here use the result at once, so they must ask for a colour that the palette
// has.
QToolButton* SwatchOf(CColourPicker& picker, COLORREF colour) {
  for (QToolButton* b : picker.DropDown()->findChildren<QToolButton*>()) {
    if (b->property("colourRef").toUInt() == colour) return b;
  }
  return nullptr;
}

class PreferencesTest : public AppUiTest {
 protected:
  void SetUp() override {
    AppUiTest::SetUp();
    ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
    theSettings.SetBkColor(CSettingsStore::kDefaultBkColor);
    theSettings.SetAuthor("Ann Lee");
    hints_ = std::make_unique<QSignalSpy>(Doc(), &CKorrinDoc::viewsUpdated);
    // Lets paints still pending from the start go through now, so that a PaintCounter made by a
    // test does not count them.
    RunIdle();
  }

  void TearDown() override {
    theSettings.SetBkColor(CSettingsStore::kDefaultBkColor);
    theSettings.SetAuthor("");
    AppUiTest::TearDown();
  }

  // Opens Preferences and lets `edit` change the dialog before OK.
  void RunPreferences(const std::function<void(CPreferencesDialog&)>& edit) {
    // `edit` is copied into the callback, which therefore does not depend on the caller's
    // temporary. It runs inside trigger() below, while the dialog is open.
    dialogActions_.push_back([edit](QDialog& dialog) {
      auto* prefs = qobject_cast<CPreferencesDialog*>(&dialog);
      EXPECT_NE(prefs, nullptr);
      // ASSERT macros return void and cannot be used in a callback with a result, hence the
      // explicit return. The cast matters too: both returns must have the same type for the
      // lambda's result to be deduced, and result() is an int.
      if (prefs == nullptr) return static_cast<int>(QDialog::Rejected);
      edit(*prefs);
      prefs->OkButton()->click();
      return prefs->result();
    });
    RunIdle();
    auto* action = Frame()->findChild<QAction*>(QStringLiteral("preferences"));
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
  }

  // Counts the colour hints since SetUp(), not since the last call, and leaves out updates sent
  // with another hint.
  int ColourHints() const {
    int n = 0;
    for (const QList<QVariant>& args : *hints_)
      if (args.at(0).toInt() == HINT_BKCOLOR_CHANGED) ++n;
    return n;
  }

  // The document exists once the application has started.
  std::unique_ptr<QSignalSpy> hints_;
};

TEST_F(PreferencesTest, OnlyARealColourChangeRepaintsTheView) {
  PaintCounter paints(app_->GetView());
  QString shownAuthor;
  COLORREF shownColour = 0;
  RunPreferences([&](CPreferencesDialog& d) {
    shownAuthor = d.AuthorEdit()->text();
    shownColour = d.ColourButton()->GetColour();
    d.AuthorEdit()->setText("Bo Chen");
  });
  EXPECT_EQ(dialogs_.at(0).title, "General Preferences");
  EXPECT_EQ(shownAuthor, "Ann Lee");
  EXPECT_EQ(shownColour, CSettingsStore::kDefaultBkColor);
  EXPECT_EQ(theSettings.GetAuthor(), "Bo Chen");
  // A repaint is only scheduled at first and delivered later. Without this the paint count could
  // be zero merely because nothing had been processed yet.
  RunIdle();
  EXPECT_EQ(ColourHints(), 0);
  EXPECT_EQ(paints.count, 0) << "a new author does not repaint";

  // The colour that is already set, picked again: stored, but no repaint.
  RunPreferences([](CPreferencesDialog& d) {
    d.AuthorEdit()->setText("Cy Dee");
    // Goes through the same click as a real choice, so the comparison of old and new colour is
    // what has to stop the repaint.
    SwatchOf(*d.ColourButton(), CSettingsStore::kDefaultBkColor)->click();
  });
  EXPECT_EQ(theSettings.GetAuthor(), "Cy Dee");
  ASSERT_TRUE(theSettings.Find(setting_names::kBkColor).has_value());
  RunIdle();
  EXPECT_EQ(ColourHints(), 0);
  EXPECT_EQ(paints.count, 0);

  RunPreferences([](CPreferencesDialog& d) { SwatchOf(*d.ColourButton(), kNavy)->click(); });
  EXPECT_EQ(theSettings.GetBkColor(), kNavy);
  // Checked before idle work runs: the hint is sent while the command is still being carried out.
  EXPECT_EQ(ColourHints(), 1);
  EXPECT_EQ(app_->GetView()->BackgroundColour(), kNavy);
  RunIdle();
  // Qt may merge or split paint events, so only a lower bound is certain.
  EXPECT_GE(paints.count, 1) << "a new colour repaints at once";
  const QImage shot = app_->GetView()->grab().toImage();
  // No image is loaded, so even the middle of the view shows the background colour.
  EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(0, 0, 0x80));
}

TEST_F(PreferencesTest, CancelChangesNothing) {
  // RunPreferences() is not used here because it clicks OK. This callback makes both changes in
  // the dialog and then rejects it, so neither may reach the settings.
  dialogActions_.push_back([](QDialog& dialog) {
    auto* prefs = qobject_cast<CPreferencesDialog*>(&dialog);
    prefs->AuthorEdit()->setText("Nobody");
    SwatchOf(*prefs->ColourButton(), kNavy)->click();
    return static_cast<int>(QDialog::Rejected);
  });
  RunIdle();
  Frame()->findChild<QAction*>(QStringLiteral("preferences"))->trigger();
  EXPECT_EQ(theSettings.GetAuthor(), "Ann Lee");
  EXPECT_EQ(theSettings.GetBkColor(), CSettingsStore::kDefaultBkColor);
  EXPECT_EQ(ColourHints(), 0);
}

TEST_F(PreferencesTest, TheNextKrnSaveCarriesTheNewAuthor) {
  testpaths::ScratchDir scratch;
  const std::string path = scratch.file("after.krn");
  SetImage(true);
  RunPreferences([](CPreferencesDialog& d) { d.AuthorEdit()->setText("Dana Frost"); });
  // Queued after RunPreferences() has returned and used up its own callback, so this one answers
  // the password prompt of the save.
  dialogActions_.push_back(uitest::AnswerFilePassword("pw"));
  ASSERT_TRUE(Doc()->SaveImageToPath(QString::fromStdString(path)));

  CImageObject image;
  PasswordKey key;
  // The key comes from the same text as the prompt's answer, so the file can be opened again.
  // LoadFile() returns 0 on success.
  key.SetFromText("pw");
  KrnFileId id;
  ASSERT_EQ(image.LoadFile(path, key, id), 0);
  EXPECT_EQ(image.GetAuthor(), "Dana Frost");
}

TEST_F(PreferencesTest, ColourButtonDropDownAndMoreColours) {
  CColourPicker picker;
  // The spy is connected before SetColour(), or a signal wrongly sent by that call would go
  // unnoticed.
  QSignalSpy changed(&picker, &CColourPicker::colourChanged);
  picker.SetColour(kNavy);
  EXPECT_EQ(changed.count(), 0) << "a colour given by the program is no choice";
  EXPECT_EQ(picker.toolTip(), "Navy");

  // Menu entries without text are left out, so the comparison covers just the entries that can be
  // read.
  QStringList items;
  for (QAction* a : picker.DropDown()->actions())
    if (!a->text().isEmpty()) items << a->text();
  EXPECT_EQ(items, QStringList{"More..."});
  EXPECT_EQ(picker.DropDown()->findChildren<QToolButton*>().size(),
            static_cast<qsizetype>(CColourPicker::Swatches().size()));
  // Announces the opening without showing the menu, so that marks updated at that moment are in
  // place and no popup waits for a user.
  emit picker.DropDown()->aboutToShow();
  EXPECT_TRUE(SwatchOf(picker, kNavy)->isChecked()) << "the current colour is marked";
  EXPECT_FALSE(SwatchOf(picker, MakeColorRef(255, 255, 255))->isChecked());

  QColor started;
  dialogActions_.push_back([&](QDialog& dialog) {
    auto* colours = qobject_cast<QColorDialog*>(&dialog);
    EXPECT_NE(colours, nullptr);
    if (colours == nullptr) return static_cast<int>(QDialog::Rejected);
    started = colours->currentColor();
    colours->setCurrentColor(QColor(1, 2, 3));
    return static_cast<int>(QDialog::Accepted);
  });
  picker.DropDown()->findChild<QAction*>(QStringLiteral("moreColours"))->trigger();
  EXPECT_EQ(started, QColor(0, 0, 0x80)) << "the dialog starts at the current colour";
  EXPECT_EQ(picker.GetColour(), MakeColorRef(1, 2, 3));
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).value<COLORREF>(), MakeColorRef(1, 2, 3));
  // Navy showed a name, while this colour shows its channels as two hexadecimal digits each: 1, 2,
  // 3 gives #010203.
  EXPECT_EQ(picker.toolTip(), "#010203");

  dialogActions_.push_back(uitest::Cancel());
  // Calls the chooser directly instead of through the menu entry. The signal count below must stay
  // at the one earlier choice.
  picker.ChooseMoreColours();
  EXPECT_EQ(picker.GetColour(), MakeColorRef(1, 2, 3)) << "a cancelled dialog keeps the colour";
  EXPECT_EQ(changed.count(), 1);
}

}  // namespace
