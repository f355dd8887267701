// The document's Open, Save, Save As and Save As KRN flows on the real main
// window, with the dialogs and message boxes answered in advance: the
// password steps with the password manager off and on, errors, and what the
// document keeps after each.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <QAction>
#include <QLabel>

#include "app/core/image/image_types.h"
#include "app/core/settings/settings_store.h"
#include "app/ui/dialogs/image_file_dialogs.h"
#include "app/ui/dialogs/prev_file_dlg.h"
#include "platform/desktop/atomic_file.h"
#include "platform/desktop/replacement_file.h"
#include "platform/graphics/graphics_faults.h"
#include "tests/support/app_ui_dialog_actions.h"
#include "tests/support/app_ui_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// Lets the tests compare and join std::string paths from the scratch folder with the document's
// QString texts.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Reads at most n bytes and then trims the string to gcount, so a shorter file gives its real
// length and a file that cannot be opened gives an empty string. Asked for 4 bytes of a 2-byte
// file, it returns 2 bytes with no zeros behind them. Callers that want a whole small file pass 1
// << 20.
std::string Head(const std::string& path, size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(n, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

// Whether `path` opens with `password` in an image object of its own.
bool OpensWith(const std::string& path, const std::string& password) {
  CImageObject image;
  PasswordKey key;
  key.SetFromText(password);
  KrnFileId id;
  // LoadFile gives 0 on success, and each other code counts as not opening. A false alone
  // therefore doesn't prove a wrong password; pair it with a true for the right one on the same
  // file.
  return image.LoadFile(path, key, id) == 0;
}

// Starts the application with no file and puts a plain PNG and a password-protected KRN file in a
// scratch folder. A test queues its answers in dialogActions_ before the step that opens the
// dialogs, one for each dialog in the order they come, then reads what appeared from dialogs_ and
// messages_. Those two lists grow through a test until it clears them.
class DocumentFlowTest : public AppUiTest {
 protected:
  void SetUp() override {
    AppUiTest::SetUp();
    ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
    // Set before locked.krn is written, because the tests expect that file's created-by text to
    // name this author.
    theSettings.SetAuthor("Ann Lee");
    png_ = scratch_.file("first.png");
    krn_ = scratch_.file("locked.krn");
    uitest::WriteImageFile(png_, 40, 30, kImageTypePng);
    // Keeps the id the file was written with, so that a test can recognise the password manager's
    // record of it.
    krnId_ = uitest::WriteImageFile(krn_, 24, 16, kImageTypeKrn, "secret");
  }

  // Both settings live in theSettings, outside the fixture, so they are put back here for the
  // tests that follow, including after a test that stopped at a failed ASSERT.
  void TearDown() override {
    theSettings.SetAuthor("");
    theSettings.SetSlideShowNoErrors(false);
    AppUiTest::TearDown();
  }

  // Runs the idle work first so that the action's enabled state is current, and refuses to trigger
  // a disabled action. An ASSERT that fails in here leaves only this helper: the test itself goes
  // on to its next line.
  void Trigger(const char* name) {
    RunIdle();
    auto* action = Frame()->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
  }

  // Gives a test a known picture, path and title to compare with later. It clears the recorded
  // dialogs and messages, so the counts after it start at zero; queued answers are left alone.
  void OpenFirst() {
    ASSERT_TRUE(Doc()->OpenImageFile(Q(png_)));
    ASSERT_EQ(Doc()->GetTitle(), "first.png");
    dialogs_.clear();
    messages_.clear();
  }

  // Both steps matter: a login with the manager still disabled gives the plain password prompt, as
  // the last part of LoggedInTheManagerFindsTheKeyAfterTheFirstOpen shows.
  void LogIn() {
    SetLoggedIn(true);
    app_->SetPasswordManagerDisabled(false);
  }

  // Tests compare this with a count taken beforehand, so they don't depend on how many records the
  // store starts with.
  size_t RecordCount() const { return app_->GetPasswordManager().Records().size(); }
  QString StatusText() const { return Frame()->StatusTextPane()->text(); }
  // Has to run the idle work before it looks, or the answer could describe the state before the
  // last load.
  bool SaveEnabled() {
    RunIdle();
    return Frame()->findChild<QAction*>(QStringLiteral("fileSave"))->isEnabled();
  }

  testpaths::ScratchDir scratch_;
  std::string png_;
  std::string krn_;
  KrnFileId krnId_;
};

TEST_F(DocumentFlowTest, OpenShowsThePreviewDialogAndLoadsTheChosenFile) {
  EXPECT_FALSE(SaveEnabled()) << "nothing to save yet";
  QString title;
  QStringList filters;
  // These start with values the checks below would reject, so the test also fails if the callback
  // never runs.
  bool withPreview = false;
  QFileDialog::FileMode mode = QFileDialog::AnyFile;
  // The callback sees the dialog while it is open. What it shows is copied into locals, because
  // the dialog may be gone by the time Trigger returns.
  dialogActions_.push_back(uitest::ChooseFile(Q(png_), [&](QFileDialog& d) {
    title = d.windowTitle();
    filters = d.nameFilters();
    withPreview = qobject_cast<CPrevFileDlg*>(&d) != nullptr;
    mode = d.fileMode();
  }));
  Trigger("fileOpen");

  EXPECT_EQ(title, "Load image file");
  EXPECT_TRUE(withPreview);
  EXPECT_EQ(mode, QFileDialog::ExistingFile) << "the file must exist";
  // An ASSERT, because the checks below index up to 15, the last of the 16 filters.
  ASSERT_EQ(filters.size(), 16);
  EXPECT_EQ(filters[0],
            "Image Files (krn,avif,bmp,gif,heic,jpg,jxl,krs,pcx,png,tga,tif,webp,wmf) "
            "(*.Krn *.AVIF *.BMP *.GIF *.HEIC *.HEIF *.HIF *.JPG *.JPEG *.JXL *.KRS *.PCX *.PNG "
            "*.TGA *.TIF *.TIFF *.WEBP *.WMF)");
  EXPECT_EQ(filters[3], "JPEG Files (*.JPG) (*.JPG *.JPEG)") << "photo.jpeg is found too";
  EXPECT_EQ(filters[9], "Placeable Metafiles (*.WMF) (*.WMF)");
  EXPECT_EQ(filters[11], "HEIF Files (*.HEIC) (*.HEIC *.HEIF *.HIF)");
  EXPECT_EQ(filters[15], "All files (*.*) (*)") << "every file, with or without a dot";

  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(Doc()->HasDisplayBitmap());
  EXPECT_EQ(Doc()->GetPathName(), Q(png_));
  EXPECT_EQ(Frame()->windowTitle(), "Korrin first.png");
  EXPECT_EQ(StatusText(), "");
  EXPECT_TRUE(SaveEnabled());
}

// The two ways of not getting a picture differ: a cancel keeps the one shown, while a failed load
// empties the view but leaves path and title as they were.
TEST_F(DocumentFlowTest, CancelledOpenAndFailedOpen) {
  OpenFirst();
  dialogActions_.push_back(uitest::Cancel());
  Trigger("fileOpen");
  EXPECT_EQ(dialogs_.size(), 1u);
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(Doc()->HasDisplayBitmap()) << "a cancelled dialog changes nothing";

  const std::string broken = scratch_.file("broken.png");
  std::ofstream(broken) << "not a picture at all";
  // Called directly, without the Open dialog, so that the one message comes from the load alone.
  EXPECT_FALSE(Doc()->OpenImageFile(Q(broken)));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(messages_[0].text.startsWith(Q(broken) + "\nError : "))
      << messages_[0].text.toStdString();
  EXPECT_EQ(messages_[0].buttons, MessageButtons::Ok);
  EXPECT_FALSE(messages_[0].underWaitCursor);
  EXPECT_FALSE(Doc()->HasDisplayBitmap()) << "only the background shows";
  EXPECT_EQ(Doc()->GetTitle(), "first.png") << "the earlier path and title stay";
  EXPECT_EQ(Doc()->GetPathName(), Q(png_));
  // Save goes by the picture and not by the path: GetPathName still gives first.png here, yet the
  // action is off.
  EXPECT_FALSE(SaveEnabled());
}

// A file no reader takes is named for what it holds, and one whose name says
// another type is read as what its bytes are.
TEST_F(DocumentFlowTest, OpenReadsByContentAndNamesWhatItCannotRead) {
  const struct {
    const char* name;
    // A std::string, because the PSD bytes contain a zero: built with the length 6 it keeps them
    // all, where a plain C string would end after the 4 letters.
    std::string bytes;
    const char* message;
  } cases[] = {
      {"notes.txt", "shopping: bread, milk\n", ": not an image"},
      {"scan.psd", std::string("8BPS\0\1", 6), ": a PSD document, which Korrin cannot read"},
  };
  for (const auto& c : cases) {
    messages_.clear();
    const std::string path = scratch_.file(c.name);
    std::ofstream(path, std::ios::binary) << c.bytes;
    EXPECT_FALSE(Doc()->OpenImageFile(Q(path)));
    ASSERT_EQ(messages_.size(), 1u) << c.name;
    // The whole text is compared. The reason follows the path directly here, without the "\nError
    // : " that stands before it in other load failures.
    EXPECT_EQ(messages_[0].text, Q(path) + c.message);
  }
  messages_.clear();
  const std::string photo = scratch_.file("photo.jpg");
  // Only the name says JPEG; the bytes are those of first.png, so the load works only if the
  // content decides.
  std::filesystem::copy_file(png_, photo);
  EXPECT_TRUE(Doc()->OpenImageFile(Q(photo))) << "a PNG named .jpg";
  EXPECT_TRUE(messages_.empty());
}

TEST_F(DocumentFlowTest, KrnWithTheManagerOffAsksForThePassword) {
  OpenFirst();
  dialogActions_.push_back(uitest::AnswerFilePassword("secret"));
  EXPECT_TRUE(Doc()->OpenImageFile(Q(krn_)));
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(dialogs_[0].title, "Enter the File's Password");
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(Doc()->GetTitle(), "locked.krn");
  // The size differs from the 40 by 30 of first.png, so it shows that the picture itself was
  // replaced and not just the title.
  EXPECT_EQ(Doc()->GetImage().GetSize(), (ImageSize{24, 16}));
  EXPECT_EQ(StatusText(), "Created by Ann Lee, using Korrin");
  EXPECT_EQ(Doc()->GetCreatedByText(), "Created by Ann Lee, using Korrin");
}

// The prompt is answered before the old picture is given up, so a cancel costs nothing. A wrong
// password, by contrast, gets as far as the load and leaves the view empty.
TEST_F(DocumentFlowTest, KrnPromptCancelledChangesNothing) {
  OpenFirst();
  dialogActions_.push_back(uitest::Cancel());
  EXPECT_FALSE(Doc()->OpenImageFile(Q(krn_)));
  EXPECT_EQ(dialogs_.size(), 1u);
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(Doc()->HasDisplayBitmap()) << "the previous image stays";
  EXPECT_EQ(Doc()->GetTitle(), "first.png");
}

TEST_F(DocumentFlowTest, KrnWithAWrongPasswordShowsErrorFifty) {
  OpenFirst();
  dialogActions_.push_back(uitest::AnswerFilePassword("not the password"));
  EXPECT_FALSE(Doc()->OpenImageFile(Q(krn_)));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, Q(krn_) + "\nError : The password does not fit this file.");
  EXPECT_EQ(messages_[0].icon, MessageIcon::Information);
  // The failed load drops the picture, but the title and the window caption below still name
  // first.png, the last file that opened.
  EXPECT_FALSE(Doc()->HasDisplayBitmap()) << "an empty view";
  EXPECT_EQ(Doc()->GetTitle(), "first.png");
  EXPECT_EQ(Frame()->windowTitle(), "Korrin first.png");
}

// A KRN file cut short or damaged is told apart from a wrong password, in
// the words of the krn tool, in the box and in a quiet slide show's status.
TEST_F(DocumentFlowTest, ACutOrDamagedKrnFileIsSaidAsSuch) {
  // The limit of 1,048,576 bytes is far above what a 24 by 16 picture needs, so this is the entire
  // file.
  const std::string bytes = Head(krn_, 1 << 20);
  std::string flipped = bytes;
  // The XOR with 0xFF inverts all eight bits, so the byte is sure to change whatever it was. The
  // middle of the file lies past the header, which must still read for the message expected below.
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0xFF);
  // The damaged row's number depends on where the flipped byte falls.
  const struct {
    const char* name;
    std::string bytes;
    // Only the start of the message, since the row number that ends the third one isn't fixed.
    const char* told;
  } cases[] = {
      {"cut.krn", bytes.substr(0, bytes.size() / 2),
       "The file ends early: it was cut short, as by a copy or a download that did not finish."},
      {"header cut.krn", bytes.substr(0, 20),
       "The file ends early: it was cut short, as by a copy or a download that did not finish."},
      {"flipped.krn", flipped,
       "The file is damaged: its password fits (its header reads), but row "},
  };
  for (const auto& c : cases) {
    // Cleared for each case, as the check below expects exactly one box.
    messages_.clear();
    const std::string path = scratch_.file(c.name);
    std::ofstream(path, std::ios::binary) << c.bytes;
    dialogActions_.push_back(uitest::AnswerFilePassword("secret"));
    EXPECT_FALSE(Doc()->OpenImageFile(Q(path)));
    ASSERT_EQ(messages_.size(), 1u) << c.name;
    EXPECT_TRUE(messages_[0].text.startsWith(Q(path + "\nError : " + c.told)))
        << messages_[0].text.toStdString();
  }

  Doc()->m_slideShowRunning = true;
  theSettings.SetSlideShowNoErrors(true);
  messages_.clear();
  // Uses the cut.krn that the loop above wrote. As the only entry in the list, it is what
  // ShowNextSlide loads.
  Doc()->slideList_.Restart({scratch_.file("cut.krn")});
  dialogActions_.push_back(uitest::AnswerFilePassword("secret"));
  Doc()->ShowNextSlide();
  EXPECT_TRUE(messages_.empty());
  // With the box held back, the same reason appears in brackets behind the path, so a quiet show
  // still tells why a picture was skipped.
  EXPECT_EQ(StatusText(), "Invalid Image : " + Q(scratch_.file("cut.krn")) +
                              " (The file ends early: it was cut short, as by a copy or a "
                              "download that did not finish.)");
  Doc()->m_slideShowRunning = false;
}

