// The batch conversions' controls and dialogs on their own: the percentage
// bar's pixels, the file list's removal rules, the overwrite confirmation's
// six answers, the retry prompt's three, the setup dialogs' checks and the
// busy dialog's Cancel.
#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "app/core/batch/cancel_protocol.h"
#include "app/ui/controls/percent_progress_ctrl.h"
#include "app/ui/desktop/system_metrics.h"
#include "app/ui/dialogs/batch_dialogs.h"
#include "app/ui/dialogs/batch_file_list.h"
#include "app/ui/dialogs/busy_dialog.h"
#include "app/ui/dialogs/cancel_request.h"
#include "app/ui/dialogs/dialog_exec.h"
#include "app/ui/dialogs/folder_browser.h"
#include "app/ui/dialogs/overwrite_dialog.h"
#include "app/ui/dialogs/password_dialogs.h"
#include "tests/support/app_ui_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// ---- percentage bar ----------------------------------------------------------

class PercentProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed grey in place of the desktop's own colour, so that the background can be compared
    // exactly on every machine.
    SetSystemColourForTesting(SystemColour::ButtonFace, QColor(192, 192, 192));
    // 256 pixels are nearly one for each of the 255 colour steps, which lets the tests work out a
    // column's colour from its x.
    bar_.resize(256, 20);
    bar_.SetRange(0, 100);
    bar_.SetShowText(true);
  }
  // The colour override is shared by the whole process and would otherwise reach the tests that
  // follow.
  void TearDown() override { ClearSystemOverridesForTesting(); }

  QImage At(int position) {
    // The bar is drawn into an image and never shown, so the pixels do not depend on a window on
    // the screen.
    bar_.SetPos(position);
    return bar_.Render();
  }

  static bool Only(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        // The mask drops the alpha byte, so just red, green and blue are compared.
        if ((image.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF)) return false;
      }
    }
    return true;
  }

  CPercentProgressCtrl bar_;
};

TEST_F(PercentProgressTest, EmptyAndFullShowOnlyTheBackground) {
  const QRgb face = qRgb(192, 192, 192);
  EXPECT_TRUE(Only(At(0), face)) << "0 of 100";
  // A full bar looks like an empty one: at the end of the range neither bands nor text are drawn.
  EXPECT_TRUE(Only(At(100), face)) << "100 of 100";
}

TEST_F(PercentProgressTest, HalfWayIsARedToMagentaBandThenTheBackgroundWithTheText) {
  // 50 of 100 on a width of 256 puts the end of the bar at x 128.
  const QImage image = At(50);
  // The bottom row is below the text: only the bands and the background.
  const int y = image.height() - 1;
  EXPECT_EQ(image.pixel(0, y) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
  // One band per colour step, 256 pixels over 255 steps: band 101 at x 100.
  const QColor mid = image.pixelColor(100, y);
  EXPECT_EQ(mid.green(), 0);
  // Red falls from 255 by one for each step and blue rises from 0: at x 100 that is 255 - 100 =
  // 155 red and 100 blue. The tolerance of 2 allows for rounding of the band edges.
  EXPECT_NEAR(mid.red(), 155, 2);
  EXPECT_NEAR(mid.blue(), 100, 2);
  // The band holding the bar's end is whole; the background starts after it.
  const QColor last = image.pixelColor(127, y);
  // The same count at x 127: 255 - 127 = 128 red and 127 blue.
  EXPECT_NEAR(last.red(), 128, 2);
  EXPECT_NEAR(last.blue(), 127, 2);
  // Column 128 is left out, since the last band is a little wider than a pixel and may reach into
  // it.
  EXPECT_EQ(image.pixel(129, y) & 0xFFFFFF, qRgb(192, 192, 192) & 0xFFFFFF);
  EXPECT_EQ(image.pixel(255, y) & 0xFFFFFF, qRgb(192, 192, 192) & 0xFFFFFF);

  // "50%" in white about the middle, and nowhere near the ends.
  int white = 0;
  int whiteAtEnds = 0;
  for (int yy = 0; yy < image.height(); ++yy) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, yy);
      // The darkest channel decides. The grey background has 192 and the bands have no green, so
      // both fall below 230 and what remains is the white of the text.
      if (std::min({c.red(), c.green(), c.blue()}) < 230) continue;
      ++white;
      // The text is centred on x 128, and 90 to 166 leaves it 38 pixels on either side.
      if (x < 90 || x > 166) ++whiteAtEnds;
    }
  }
  EXPECT_GT(white, 5);
  EXPECT_EQ(whiteAtEnds, 0);

  // The position is still 50, so the second picture differs from the first in the text alone.
  bar_.SetShowText(false);
  const QImage plain = bar_.Render();
  int whiteWithoutText = 0;
  for (int yy = 0; yy < plain.height(); ++yy) {
    for (int x = 0; x < plain.width(); ++x)
      whiteWithoutText += (plain.pixel(x, yy) & 0xFFFFFF) == 0xFFFFFF;
  }
  EXPECT_EQ(whiteWithoutText, 0);
}

