// The two batch conversions end to end in the real main window: the File
// menu's commands, their setup dialogs filled in as a user would, the
// overwrite confirmation, the retry prompt, the busy dialog's Cancel, the
// password manager, and the files that come out.
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/core/batch/cancel_protocol.h"
#include "app/core/image/image_object.h"
#include "app/core/settings/settings_store.h"
#include "app/ui/controls/percent_progress_ctrl.h"
#include "app/ui/dialogs/batch_dialogs.h"
#include "app/ui/dialogs/batch_file_list.h"
#include "app/ui/dialogs/busy_dialog.h"
#include "app/ui/dialogs/overwrite_dialog.h"
#include "app/ui/dialogs/password_dialogs.h"
#include "app/ui/shell/batch_commands.h"
#include "app/ui/shell/command_ids.h"
#include "platform/desktop/replacement_file.h"
#include "tests/support/app_ui_dialog_actions.h"
#include "tests/support/app_ui_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/wait_until.h"

namespace fs = std::filesystem;

namespace {

using uitest::DialogAction;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so for a caller an absent file and an empty one look alike; the overwrite test counts on
// this for its "" rows.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the text is on disk when
// the function returns. An existing file is replaced, not appended to.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A test first queues its answers in dialogActions_, in the order the dialogs will open, and then
// calls Trigger, which runs the whole command. An action gets the open dialog, works its controls
// and returns the dialog's result. The helpers below build such actions.
class BatchConversionTest : public AppUiTest {
 protected:
  void SetUp() override {
    AppUiTest::SetUp();
    // The main window is used from the next line on, so a start that does not end in Run has to
    // stop the test here.
    ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
    Frame()->show();
    in_ = scratch_.path() / "in";
    out_ = scratch_.path() / "out";
    fs::create_directories(in_);
    fs::create_directories(out_);
  }

  // A copy of a corpus file in the input folder under `name`.
  std::string Corpus(const char* corpusPath, const std::string& name) {
    // The name given here decides the target's name later: "rgb24.bmp" in the input folder becomes
    // "rgb24.krn" in the output folder.
    const fs::path to = in_ / name;
    fs::copy_file(testpaths::TestData() / corpusPath, to, fs::copy_options::overwrite_existing);
    return to.string();
  }

  std::string Out(const std::string& name) const { return (out_ / name).string(); }

  static QStringList Q(const std::vector<std::string>& files) {
    QStringList list;
    for (const std::string& f : files) list << QString::fromStdString(f);
    return list;
  }

  // Fills the setup dialog into KRN and presses Start.
  DialogAction ToKrnSetup(const std::vector<std::string>& files, const std::string& password,
                          bool addToManager = false) {
    // The action runs later, when the dialog opens, so it copies the list and the password instead
    // of referring to arguments that are gone by then.
    return [this, files, password, addToManager](QDialog& dialog) {
      auto* setup = qobject_cast<CBatchToKrnDialog*>(&dialog);
      // The ASSERT macros return void and cannot stand in a function that returns an int. So the
      // check is an EXPECT followed by a plain return of 0, which is QDialog::Rejected and ends
      // the dialog as a cancel would.
      EXPECT_NE(setup, nullptr) << dialog.objectName().toStdString();
      if (setup == nullptr) return 0;
      // Read before SetOutputFolder below replaces it: this is the folder the dialog itself came
      // up with.
      setupFolder_ = setup->OutputFolder();
      setup->FileList()->AddFiles(Q(files));
      setup->PasswordEdit()->setText(QString::fromStdString(password));
      // Start refuses two passwords that differ, so both boxes get the same text.
      setup->ConfirmEdit()->setText(QString::fromStdString(password));
      setup->ManagerBox()->setChecked(addToManager);
      setup->SetOutputFolder(QString::fromStdString(out_.string()));
      setup->StartButton()->click();
      // click() runs the Start handler before it returns, so the result is already final here. If
      // Start was refused, the result is still not Accepted.
      return dialog.result();
    };
  }