// Opens the same file three times: with the key unknown to the manager, with it stored, and with
// the manager disabled. The record count must rise by one at the first open and stay there at the
// second.
TEST_F(DocumentFlowTest, LoggedInTheManagerFindsTheKeyAfterTheFirstOpen) {
  LogIn();
  const size_t before = RecordCount();

  // Not stored yet: the prompt says so, and the key is recorded after the load.
  dialogActions_.push_back(uitest::AnswerFilePassword("secret"));
  EXPECT_TRUE(Doc()->OpenImageFile(Q(krn_)));
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(dialogs_[0].title, "Password Not Found by Pwd Manager");
  ASSERT_EQ(RecordCount(), before + 1);
  // The newest record is the last one. Its id must match the one the fixture got when it wrote the
  // file, so the check doesn't rest on the path.
  EXPECT_TRUE(app_->GetPasswordManager().Records().back().fileId.Equals(krnId_));
  EXPECT_EQ(StatusText(), "Created by Ann Lee, using Korrin");

  // Stored: no prompt, and no second record.
  dialogs_.clear();
  EXPECT_TRUE(Doc()->OpenImageFile(Q(krn_)));
  EXPECT_TRUE(dialogs_.empty()) << "opened without a prompt";
  EXPECT_EQ(RecordCount(), before + 1);
  EXPECT_TRUE(messages_.empty());

  // Off (as after Disable, here with the store still open): the plain prompt.
  app_->SetPasswordManagerDisabled(true);
  dialogActions_.push_back(uitest::AnswerFilePassword("secret"));
  EXPECT_TRUE(Doc()->OpenImageFile(Q(krn_)));
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(dialogs_[0].title, "Enter the File's Password");
}