TEST_F(PercentProgressTest, StepsAdvanceByTheStepUpToTheEnd) {
  bar_.SetRange(0, 4);
  bar_.SetStep(1);
  bar_.SetPos(0);
  // Six steps over a range of four: 1, 2, 3, 4, and then the position stays at 4 instead of
  // passing the end or starting again.
  for (int i = 0; i < 6; ++i) bar_.StepIt();
  EXPECT_EQ(bar_.GetPos(), 4);
}

// ---- file list -----------------------------------------------------------------

QStringList Selected(const CBatchFileList& list) {
  // The texts come in the order of the list, not in the order in which they were selected.
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) {
    if (list.item(i)->isSelected()) texts << list.item(i)->text();
  }
  return texts;
}

TEST(BatchFileListTest, SortedWithoutCaseAndEachPathOnce) {
  CBatchFileList list;
  EXPECT_EQ(list.AddFiles({"/p/c.jpg", "/p/B.jpg", "/p/a.jpg"}), 3);
  // AddFiles returns how many entries were new: of these three, /p/a.jpg is already there, so 2.
  EXPECT_EQ(list.AddFiles({"/p/a.jpg", "/p/A.jpg", "/p/a.jp"}), 2)
      << "only the very same path is a duplicate";
  // Sorting ignores case, so B.jpg stands between the a's and c.jpg. /p/A.jpg and /p/a.jpg are
  // equal in that order, and the capital comes first.
  EXPECT_EQ(list.Entries(),
            QStringList({"/p/a.jp", "/p/A.jpg", "/p/a.jpg", "/p/B.jpg", "/p/c.jpg"}));
  EXPECT_EQ(Selected(list).size(), 5) << "adding selects every entry";
}

TEST(BatchFileListTest, RemovalSelectsWhereTheLastRemovedStood) {
  const QStringList five{"/a", "/b", "/c", "/d", "/e"};
  // select holds positions in the list of five, left is what remains, and selectedAfter is the one
  // entry selected then, with "" for none.
  struct Row {
    const char* name;
    QList<int> select;
    QStringList left;
    QString selectedAfter;
  };
  // In the first row /d is the last one removed and /e moves into its place, so /e is selected. In
  // the second and third rows /e itself goes and nothing follows it, so the selection falls on the
  // last entry left, /d or /c.
  for (const Row& r : {Row{"three in a row", {1, 2, 3}, {"/a", "/e"}, "/e"},
                       Row{"spread out", {0, 2, 4}, {"/b", "/d"}, "/d"},
                       Row{"the last ones", {3, 4}, {"/a", "/b", "/c"}, "/c"},
                       Row{"all", {0, 1, 2, 3, 4}, {}, ""}}) {
    SCOPED_TRACE(r.name);
    CBatchFileList list;
    list.AddFiles(five);
    // Adding has selected all five, so without this the row's own choice would make no difference.
    list.clearSelection();
    for (int i : r.select) list.item(i)->setSelected(true);
    list.RemoveSelected();
    EXPECT_EQ(list.Entries(), r.left);
    EXPECT_EQ(Selected(list),
              r.selectedAfter.isEmpty() ? QStringList() : QStringList{r.selectedAfter});
  }
}