  DialogAction FromKrnSetup(const std::vector<std::string>& files, const std::string& secondChance,
                            bool useManager = false, const char* format = "PNG",
                            bool prompt = true) {
    // secondChance is the one password typed for the whole list. A file it does not open leads to
    // the retry prompt if prompt is set and to an error box if not; with useManager a password
    // stored for the file can open it too.
    return [this, files, secondChance, useManager, format, prompt](QDialog& dialog) {
      auto* setup = qobject_cast<CBatchFromKrnDialog*>(&dialog);
      EXPECT_NE(setup, nullptr) << dialog.objectName().toStdString();
      if (setup == nullptr) return 0;
      setup->FileList()->AddFiles(Q(files));
      setup->PasswordEdit()->setText(QString::fromStdString(secondChance));
      setup->ManagerBox()->setChecked(useManager);
      // In a combo box that cannot be edited, a text that matches no entry leaves the selection as
      // it was, so the format has to be spelled as in the list.
      setup->FormatList()->setCurrentText(QString::fromLatin1(format));
      setup->PromptBox()->setChecked(prompt);
      setup->SetOutputFolder(QString::fromStdString(out_.string()));
      setup->StartButton()->click();
      return dialog.result();
    };
  }

  // While a question of the running batch is open: the batch's state as the
  // rest of the window sees it.
  void ExpectBatchRunningWithBusyHidden() {
    // The actions for the overwrite and retry questions call this while their dialog is open, that
    // is, in the middle of the batch. The commands must stay disabled then, or a second operation
    // could start inside the first.
    EXPECT_TRUE(Doc()->m_batchRunning);
    EXPECT_FALSE(Frame()->Action(cmd::kBatchToKrn)->isEnabled());
    EXPECT_FALSE(Frame()->Action(cmd::kFileOpen)->isEnabled());
    // The busy dialog has to exist still, as the batch goes on after the answer, but it must not
    // be visible beside the question.
    auto* busy = Frame()->findChild<CBusyDialog*>(QStringLiteral("busyDialog"));
    EXPECT_NE(busy, nullptr);
    if (busy != nullptr) {
      EXPECT_FALSE(busy->isVisible());
    }
  }

  DialogAction AnswerOverwrite(OverwriteAnswer answer, const QString& newName = {}) {
    // Answers one overwrite question. The answers that hold for all files need one such action for
    // the whole batch, the others one for each target that already exists.
    return [this, answer, newName](QDialog& dialog) {
      auto* confirm = qobject_cast<COverwriteDialog*>(&dialog);
      EXPECT_NE(confirm, nullptr) << dialog.objectName().toStdString();
      if (confirm == nullptr) return 0;
      ExpectBatchRunningWithBusyHidden();
      // Noted before a new name is typed, so asked_ holds the target that the batch proposed.
      asked_ << confirm->NewNameEdit()->text();
      // With no new name the edit keeps the proposed target.
      if (!newName.isEmpty()) confirm->NewNameEdit()->setText(newName);
      confirm->Button(answer)->click();
      return dialog.result();
    };
  }

  DialogAction AnswerRetry(RetryAnswer answer, const QString& password = {}) {
    // Answers one retry prompt. The password is used by Retry alone; the other two answers ignore
    // it.
    return [this, answer, password](QDialog& dialog) {
      auto* retry = qobject_cast<CRetryPasswordDialog*>(&dialog);
      EXPECT_NE(retry, nullptr) << dialog.objectName().toStdString();
      if (retry == nullptr) return 0;
      ExpectBatchRunningWithBusyHidden();
      // The retry prompt names the source file, unlike the overwrite question, which notes the
      // target in the same list.
      asked_ << retry->findChild<QLabel*>(QStringLiteral("fileLabel"))->text();
      switch (answer) {
        case RetryAnswer::Retry:
          retry->PasswordEdit()->setText(password);
          retry->OkButton()->click();
          break;
        // Skip has no button accessor here; rejecting the dialog, as Cancel or Escape does, is
        // what gives that answer.
        case RetryAnswer::Skip: retry->reject(); break;
        case RetryAnswer::Abort: retry->AbortButton()->click(); break;
      }
      return dialog.result();
    };
  }