// A failure to store the key must not spoil the open: the load still returns true, the record
// stays in memory, and a box tells the user.
TEST_F(DocumentFlowTest, AKeyTheStoreCannotTakeIsToldAsNotRemembered) {
  LogIn();
  const size_t before = RecordCount();
  // The disk is full: not a byte of the record can be written.
  platform::SetAtomicWriteFaultForTesting(0);
  dialogActions_.push_back(uitest::AnswerFilePassword("secret"));
  EXPECT_TRUE(Doc()->OpenImageFile(Q(krn_)));
  // Cleared before the checks, because the ASSERT below could end the test early and leave the
  // fault set for later writes.
  platform::ClearAtomicWriteFaultForTesting();
  EXPECT_EQ(RecordCount(), before + 1) << "held for this login";
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(messages_[0].text.startsWith(Q("The password of " + krn_ + " was not remembered")))
      << messages_[0].text.toStdString();
  EXPECT_EQ(messages_[0].icon, MessageIcon::Exclamation);
}

// A key is recorded only after a load that worked, so a cancelled prompt must leave the count as
// it was.
TEST_F(DocumentFlowTest, LoggedInCancelledPromptLeavesNoStatusText) {
  LogIn();
  const size_t before = RecordCount();
  dialogActions_.push_back(uitest::Cancel());
  EXPECT_FALSE(Doc()->OpenImageFile(Q(krn_)));
  EXPECT_EQ(StatusText(), "") << "not left saying it is looking";
  EXPECT_EQ(RecordCount(), before);
}