TEST(BatchFileListTest, DeleteKeyAndDoubleClick) {
  CBatchFileList list;
  list.resize(300, 200);
  // The list is shown so that its entries are laid out: the mouse events below are aimed at the
  // rectangle of an entry.
  list.show();
  list.AddFiles({"/a", "/b", "/c"});
  list.clearSelection();
  list.item(0)->setSelected(true);
  list.item(1)->setSelected(true);
  QTest::keyClick(&list, Qt::Key_Delete);
  EXPECT_EQ(list.Entries(), QStringList{"/c"});

  // Adding selects every entry again, which gives the double-click below its several selected
  // entries.
  list.AddFiles({"/a", "/b"});
  // A double-click while several entries are selected removes nothing.
  const QPoint onB = list.visualItemRect(list.item(1)).center();
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, onB);
  EXPECT_EQ(list.count(), 3);
  // On an entry of its own it removes that one.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, onB);
  ASSERT_EQ(Selected(list), QStringList{"/b"});
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, onB);
  EXPECT_EQ(list.Entries(), QStringList({"/a", "/c"}));
  // /c has moved up into the place of /b, so the rule for the selection after a removal holds for
  // the double-click too.
  EXPECT_EQ(Selected(list), QStringList{"/c"});
}

// ---- overwrite confirmation ------------------------------------------------------