  // Runs a batch from start to end. trigger() returns after the setup dialog, the questions and
  // the conversion are all over, so the lines after it can look at the final state at once.
  void Trigger(int command) {
    // The idle round comes before the look at isEnabled, here and at the end, so that the check
    // sees the action as it stands after idle work.
    RunIdle();
    QAction* action = Frame()->Action(command);
    // A failure here leaves this helper but not the test that called it, so that test's own checks
    // fail as well.
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    EXPECT_FALSE(Doc()->m_batchRunning);
    // An action is left over when its dialog never opened. This is how a test notices that a
    // question it expected was not asked.
    EXPECT_TRUE(dialogActions_.empty()) << dialogActions_.size() << " dialogs were not asked";
    EXPECT_EQ(Frame()->findChild<CBusyDialog*>(), nullptr) << "the busy dialog is gone";
    RunIdle();
    EXPECT_TRUE(action->isEnabled());
  }

  // The image a KRN file holds under `password`; false when it does not open.
  static bool LoadsWith(const std::string& path, const std::string& password, CImageObject& image) {
    // The key is made from the text just as it was typed, and the file id that the load reports is
    // not needed. A file that is no KRN file at all, such as one holding "old", also gives false.
    PasswordKey key;
    key.SetFromText(password);
    KrnFileId id;
    return image.LoadFile(path, key, id) == kErrNone;
  }

  testpaths::ScratchDir scratch_;
  fs::path in_, out_;
  // Set by ToKrnSetup: the output folder the dialog showed when it opened.
  QString setupFolder_;
  // The files that the overwrite and retry questions named, in the order they were asked. Tests
  // that run several batches clear it before each one.
  QStringList asked_;
};

// The pixels of an image, for comparing two images.
std::vector<std::uint8_t> PixelsOf(CImageObject& image) {
  const ImageSize size = image.GetSize();
  std::uint8_t* p = image.LockPixels();
  std::vector<std::uint8_t> pixels;
  // Three bytes for a pixel and no padding at the row ends: an 8 by 6 image gives 144 bytes. The
  // cast makes the product a size_t before it can overflow an int. If the lock gives null, the
  // vector stays empty.
  if (p != nullptr) pixels.assign(p, p + static_cast<size_t>(size.cx) * size.cy * 3);
  image.UnlockPixels();
  return pixels;
}

TEST_F(BatchConversionTest, ToKrnWritesEveryCorpusFileAndRecordsItsPassword) {
  KORRIN_REQUIRE_TESTDATA();
  SetLoggedIn(true);
  // Records are compared with this count and not with a fixed number, so the test does not depend
  // on what the manager holds at the start.
  const size_t recordsBefore = app_->GetPasswordManager().Records().size();
  // A folder that neither the fixture nor the dialog would come up with, so finding it in the
  // dialog shows that it came from the settings.
  theSettings.SetLastConvDir("/nowhere/yet");
  const std::vector<std::string> files = {Corpus("bmp/bmpsuite-g-rgb24.bmp", "rgb24.bmp"),
                                          Corpus("png/pngsuite-basn2c08.png", "basn2c08.png"),
                                          Corpus("jpeg/imagers-portrait_2.jpg", "portrait.jpg")};
  dialogActions_.push_back(ToKrnSetup(files, "batch pw", true));
  Trigger(cmd::kBatchToKrn);

  EXPECT_EQ(setupFolder_, "/nowhere/yet") << "the dialog starts in the stored folder";
  // After the run, the folder chosen in the dialog has taken the place of the stored one.
  EXPECT_EQ(theSettings.GetLastConvDir(), out_.string());
  EXPECT_TRUE(messages_.empty());
  const char* titles[] = {"rgb24", "basn2c08", "portrait"};
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(titles[i]);
    const std::string target = Out(std::string(titles[i]) + ".krn");
    CImageObject fromKrn, original;
    ASSERT_TRUE(LoadsWith(target, "batch pw", fromKrn));
    KrnFileId unused;
    // The sources are plain images, so an empty key is enough to load them.
    ASSERT_EQ(original.LoadFile(files[i], PasswordKey{}, unused), kErrNone);
    EXPECT_EQ(fromKrn.GetSize(), original.GetSize());
    // A KRN file holds sRGB: the photo's own profile (portrait's) is applied.
    original.ConvertPixelsToSrgb();
    EXPECT_EQ(PixelsOf(fromKrn), PixelsOf(original));
    PasswordKey found;
    // The password is filed under the written KRN file's path, not under the source's.
    EXPECT_TRUE(app_->GetPasswordManager().LookupPassword(target, found));
  }
  // One new record for each of the three files.
  EXPECT_EQ(app_->GetPasswordManager().Records().size(), recordsBefore + 3);
}