TEST_F(DocumentFlowTest, SaveAsWritesTheTypeOfTheTypedExtension) {
  OpenFirst();
  const std::string gif = scratch_.file("copy.gif");
  QString title;
  QStringList filters;
  // Starts as true, so the check for false also proves that the callback ran.
  bool confirmsOverwrite = true;
  dialogActions_.push_back(uitest::ChooseFile(Q(gif), [&](QFileDialog& d) {
    title = d.windowTitle();
    filters = d.nameFilters();
    // The Qt option is a negative one: when DontConfirmOverwrite is set, the dialog doesn't ask,
    // and this becomes false.
    confirmsOverwrite = !d.testOption(QFileDialog::DontConfirmOverwrite);
    EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
  }));
  Trigger("fileSaveAs");
  EXPECT_EQ(title, "Save current image to this file");
  ASSERT_EQ(filters.size(), 11);
  EXPECT_EQ(filters[0],
            "Image Files (krn,bmp,jpg,krs,pcx,png,tga,tif,webp) "
            "(*.KRN *.BMP *.JPG *.KRS *.PCX *.PNG *.TGA *.TIF *.WEBP)");
  for (const QString& f : filters) EXPECT_FALSE(f.contains("GIF")) << "no GIF filter is offered";
  EXPECT_FALSE(confirmsOverwrite);

  EXPECT_TRUE(messages_.empty());
  // These four bytes begin both GIF variants, so the check doesn't depend on which one is written.
  EXPECT_EQ(Head(gif, 4), "GIF8") << "GIF written although no filter offers it";
  EXPECT_EQ(Doc()->GetTitle(), "copy.gif");
  EXPECT_EQ(Doc()->GetPathName(), Q(gif));
}