TEST(OverwriteDialogTest, SixAnswersAndEscapeIsAbort) {
  const QString file = QStringLiteral("/out/a.krn");
  for (OverwriteAnswer answer :
       {OverwriteAnswer::SkipThisFile, OverwriteAnswer::Abort, OverwriteAnswer::Overwrite,
        OverwriteAnswer::UseNewName, OverwriteAnswer::OverwriteAll, OverwriteAnswer::SkipAll}) {
    // A new dialog for each answer, since a click ends the dialog and sets its result for good.
    COverwriteDialog dialog(file);
    dialog.Button(answer)->click();
    EXPECT_EQ(dialog.Result(), answer) << static_cast<int>(answer);
    // Five of the answers end in Accepted, so a caller has to read Result() to tell them apart;
    // the dialog's own result separates just Abort from the rest.
    EXPECT_EQ(dialog.result(),
              answer == OverwriteAnswer::Abort ? QDialog::Rejected : QDialog::Accepted);
  }
  COverwriteDialog dialog(file);
  dialog.show();
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_EQ(dialog.Result(), OverwriteAnswer::Abort);
  // Without a close button in the title bar, the window frame offers no way out beside the six
  // answers.
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST(OverwriteDialogTest, TheNewNameStartsAsTheFileAndEnterTakesIt) {
  COverwriteDialog dialog(QStringLiteral("/out/a.krn"));
  dialog.show();
  EXPECT_EQ(dialog.NewNameEdit()->text(), "/out/a.krn");
  EXPECT_TRUE(dialog.Button(OverwriteAnswer::UseNewName)->isDefault());
  dialog.NewNameEdit()->setText(QStringLiteral("b.krn"));
  // Return typed in the name edit goes to the default button, so it has the same effect as
  // pressing the button for the new name.
  QTest::keyClick(dialog.NewNameEdit(), Qt::Key_Return);
  EXPECT_EQ(dialog.Result(), OverwriteAnswer::UseNewName);
  EXPECT_EQ(dialog.NewName(), "/out/b.krn") << "a bare name stays in the file's folder";

  COverwriteDialog empty(QStringLiteral("/out/a.krn"));
  empty.NewNameEdit()->clear();
  // An empty name could not be a target, so the button is off as long as the edit is empty.
  EXPECT_FALSE(empty.Button(OverwriteAnswer::UseNewName)->isEnabled());
}

// ---- retry prompt ----------------------------------------------------------------

TEST(RetryPasswordDialogTest, ThreeResultsAndTheRememberedChoiceUntouched) {
  // Both variables are global and outlive the dialog. They get values that can be recognised, so
  // that the checks in the loop would show a dialog that writes to them.
  rememberPassword = true;
  rememberedPassword = "kept";
  // press ends the dialog in one of its three ways, and answer is what the caller should get for
  // it.
  struct Row {
    const char* name;
    std::function<void(CRetryPasswordDialog&)> press;
    RetryAnswer answer;
  };
  for (const Row& r :
       {Row{"OK", [](auto& d) { d.OkButton()->click(); }, RetryAnswer::Retry},
        Row{"Cancel", [](auto& d) { d.reject(); }, RetryAnswer::Skip},
        Row{"Abort", [](auto& d) { d.AbortButton()->click(); }, RetryAnswer::Abort}}) {
    SCOPED_TRACE(r.name);
    // The driver takes the place of the user while the dialog is run. It uses the row by
    // reference, so it is set anew for each row.
    SetDialogDriverForTesting([&](QDialog& dialog) {
      auto& retry = dynamic_cast<CRetryPasswordDialog&>(dialog);
      EXPECT_EQ(retry.windowTitle(), "Enter the File's Password");
      EXPECT_EQ(retry.PasswordEdit()->text(), "start");
      EXPECT_EQ(retry.PasswordEdit()->echoMode(), QLineEdit::Password);
      EXPECT_TRUE(retry.RememberBox()->isChecked());
      EXPECT_NE(retry.findChild<QLabel*>("fileLabel")->text().indexOf("a.krn"), -1);
      retry.PasswordEdit()->setText(QStringLiteral("typed"));
      // Unticked and with another password typed: even this must not change the remembered choice.
      retry.RememberBox()->setChecked(false);
      r.press(retry);
      return dialog.result();
    });
    std::string password = "start";
    EXPECT_EQ(AskRetryPasswordText(nullptr, "/in/a.krn", password), r.answer);
    // The password is passed in as the starting text and out as the answer. It takes the typed
    // text for Retry alone; after Cancel or Abort the caller still has "start".
    EXPECT_EQ(password, r.answer == RetryAnswer::Retry ? "typed" : "start");
    EXPECT_TRUE(rememberPassword);
    EXPECT_EQ(rememberedPassword, "kept");
  }
  // The driver refers to variables of this test, so it has to be removed before the test ends, and
  // the globals go back to empty for the tests that follow.
  SetDialogDriverForTesting(nullptr);
  rememberPassword = false;
  rememberedPassword.clear();
}

// ---- setup dialogs -----------------------------------------------------------------

class BatchSetupDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Message boxes are answered with Ok and not shown, so a refused Start cannot block the test;
    // their texts are kept for the checks.
    SetMessageBoxHandlerForTesting([this](const QString& text, MessageButtons, MessageIcon) {
      messages_ << text;
      return MessageAnswer::Ok;
    });
  }
  void TearDown() override {
    // Both handlers may refer to the fixture or to the locals of a test, which are about to go.
    SetMessageBoxHandlerForTesting(nullptr);
    SetDialogDriverForTesting(nullptr);
  }
  QStringList messages_;
};