TEST_F(BatchConversionTest, SealedTargetsTakeKrnFilesThatKrnTargetsRefuse) {
  const std::string png = (in_ / "a.png").string();
  const std::string krn = (in_ / "b.krn").string();
  // The two sizes differ, 20 by 10 and 12 by 8, so the size check at the end can tell which source
  // a sealed file was made from.
  uitest::WriteImageFile(png, 20, 10, kImageTypePng);
  uitest::WriteImageFile(krn, 12, 8, kImageTypeKrn, "batch pw");
  // ToKrnSetup does not fit here, since this action has to work the sealed box and may press Start
  // twice in the same dialog.
  const auto setup = [&](bool sealedTargets) {
    return [this, png, krn, sealedTargets](QDialog& dialog) {
      auto* to = qobject_cast<CBatchToKrnDialog*>(&dialog);
      EXPECT_NE(to, nullptr);
      if (to == nullptr) return 0;
      to->FileList()->AddFiles(Q({png, krn}));
      to->PasswordEdit()->setText("batch pw");
      to->ConfirmEdit()->setText("batch pw");
      to->SetOutputFolder(QString::fromStdString(out_.string()));
      to->SealedBox()->setChecked(sealedTargets);
      to->StartButton()->click();
      // The first press is made with the sealed box off and is refused because of b.krn. The
      // dialog stays open with its list and passwords, so ticking the box and pressing Start again
      // is enough.
      if (dialog.result() != QDialog::Accepted) {
        // Refused: then with sealed files.
        to->SealedBox()->setChecked(true);
        to->StartButton()->click();
      }
      return dialog.result();
    };
  };
  dialogActions_.push_back(setup(false));
  Trigger(cmd::kBatchToKrn);
  // Exactly one message: the first press gave it, and the second press and the batch itself gave
  // none.
  ASSERT_EQ(messages_.size(), 1u) << "a KRN source of KRN targets is refused";
  EXPECT_TRUE(
      messages_[0].text.startsWith(QString::fromStdString(krn) + " is a KRN or sealed file"))
      << messages_[0].text.toStdString();
  // An image keeps its extension inside the sealed name, a.png to a.png.krs, while a KRN source
  // loses its own, b.krn to b.krs.
  EXPECT_TRUE(fs::exists(Out("a.png.krs")));
  EXPECT_TRUE(fs::exists(Out("b.krs")));
  EXPECT_FALSE(fs::exists(Out("a.krn")));

  // The session opens them without a password; the KRN file's pixels came.
  dialogs_.clear();
  ASSERT_TRUE(Doc()->OpenImageFile(QString::fromStdString(Out("b.krs"))));
  EXPECT_TRUE(dialogs_.empty());
  EXPECT_EQ(Doc()->GetImage().GetSize(), (ImageSize{12, 8}));
}