// Opening stores a key after the load, but saving stores it before the write. A write that fails
// can thus leave an unused record, but a file that was written is not left without its key.
TEST_F(DocumentFlowTest, SaveAsKrnRecordsTheKeyBeforeTheWrite) {
  OpenFirst();
  LogIn();
  const size_t before = RecordCount();

  // A target that cannot be written: the error box, and the key is stored.
  const std::string nowhere = scratch_.file("no-such-folder/x.krn");
  QStringList filters;
  dialogActions_.push_back(
      uitest::ChooseFile(Q(nowhere), [&](QFileDialog& d) { filters = d.nameFilters(); }));
  dialogActions_.push_back(uitest::AnswerFilePassword("pw1"));
  Trigger("fileSaveAsKrn");
  EXPECT_EQ(filters, QStringList({"Korrin Files (*.KRN) (*.KRN)", "All files (*.*) (*)"}));
  ASSERT_EQ(dialogs_.size(), 2u);
  EXPECT_EQ(dialogs_[0].title, "Save the image as a Korrin file");
  // The title used when the manager finds no key doesn't appear, although the manager is on: a
  // file about to be written has no key to look up.
  EXPECT_EQ(dialogs_[1].title, "Enter the File's Password") << "the plain prompt";
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(messages_[0].text.startsWith(Q(nowhere) + "\nError : "));
  EXPECT_FALSE(messages_[0].underWaitCursor);
  ASSERT_EQ(RecordCount(), before + 1);
  EXPECT_EQ(app_->GetPasswordManager().Records().back().path, nowhere);
  EXPECT_EQ(Doc()->GetTitle(), "first.png") << "the failed save keeps the old path";

  // Twice under one name: two records, as every save has a new id.
  const std::string target = scratch_.file("saved.krn");
  // The second save goes over the first. With the record of the failed save, that makes 1 + 2 = 3
  // new records.
  for (const char* password : {"pw2", "pw3"}) {
    dialogActions_.push_back(uitest::ChooseFile(Q(target)));
    dialogActions_.push_back(uitest::AnswerFilePassword(password));
    Trigger("fileSaveAsKrn");
  }
  // The one message is still that of the failed save, so neither of these two saves added a box.
  EXPECT_EQ(messages_.size(), 1u) << "an existing file is replaced without asking";
  EXPECT_EQ(RecordCount(), before + 3);
  // The old password fails and the new one works on the same file, which shows that the second
  // save replaced the first.
  EXPECT_FALSE(OpensWith(target, "pw2"));
  EXPECT_TRUE(OpensWith(target, "pw3"));
  EXPECT_EQ(Doc()->GetTitle(), "saved.krn");
}