TEST_F(BatchSetupDialogTest, ToKrnRefusesStartUntilPasswordsAndFolderAreGiven) {
  // The argument says whether somebody is logged in, which decides whether the manager box can be
  // used.
  CBatchToKrnDialog dialog(false);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Setup to Convert To Krn Format");
  EXPECT_FALSE(dialog.ManagerBox()->isEnabled()) << "nobody is logged in";
  EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(dialog.ConfirmEdit()->echoMode(), QLineEdit::Password);
  // Each row breaks one rule and keeps the ones checked before it, so that the message shows which
  // check stopped Start. focus is the control the user has to correct.
  struct Row {
    const char* password;
    const char* confirm;
    const char* folder;
    const char* message;
    QWidget* focus;
  };
  for (const Row& r :
       {Row{"", "", "/tmp", "You must enter a password for these files", dialog.PasswordEdit()},
        Row{"pw", "wp", "/tmp",
            "The two passwords do not match. Type the same password in both boxes",
            dialog.ConfirmEdit()},
        Row{"pw", "pw", "", "You must enter an output folder for these files",
            dialog.OutputFolderEdit()},
        Row{"pw", "pw", "/no/such/folder", "The output folder /no/such/folder does not exist",
            dialog.OutputFolderEdit()}}) {
    SCOPED_TRACE(r.message);
    messages_.clear();
    dialog.PasswordEdit()->setText(QString::fromLatin1(r.password));
    dialog.ConfirmEdit()->setText(QString::fromLatin1(r.confirm));
    dialog.SetOutputFolder(QString::fromLatin1(r.folder));
    dialog.StartButton()->click();
    EXPECT_EQ(messages_, QStringList{QString::fromLatin1(r.message)});
    // A refused Start leaves the dialog open, so the same dialog can serve all rows.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), r.focus);
  }

  // A plain file typed where the folder goes is no folder either.
  testpaths::ScratchDir scratch;
  const QString file = QString::fromStdString(scratch.file("plain.png"));
  // Opening for writing creates the file, and the temporary closes it again at the end of the
  // statement.
  QFile(file).open(QIODevice::WriteOnly);
  ASSERT_TRUE(QFileInfo(file).isFile());
  messages_.clear();
  dialog.SetOutputFolder(file);
  dialog.StartButton()->click();
  EXPECT_EQ(messages_, QStringList{"The output folder " + file + " does not exist"});
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.focusWidget(), dialog.OutputFolderEdit());

  // An empty list is allowed and converts nothing.
  messages_.clear();
  // The passwords are still the matching "pw" of the last row, so an existing folder is all that
  // Start needs now.
  dialog.SetOutputFolder(QDir::tempPath());
  dialog.StartButton()->click();
  EXPECT_TRUE(messages_.isEmpty());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.Files().isEmpty());

  CBatchToKrnDialog loggedIn(true);
  EXPECT_TRUE(loggedIn.ManagerBox()->isEnabled());
}

// Run as every dialog is, on a screen of which two thirds are less than it
// needs (a scaled display: 800 x 600 here), the dialog keeps its whole
// layout: the list never runs under the buttons.
TEST_F(BatchSetupDialogTest, TheFileListNeverRunsUnderTheButtons) {
  CBatchToKrnDialog dialog(false);
  const QSize free = QGuiApplication::primaryScreen()->availableGeometry().size();
  // The layout is under strain just when two thirds of the screen are narrower than the dialog
  // needs. On a wider screen the test would prove nothing, so it stops here.
  ASSERT_LT(free.width() * 2 / 3, dialog.minimumSizeHint().width()) << "the case of the fault";
  QSize placed;
  bool beside = false;
  SetDialogDriverForTesting([&](QDialog& shown) {
    // Taken before show(), so this is the size the dialog was given on its way to the driver and
    // not one corrected by the layout afterwards.
    placed = shown.size();
    shown.show();
    // Lets the layout place the controls; before that their geometry says nothing.
    QCoreApplication::processEvents();
    auto* list = shown.findChild<QWidget*>(DialogItemName(CBatchSetupDialog::kFileListId));
    auto* add = shown.findChild<QWidget*>(DialogItemName(CBatchSetupDialog::kAddFilesId));
    // geometry() counts from the parent widget, so the two edges can be compared only while list
    // and button have the same parent. right() is the last column that belongs to the list.
    beside = list != nullptr && add != nullptr && list->geometry().right() < add->geometry().left();
    return 0;
  });
  ExecModalDialog(dialog);
  EXPECT_GE(placed.width(), dialog.minimumSizeHint().width()) << "the size it maps with";
  EXPECT_GE(dialog.minimumWidth(), dialog.minimumSizeHint().width());
  EXPECT_TRUE(beside);
}