TEST_F(BatchConversionTest, ToKrnOverwriteAnswers) {
  KORRIN_REQUIRE_TESTDATA();
  const std::vector<std::string> files = {Corpus("bmp/bmpsuite-g-rgb24.bmp", "a.bmp"),
                                          Corpus("png/pngsuite-basn2c08.png", "b.png")};
  // One batch over the same two sources. The answers are queued behind the setup dialog, so their
  // number has to match the questions the batch asks.
  struct Row {
    const char* name;
    std::vector<DialogAction> answers;
    // What a.krn and b.krn hold afterwards: "old", "krn", or "" for absent.
    const char* a;
    const char* b;
    // How many overwrite questions the two files lead to: an answer for all files, or an abort,
    // leaves it at one.
    int questions;
  };
  const Row rows[] = {
      {"overwrite all", {AnswerOverwrite(OverwriteAnswer::OverwriteAll)}, "krn", "krn", 1},
      {"skip all", {AnswerOverwrite(OverwriteAnswer::SkipAll)}, "old", "old", 1},
      {"overwrite then skip",
       {AnswerOverwrite(OverwriteAnswer::Overwrite),
        AnswerOverwrite(OverwriteAnswer::SkipThisFile)},
       "krn",
       "old",
       2},
      {"abort", {AnswerOverwrite(OverwriteAnswer::Abort)}, "old", "old", 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    asked_.clear();
    // Both targets are put back before each row, as an earlier row may have turned them into KRN
    // files.
    WriteText(out_ / "a.krn", "old");
    WriteText(out_ / "b.krn", "old");
    dialogActions_.push_back(ToKrnSetup(files, "pw"));
    for (const DialogAction& a : r.answers) dialogActions_.push_back(a);
    Trigger(cmd::kBatchToKrn);
    EXPECT_EQ(asked_.size(), r.questions);
    if (!asked_.isEmpty()) {
      EXPECT_EQ(asked_.front(), QString::fromStdString(Out("a.krn")));
    }
    for (const auto& [name, expected] : {std::pair{"a.krn", r.a}, std::pair{"b.krn", r.b}}) {
      CImageObject image;
      const bool isKrn = LoadsWith(Out(name), "pw", image);
      // A target that opens with the password counts as "krn", any other as its own text. For
      // "overwrite then skip", a.krn opens and gives "krn"; b.krn does not open and reads "old".
      EXPECT_EQ(isKrn ? "krn" : ReadAll(out_ / name), std::string(expected)) << name;
    }
    EXPECT_TRUE(messages_.empty());
  }
}

TEST_F(BatchConversionTest, ToKrnUnderANewNameRecordsThatName) {
  SetLoggedIn(true);
  const std::string source = (in_ / "a.bmp").string();
  uitest::WriteImageFile(source, 8, 6, kImageTypeBmp);
  WriteText(out_ / "a.krn", "old");
  dialogActions_.push_back(ToKrnSetup({source}, "pw", true));
  // The bare name ends up in the output folder, beside the a.krn that must stay as it was.
  dialogActions_.push_back(AnswerOverwrite(OverwriteAnswer::UseNewName, QStringLiteral("c.krn")));
  Trigger(cmd::kBatchToKrn);
  EXPECT_EQ(ReadAll(out_ / "a.krn"), "old");
  CImageObject image;
  EXPECT_TRUE(LoadsWith(Out("c.krn"), "pw", image));
  PasswordKey found;
  EXPECT_TRUE(app_->GetPasswordManager().LookupPassword(Out("c.krn"), found));
  // The newest record has to carry the name the file was really written under, not the one first
  // proposed.
  EXPECT_EQ(app_->GetPasswordManager().Records().back().path, Out("c.krn"));
}

TEST_F(BatchConversionTest, KeysTheStoreCannotTakeAreNamedOnceAtTheEnd) {
  SetLoggedIn(true);
  // A folder where the store file was: every append fails, whoever runs it.
  const fs::path store = app_->GetPasswordManager().StoreFileName();
  // The file has to go first, since create_directory makes no folder where a file of that name
  // stands.
  fs::remove(store);
  fs::create_directory(store);
  const std::string a = (in_ / "a.bmp").string();
  const std::string b = (in_ / "b.bmp").string();
  uitest::WriteImageFile(a, 8, 6, kImageTypeBmp);
  uitest::WriteImageFile(b, 8, 6, kImageTypeBmp);
  dialogActions_.push_back(ToKrnSetup({a, b}, "pw", true));
  Trigger(cmd::kBatchToKrn);
  // Removed before the checks, so that an ASSERT that ends the test early does not leave a folder
  // in the store's place.
  fs::remove_all(store);

  // Two files could not be recorded, yet there is one box, and it names both.
  ASSERT_EQ(messages_.size(), 1U);
  const QString& text = messages_[0].text;
  EXPECT_TRUE(
      text.startsWith("The passwords of these files were not remembered: the password "
                      "store could not be written"))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromStdString(Out("a.krn"))));
  EXPECT_TRUE(text.contains(QString::fromStdString(Out("b.krn"))));
  EXPECT_EQ(messages_[0].icon, MessageIcon::Exclamation);
  CImageObject image;
  EXPECT_TRUE(LoadsWith(Out("b.krn"), "pw", image)) << "the files themselves are written";
}