TEST_F(DocumentFlowTest, ANameWithoutExtensionTakesTheChosenTypes) {
  // The same 11 filters as in Save As, taken from the request without opening a dialog. The
  // indexes in the table below refer to this list.
  const std::vector<FileFilter> filters = SaveImageRequest(QString()).filters;
  struct Case {
    const char* typed;
    // An index into filters. Entries 0 and 10 cover many types and so have no single extension to
    // add.
    int filter;
    const char* expected;
  };
  for (const Case c :
       {Case{"/a/holiday", 1, "/a/holiday.krn"}, Case{"/a/holiday", 3, "/a/holiday.jpg"},
        Case{"/a/holiday.png", 3, "/a/holiday.png"}, Case{"/a/holiday", 0, "/a/holiday"},
        Case{"/a/holiday", 8, "/a/holiday.webp"}, Case{"/a/holiday", 9, "/a/holiday.krs"},
        Case{"/a/holiday", 10, "/a/holiday"}}) {
    // With filter 3, "/a/holiday" becomes "/a/holiday.jpg", but "/a/holiday.png" stays as it is,
    // because a typed extension wins over the filter. With 0 or 10 the name comes back unchanged.
    EXPECT_EQ(WithFilterExtension(c.typed, QtNameFilter(filters[c.filter]), filters), c.expected)
        << c.typed << " with " << filters[c.filter].text.toStdString();
  }

  OpenFirst();
  // No filter is picked here, so the one the dialog starts with applies; the KRN dialog lists the
  // Korrin type first, which gives holiday.krn.
  dialogActions_.push_back(uitest::ChooseFile(Q(scratch_.file("holiday"))));
  dialogActions_.push_back(uitest::AnswerFilePassword("pw"));
  Trigger("fileSaveAsKrn");
  EXPECT_TRUE(OpensWith(scratch_.file("holiday.krn"), "pw"));
  EXPECT_EQ(Doc()->GetTitle(), "holiday.krn");
}

// Save As KRN asks for the path and then for the password, and the target must not be created
// between the two.
TEST_F(DocumentFlowTest, SaveAsKrnPromptCancelledWritesNothing) {
  OpenFirst();
  const std::string target = scratch_.file("never.krn");
  dialogActions_.push_back(uitest::ChooseFile(Q(target)));
  dialogActions_.push_back(uitest::Cancel());
  Trigger("fileSaveAsKrn");
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(Doc()->GetTitle(), "first.png");
}