TEST_F(BatchSetupDialogTest, FromKrnTakesAnEmptyPasswordAndTheChosenFormat) {
  CBatchFromKrnDialog dialog(false);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Batch Convert Files From Krn");
  QStringList formats;
  for (int i = 0; i < dialog.FormatList()->count(); ++i)
    formats << dialog.FormatList()->itemText(i);
  // The order is checked as well as the names, and the first entry is the one a new dialog starts
  // with.
  EXPECT_EQ(formats, QStringList({"JPG", "GIF", "BMP", "TGA", "PNG", "PCX"}));
  EXPECT_EQ(dialog.FormatList()->currentText(), "JPG");
  EXPECT_FALSE(dialog.ManagerBox()->isEnabled());
  EXPECT_TRUE(dialog.PromptBox()->isChecked());

  // The password is empty here, yet the message is about the folder: this dialog does not insist
  // on a password, unlike the one into KRN.
  dialog.StartButton()->click();
  EXPECT_EQ(messages_, QStringList{"You must enter an output folder for these files"});
  EXPECT_EQ(dialog.focusWidget(), dialog.OutputFolderEdit());

  struct Row {
    const char* format;
    ImageTypeCode type;
  };
  for (const Row& r :
       {Row{"JPG", kImageTypeJpeg}, Row{"GIF", kImageTypeGif}, Row{"BMP", kImageTypeBmp},
        Row{"TGA", kImageTypeTga}, Row{"PNG", kImageTypePng}, Row{"PCX", kImageTypePcx}}) {
    CBatchFromKrnDialog d(true);
    // An existing folder is needed for Start to be accepted; the list may stay empty.
    d.SetOutputFolder(QDir::tempPath());
    d.FormatList()->setCurrentText(QString::fromLatin1(r.format));
    d.StartButton()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted) << r.format;
    EXPECT_EQ(d.OutputType(), r.type) << r.format;
  }
}