TEST_F(BatchConversionTest, FromKrnRetryPromptAnswers) {
  const std::string first = (in_ / "first.krn").string();
  const std::string second = (in_ / "second.krn").string();
  uitest::WriteImageFile(first, 8, 6, kImageTypeKrn, "right");
  // This password is the one typed in the setup dialog, so the second file opens without a
  // question and shows whether the batch went on after the first.
  uitest::WriteImageFile(second, 8, 6, kImageTypeKrn, "second chance");
  struct Row {
    const char* name;
    DialogAction answer;
    bool firstWritten;
    bool secondWritten;
    // The error box of the first file ("" for none).
    const char* error;
  };
  const Row rows[] = {
      {"OK with the right password", AnswerRetry(RetryAnswer::Retry, "right"), true, true, ""},
      {"OK with a wrong one", AnswerRetry(RetryAnswer::Retry, "wrong"), false, true, "first.krn"},
      {"Cancel skips the file quietly", AnswerRetry(RetryAnswer::Skip), false, true, ""},
      {"Abort ends the batch", AnswerRetry(RetryAnswer::Abort), false, false, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The folder is emptied for each row, so a PNG found later was written by that row and no
    // target leads to an overwrite question.
    fs::remove_all(out_);
    fs::create_directories(out_);
    messages_.clear();
    asked_.clear();
    answers_.push_back(MessageAnswer::Ok);  // go on after an error box
    dialogActions_.push_back(FromKrnSetup({first, second}, "second chance"));
    dialogActions_.push_back(r.answer);
    Trigger(cmd::kBatchFromKrn);
    // Just the row with the wrong password shows a box and uses the queued Ok; in the others it is
    // dropped here so that it cannot answer a later row's box.
    answers_.clear();
    // One entry means that the second file was never asked about, and that a wrong password in the
    // prompt is not followed by another prompt for the same file.
    EXPECT_EQ(asked_, QStringList{QString::fromStdString(first)});
    EXPECT_EQ(fs::exists(Out("first.png")), r.firstWritten);
    EXPECT_EQ(fs::exists(Out("second.png")), r.secondWritten);
    if (*r.error == '\0') {
      EXPECT_TRUE(messages_.empty());
    } else {
      ASSERT_EQ(messages_.size(), 1U);
      EXPECT_TRUE(messages_[0].text.contains(QString::fromLatin1(r.error)));
      // The error box offers a Cancel too; with the queued Ok the batch goes on, so in this row
      // second.png is still written.
      EXPECT_EQ(messages_[0].buttons, MessageButtons::OkCancel);
    }
  }
}

TEST_F(BatchConversionTest, FromKrnWithoutPromptingReportsTheFileAndGoesOn) {
  const std::string first = (in_ / "first.krn").string();
  const std::string second = (in_ / "second.krn").string();
  uitest::WriteImageFile(first, 8, 6, kImageTypeKrn, "right");
  uitest::WriteImageFile(second, 8, 6, kImageTypeKrn, "pw");
  // Answers the error box for first.krn, so that the batch reaches second.krn.
  answers_.push_back(MessageAnswer::Ok);
  // No retry answer is queued: with prompting off, the file that the password does not open is
  // reported in a message box instead.
  dialogActions_.push_back(FromKrnSetup({first, second}, "pw", false, "BMP", false));
  Trigger(cmd::kBatchFromKrn);
  ASSERT_EQ(messages_.size(), 1U);
  EXPECT_TRUE(messages_[0].text.startsWith(QString::fromStdString(first)));
  EXPECT_FALSE(fs::exists(Out("first.bmp")));
  EXPECT_TRUE(fs::exists(Out("second.bmp")));
}

TEST_F(BatchConversionTest, FromKrnFindsKnownPasswordsInTheManager) {
  SetLoggedIn(true);
  const std::string known = (in_ / "known.krn").string();
  const std::string other = (in_ / "other.krn").string();
  uitest::WriteImageFile(other, 8, 6, kImageTypeKrn, "second chance");
  // The id comes from the file just written and is stored together with its password below.
  const KrnFileId id = uitest::WriteImageFile(known, 8, 6, kImageTypeKrn, "only the manager");
  PasswordKey key;
  key.SetFromText("only the manager");
  ASSERT_EQ(app_->GetPasswordManager().AddPassword(known, key, id), AddPasswordResult::Added);
  // Counted after the record for known.krn was added, so that the check at the end covers the
  // batch alone.
  const size_t records = app_->GetPasswordManager().Records().size();

  // The typed password opens other.krn but not known.krn, which needs the stored one. As no retry
  // answer is queued, both files have to open without a question.
  dialogActions_.push_back(FromKrnSetup({known, other}, "second chance", true, "TGA"));
  Trigger(cmd::kBatchFromKrn);
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(fs::exists(Out("known.tga")));
  EXPECT_TRUE(fs::exists(Out("other.tga")));
  EXPECT_EQ(app_->GetPasswordManager().Records().size(), records) << "nothing is added";
}

// With one job the write runs on the interface thread and pumps its events;
// with several it runs on a worker while the interface thread waits for it,
// pumping them too.
class BatchCancelTest : public BatchConversionTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    BatchConversionTest::SetUp();
    // Set after the base SetUp has started the application and before the test triggers a batch: 1
    // or 4, from the list under the test.
    SetBatchJobCountForTesting(GetParam());
  }
  void TearDown() override {
    // Puts the count back, so that it does not carry over into tests that run later in the same
    // process.
    SetBatchJobCountForTesting(0);
    BatchConversionTest::TearDown();
  }
};