TEST_F(DocumentFlowTest, SaveWritesBackInTheFilesOwnFormat) {
  const std::string jpg = scratch_.file("photo.jpg");
  uitest::WriteImageFile(jpg, 32, 32, kImageTypeJpeg);
  ASSERT_TRUE(Doc()->OpenImageFile(Q(jpg)));
  // With the file gone from the disk, the JPEG bytes found below can only come from Save.
  // Otherwise the original would pass the check even if nothing had been written.
  std::filesystem::remove(jpg);
  Trigger("fileSave");
  EXPECT_TRUE(dialogs_.empty()) << "no dialog";
  EXPECT_EQ(Head(jpg, 2), "\xFF\xD8");

  // A KRN image asks for the password of the new file first.
  dialogActions_.push_back(uitest::AnswerFilePassword("secret"));
  ASSERT_TRUE(Doc()->OpenImageFile(Q(krn_)));
  // Drops the prompt that the open needed, so that the single dialog counted below belongs to the
  // save.
  dialogs_.clear();
  dialogActions_.push_back(uitest::AnswerFilePassword("changed"));
  Trigger("fileSave");
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(dialogs_[0].name, "filePasswordDialog");
  // Read back in a fresh image object, so this tests the bytes on the disk and not what the
  // document holds in memory.
  EXPECT_TRUE(OpensWith(krn_, "changed"));
}

// Another program takes the name of the file being saved and puts its own
// there: the user reads what happened, not the system's "Stale file handle".
void SwapForAnotherFile(int folderFd, const char* hiddenName) {
  // Only the picture's file: the settings are saved the same way.
  if (!std::string_view(hiddenName).starts_with(".first.")) return;
  // Moves the half-saved file aside under another name in the same folder, which frees its hidden
  // name for the stranger's file.
  ASSERT_EQ(::renameat(folderFd, hiddenName, folderFd, "moved"), 0);
  // O_EXCL makes the call fail if the name still exists, so success means that a new, empty file
  // now stands where the save expects its own.
  const int fd = ::openat(folderFd, hiddenName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ::close(fd);
}

TEST_F(DocumentFlowTest, ASaveWhoseFileWasReplacedSaysSo) {
  OpenFirst();
  const std::string before = Head(png_, 1 << 20);
  // The hook is global and stays until it is replaced, so it is set around this one save and taken
  // away before the checks.
  platform::SetReplacementSwapHookForTesting(&SwapForAnotherFile);
  Trigger("fileSave");
  platform::SetReplacementSwapHookForTesting(nullptr);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text,
            Q(png_) +
                "\nError : The file was replaced by another program while it was being "
                "saved; nothing was written over it.");
  EXPECT_EQ(Head(png_, 1 << 20), before) << "the file saved over is as it was";
}

TEST_F(DocumentFlowTest, SaveOfAnUntitledImageAsksWhereTo) {
  OpenFirst();
  // New takes away the path and title but not the picture, the one state in which Save has
  // something to write and nowhere to put it.
  Trigger("fileNew");
  EXPECT_EQ(Doc()->GetTitle(), "Untitled");
  EXPECT_TRUE(Doc()->HasDisplayBitmap()) << "New keeps the image";
  dialogActions_.push_back(uitest::Cancel());
  Trigger("fileSave");
  ASSERT_EQ(dialogs_.size(), 1u);
  // The dialog's name shows that Save turned into Save As, where an attempt to write to an empty
  // path would have ended in a box.
  EXPECT_EQ(dialogs_[0].name, "saveImageDialog");
  EXPECT_TRUE(messages_.empty()) << "no error about an empty path";
}