TEST_F(BatchSetupDialogTest, AddFilesOpensTheFilteredDialogAndBrowseSetsTheFolder) {
  testpaths::ScratchDir scratch;
  const QString a = QString::fromStdString(scratch.file("a.bmp"));
  const QString b = QString::fromStdString(scratch.file("b.png"));
  // The files have to exist, since the file dialog is in the mode that takes existing files only.
  for (const QString& f : {a, b}) {
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QString title;
  QStringList filters;
  QString browseTitle;
  int calls = 0;
  // One driver serves two dialogs, told apart by the count: the first call is Add Files, a later
  // one is Browse.
  SetDialogDriverForTesting([&](QDialog& dialog) {
    auto* files = qobject_cast<QFileDialog*>(&dialog);
    EXPECT_NE(files, nullptr);
    if (files == nullptr) return 0;
    if (calls++ == 0) {
      title = files->windowTitle();
      filters = files->nameFilters();
      EXPECT_EQ(files->fileMode(), QFileDialog::ExistingFiles);
      // The folder comes first, as the names selected next have no path of their own.
      files->setDirectory(QString::fromStdString(scratch.path().string()));
      // Several names, each in quotes, select several files at once.
      files->selectFile(QStringLiteral("\"a.bmp\" \"b.png\""));
      return static_cast<int>(QDialog::Accepted);
    }
    browseTitle = files->windowTitle();
    EXPECT_EQ(files->fileMode(), QFileDialog::Directory);
    files->selectFile(QString::fromStdString(scratch.path().string()));
    return static_cast<int>(QDialog::Accepted);
  });
  CBatchToKrnDialog dialog(false);
  dialog.findChild<QPushButton*>(DialogItemName(CBatchSetupDialog::kAddFilesId))->click();
  EXPECT_EQ(title, "Add Files to Conversion List");
  QStringList texts;
  // Cut at the last " (", so the list of patterns goes and a label that has brackets of its own
  // stays whole.
  for (const QString& f : filters) texts << f.left(f.lastIndexOf(QStringLiteral(" (")));
  EXPECT_EQ(texts,
            QStringList({"Image Files (avif,bmp,gif,heic,jpg,jxl,pcx,png,tga,tif,webp,wmf)",
                         "Windows BMP Files (*.BMP)", "JPEG Files (*.JPG)",
                         "ZSoft PCX Files (*.PCX)", "PNG Files (*.PNG)", "Targa TGA Files (*.TGA)",
                         "TIFF Files (*.TIF)", "GIF Files (*.GIF)", "Placeable Metafiles (*.WMF)",
                         "WebP Files (*.WEBP)", "HEIF Files (*.HEIC)", "AVIF Files (*.AVIF)",
                         "JPEG XL Files (*.JXL)", "All files (*.*)"}));
  EXPECT_EQ(dialog.FileList()->Entries(), QStringList({a, b}));

  dialog.findChild<QPushButton*>(DialogItemName(CBatchSetupDialog::kBrowseId))->click();
  EXPECT_EQ(browseTitle, "Choose a Destination Folder for the Converted Images");
  EXPECT_EQ(dialog.OutputFolder(), QString::fromStdString(scratch.path().string()));

  CBatchFromKrnDialog fromKrn(false);
  // Back to 0, so that the driver takes the next dialog for Add Files again and fills filters
  // anew.
  calls = 0;
  fromKrn.findChild<QPushButton*>(DialogItemName(CBatchSetupDialog::kAddFilesId))->click();
  // Fatal if it fails, as the lines below read the first two filters.
  ASSERT_EQ(filters.size(), 3);
  EXPECT_TRUE(filters.front().startsWith("KRN Files (krn)"));
  EXPECT_TRUE(filters[1].startsWith("Korrin Sealed Files (krs)")) << "sealed files are taken too";
}

// ---- busy dialog -------------------------------------------------------------------

TEST(BusyDialogTest, CancelPostsTheRequestToTheOwnerAndHides) {
  // The request flag is shared by the whole process, so the test starts by clearing whatever was
  // left in it.
  ClearCancelRequest();
  QWidget owner;
  // The owner here is no main frame: the request is caught on its way.
  struct Catcher : QObject {
    int seen = 0;
    // Returning false lets the event travel on to the owner; the filter just counts it.
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == CancelOperationEventType()) ++seen;
      return false;
    }
  } catcher;
  owner.installEventFilter(&catcher);
  CBusyDialog busy(&owner);
  ASSERT_TRUE(busy.Create());
  EXPECT_EQ(busy.windowTitle(), "Korrin is Busy...");
  busy.SetRange(10);
  busy.Step();
  // One Step moves the bar by one, so the range of 10 stands for ten items of work.
  EXPECT_EQ(busy.Progress()->GetPos(), 1);
  EXPECT_EQ(busy.Progress()->GetUpper(), 10);
  EXPECT_TRUE(busy.Progress()->GetShowText());
  busy.show();
  busy.CancelButton()->click();
  // The dialog hides within the click itself, before the request has been delivered.
  EXPECT_FALSE(busy.isVisible());
  // The request is posted, not sent, so it reaches the owner only when events are processed;
  // without this line the count would still be 0.
  QCoreApplication::processEvents();
  EXPECT_EQ(catcher.seen, 1);
}

}  // namespace