TEST_P(BatchCancelTest, CancelDuringALargeWriteEndsItAndKeepsTheOldTarget) {
  const std::string big = (in_ / "big.bmp").string();
  // After the big one in the list's order.
  const std::string after = (in_ / "z_after.bmp").string();
  // At three bytes a pixel this is 11,520,000 bytes, enough work for a 1 ms timer to fire while
  // the write is still going on.
  uitest::WriteImageFile(big, 1600, 2400, kImageTypeBmp);
  uitest::WriteImageFile(after, 8, 6, kImageTypeBmp);
  // The old target does two things: it brings up the overwrite question, and its text shows
  // afterwards whether the cancelled write touched it.
  WriteText(out_ / "big.krn", "old");
  // A named temporary file, so that the test sees the write under way.
  platform::SetReplacementFilesNamedForTesting(true);

  // Once the new big.krn is being written (its temporary file is there),
  // press the busy dialog's Cancel; the timer runs whenever the batch lets
  // the window work.
  bool pressed = false;
  QTimer presser;
  presser.setInterval(1);
  QObject::connect(&presser, &QTimer::timeout, [&] {
    auto* busy = Frame()->findChild<CBusyDialog*>(QStringLiteral("busyDialog"));
    // The busy dialog is hidden while the overwrite question is open, so the press waits until
    // that has been answered.
    if (pressed || busy == nullptr || !busy->isVisible()) return;
    bool writing = false;
    for (const auto& entry : fs::directory_iterator(out_)) {
      // The output folder held nothing but big.krn, so an entry with another name is the temporary
      // file of the new one.
      writing = writing || entry.path().filename() != "big.krn";
    }
    if (!writing) return;
    // Set before the click, so that a timeout delivered while the click is being handled does not
    // press a second time.
    pressed = true;
    busy->CancelButton()->click();
  });
  presser.start();
  dialogActions_.push_back(ToKrnSetup({big, after}, "pw"));
  dialogActions_.push_back(AnswerOverwrite(OverwriteAnswer::Overwrite));
  Trigger(cmd::kBatchToKrn);
  presser.stop();
  platform::SetReplacementFilesNamedForTesting(false);

  EXPECT_TRUE(pressed);
  EXPECT_EQ(ReadAll(out_ / "big.krn"), "old");
  // The small file would take no time to convert, so its absence shows that the batch stopped and
  // did not just drop the big file.
  EXPECT_FALSE(fs::exists(Out("z_after.krn"))) << "the batch ended at its next check";
  EXPECT_TRUE(messages_.empty()) << "a cancel is no error";
  int leftOver = 0;
  for (const auto& entry : fs::directory_iterator(out_))
    leftOver += entry.path() != out_ / "big.krn";
  EXPECT_EQ(leftOver, 0) << "no temporary file stays behind";
  // A flag left set would end the next batch as soon as it looked.
  EXPECT_FALSE(IsCancelRequested()) << "the flag is cleared for the next operation";
}