// The same missing file is opened twice with the show marked as running. Only the setting changes
// in between, so the setting alone accounts for the box.
TEST_F(DocumentFlowTest, ASlideShowCanKeepQuietAboutFailedLoads) {
  Doc()->m_slideShowRunning = true;
  theSettings.SetSlideShowNoErrors(true);
  EXPECT_FALSE(Doc()->OpenImageFile(Q(scratch_.file("gone.png"))));
  EXPECT_TRUE(messages_.empty());
  theSettings.SetSlideShowNoErrors(false);
  EXPECT_FALSE(Doc()->OpenImageFile(Q(scratch_.file("gone.png"))));
  EXPECT_EQ(messages_.size(), 1u);
  Doc()->m_slideShowRunning = false;
}

TEST_F(DocumentFlowTest, AnImageThatCannotBeShownIsReported) {
  OpenFirst();
  // Too small for first.png at any colour depth: even at one bit per pixel, 40 by 30 takes 5 bytes
  // a row, or 150 in all. The file reads well, and only making the bitmap for display fails.
  platform::SetBitmapByteLimitForTesting(64);
  EXPECT_FALSE(Doc()->OpenImageFile(Q(png_)));
  // Put back before the checks, since a failed ASSERT would leave the limit in force for later
  // tests.
  platform::SetBitmapByteLimitForTesting(0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(messages_[0].text.startsWith(Q(png_) + "\nError : "));
  EXPECT_FALSE(Doc()->HasDisplayBitmap());
  // The decoded picture is dropped along with the bitmap, so the document doesn't hold a picture
  // that the user cannot see.
  EXPECT_FALSE(Doc()->GetImage().HasImage());
  EXPECT_FALSE(SaveEnabled());
}

TEST_F(DocumentFlowTest, TheSampleKrnFileOpensWithTheDemonstrationPassword) {
  // KORRIN_UI_SAMPLES must be a string literal, as it is joined with the file name at compile
  // time.
  const QString sample = QStringLiteral(KORRIN_UI_SAMPLES "/sample.krn");
  dialogActions_.push_back(uitest::AnswerFilePassword("korrin-demo"));
  ASSERT_TRUE(Doc()->OpenImageFile(sample));
  EXPECT_EQ(Doc()->GetImage().GetSize(), (ImageSize{640, 480}));
  // The author comes from the file itself: the fixture has set Ann Lee in the settings, and that
  // name doesn't show.
  EXPECT_EQ(StatusText(), "Created by Korrin sample images, using Korrin");
}

}  // namespace

namespace {

// Separate from DocumentFlowTest, whose SetUp already starts the application without arguments.
// The test here has to call Start itself, with the file's path.
class CommandLineKrnTest : public AppUiTest {};

TEST_F(CommandLineKrnTest, AKrnFileOnTheCommandLineAsksForItsPassword) {
  testpaths::ScratchDir scratch;
  const std::string krn = scratch.file("start.krn");
  uitest::WriteImageFile(krn, 8, 8, kImageTypeKrn, "at start");
  // Queued before Start, because the prompt comes up while Start is still running.
  dialogActions_.push_back(uitest::AnswerFilePassword("at start"));
  ASSERT_EQ(Start({Q(krn)}), CKorrinApp::StartResult::Run);
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(dialogs_[0].title, "Enter the File's Password") << "the manager is off at start";
  EXPECT_EQ(Doc()->GetTitle(), "start.krn");
  // Ends this run so that Start can be called again on the same application object; each of the
  // three answers needs a start of its own.
  app_->ExitInstance();

  // Cancelled, nothing is opened and the window stays, empty.
  dialogActions_.push_back(uitest::Cancel());
  EXPECT_EQ(Start({Q(krn)}), CKorrinApp::StartResult::Run);
  EXPECT_TRUE(messages_.empty());
  EXPECT_FALSE(Doc()->HasDisplayBitmap());
  app_->ExitInstance();

  // A wrong password: the error box, then the empty window.
  dialogActions_.push_back(uitest::AnswerFilePassword("not it"));
  EXPECT_EQ(Start({Q(krn)}), CKorrinApp::StartResult::Run);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(Frame()->isVisible());
  EXPECT_FALSE(Doc()->HasDisplayBitmap());
  // There is no earlier file whose title could stay, unlike a wrong password given while first.png
  // is open.
  EXPECT_EQ(Doc()->GetTitle(), "Untitled");
}

}  // namespace