INSTANTIATE_TEST_SUITE_P(Jobs, BatchCancelTest, ::testing::Values(1, 4));

TEST_F(BatchConversionTest, ClosingTheWindowDuringABatchCancelsItThenCloses) {
  const std::string big = (in_ / "big.bmp").string();
  // After the big one in the list's order.
  const std::string after = (in_ / "z_after.bmp").string();
  uitest::WriteImageFile(big, 1200, 1600, kImageTypeBmp);
  uitest::WriteImageFile(after, 8, 6, kImageTypeBmp);
  bool closed = false;
  QTimer closer;
  closer.setInterval(1);
  // The existence of the busy dialog is taken as the sign that the batch is running; unlike in the
  // cancel test, no write has to be under way yet.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (closed || Frame()->findChild<CBusyDialog*>() == nullptr) return;
    closed = true;
    // close() must not close the window yet, which the next line checks. It counts as a request:
    // the batch is cancelled, and the window goes once the batch is over.
    Frame()->close();
    EXPECT_TRUE(Frame()->isVisible()) << "not while the batch runs";
  });
  closer.start();
  // The output folder is empty, so no overwrite answer is needed after the setup dialog.
  dialogActions_.push_back(ToKrnSetup({big, after}, "pw"));
  Trigger(cmd::kBatchToKrn);
  closer.stop();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(fs::exists(Out("z_after.krn")));
  // The window may close some events after the command has returned, so the test waits for it
  // instead of looking once.
  ASSERT_TRUE(uitest::WaitUntil([&] { return !Frame()->isVisible(); }));
}

}  // namespace
