// Sealed files in the viewer's document on the real main window: Save As
// into a sealed file (the bytes as read, or a PNG of an edited picture),
// opening one with its password, a wrong password three times, and stepping
// from a picture onto a sealed file in its folder.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <QAction>
#include <QLabel>

#include "app/core/image/image_types.h"
#include "app/core/settings/settings_store.h"
#include "protect/sealed/sealed_stream.h"
#include "tests/support/app_ui_dialog_actions.h"
#include "tests/support/app_ui_fixture.h"
#include "tests/support/test_paths.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Reads to the end of the file with no text conversion. A file that cannot be opened yields an
// empty vector, not an error, so it shows up later as a failed comparison or a failed open.
std::vector<std::uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the sealed file at `path` holds, opened with `password`.
sealed::Status OpenWithPassword(const std::string& path, const char* password,
                                sealed::BufferSink& out) {
  // The vector must stay in scope until the call returns, because the source is handed a bare
  // pointer and a size. Reading from disk with an explicit password keeps this check apart from
  // the keys the session remembers.
  const std::vector<std::uint8_t> bytes = Bytes(path);
  const sealed::MemorySource source(bytes.data(), bytes.size());
  return sealed::OpenWithPassword(password, source, out);
}

// Starts the application and writes a 40 by 30 PNG for the tests to seal. Dialogs are answered
// from dialogActions_ in the order queued, so a test pushes its answers before it triggers the
// command that opens them.
class SealedDocumentTest : public AppUiTest {
 protected:
  void SetUp() override {
    AppUiTest::SetUp();
    ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
    theSettings.SetAuthor("Ann Lee");
    png_ = scratch_.file("a.png");
    uitest::WriteImageFile(png_, 40, 30, kImageTypePng);
  }
  void TearDown() override {
    // theSettings outlives the test, so the author is emptied again before the base class tears
    // down.
    theSettings.SetAuthor("");
    AppUiTest::TearDown();
  }

  // Runs the idle work first so that the enabled state is current, then fires the action as a menu
  // would. A failed ASSERT returns from this helper alone, not from the test that called it.
  void Trigger(const char* name) {
    RunIdle();
    auto* action = Frame()->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
  }
  // Save As `target`, with `password` typed twice.
  void SaveAs(const std::string& target, const char* password) {
    // The chooser comes up before the password prompt, so the answers are queued in that order.
    dialogActions_.push_back(uitest::ChooseFile(Q(target)));
    dialogActions_.push_back(uitest::AnswerFilePassword(password));
    Trigger("fileSaveAs");
  }
  QString StatusText() const { return Frame()->StatusTextPane()->text(); }

  testpaths::ScratchDir scratch_;
  std::string png_;
};

TEST_F(SealedDocumentTest, SaveAsSealsThePictureAsReadOrItsPixelsOnceEdited) {
  ASSERT_TRUE(Doc()->OpenImageFile(Q(png_)));
  const std::string same = scratch_.file("same.krs");
  SaveAs(same, "pw");
  // One chooser and one prompt: index 0 is the file dialog, index 1 the password dialog.
  ASSERT_EQ(dialogs_.size(), 2u);
  EXPECT_EQ(dialogs_[1].name, "filePasswordDialog") << "the new-password prompt of KRN";
  EXPECT_TRUE(messages_.empty()) << messages_.front().text.toStdString();
  EXPECT_EQ(Doc()->GetTitle(), "same.krs");
  // The word struct is needed because stat also names the function called on the next line.
  struct stat info {};
  ASSERT_EQ(::stat(same.c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  sealed::BufferSink held;
  ASSERT_EQ(OpenWithPassword(same, "pw", held), sealed::Status::Ok);
  EXPECT_EQ(held.bytes, Bytes(png_)) << "the original bytes, unchanged";
  EXPECT_EQ(held.metadata.name, "a.png");
  EXPECT_EQ(held.metadata.author, "Ann Lee");

  // Opened again in this session: no password asked, and the picture is
  // still as read, so sealing it again keeps the same bytes.
  dialogs_.clear();
  ASSERT_TRUE(Doc()->OpenImageFile(Q(same)));
  EXPECT_TRUE(dialogs_.empty()) << "the session knows the key";
  EXPECT_EQ(StatusText(), "Sealed: a.png, by Ann Lee");
  const std::string again = scratch_.file("again.krs");
  SaveAs(again, "pw2");
  sealed::BufferSink resealed;
  ASSERT_EQ(OpenWithPassword(again, "pw2", resealed), sealed::Status::Ok);
  EXPECT_EQ(resealed.bytes, Bytes(png_));

  // Turned: the pixels, as a PNG named after the target.
  Trigger("imageRotateRight");
  const std::string turned = scratch_.file("turned.krs");
  SaveAs(turned, "pw3");
  sealed::BufferSink pixels;
  ASSERT_EQ(OpenWithPassword(turned, "pw3", pixels), sealed::Status::Ok);
  // The name comes from the target turned.krs with its ending changed, no longer from a.png as in
  // the two saves before.
  EXPECT_EQ(pixels.metadata.name, "turned.png");
  EXPECT_NE(pixels.bytes, Bytes(png_));
  const std::string back = scratch_.file("turned.png");
  // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
  // before the picture is loaded below.
  std::ofstream(back, std::ios::binary)
      .write(reinterpret_cast<const char*>(pixels.bytes.data()),
             static_cast<std::streamsize>(pixels.bytes.size()));
  CImageObject image;
  KrnFileId id;
  ASSERT_EQ(image.LoadFileAs(back, kImageTypePng, PasswordKey(), id), kErrNone);
  // A quarter turn swaps the sides: 40 by 30 becomes 30 by 40.
  EXPECT_EQ(image.GetSize(), (ImageSize{30, 40})) << "turned";
}

TEST_F(SealedDocumentTest, ACancelledPasswordWritesNothing) {
  ASSERT_TRUE(Doc()->OpenImageFile(Q(png_)));
  const std::string target = scratch_.file("never.krs");
  dialogActions_.push_back(uitest::ChooseFile(Q(target)));
  dialogActions_.push_back(uitest::Cancel());
  Trigger("fileSaveAs");
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_TRUE(messages_.empty());
  // The document keeps its old name, since it takes the target's name when a save succeeds.
  EXPECT_EQ(Doc()->GetTitle(), "a.png");
}

TEST_F(SealedDocumentTest, ThreeWrongPasswordsShowTheReasonAndKeepThePicture) {
  ASSERT_TRUE(Doc()->OpenImageFile(Q(png_)));
  const std::string sealedFile = scratch_.file("b.krs");
  SaveAs(sealedFile, "right");
  // A new session: the key is forgotten.
  app_->GetPasswordManager().SessionSealedKeys().Clear();
  // Saving left the document titled b.krs, so a.png is opened again. That makes the title check
  // after the failed open tell the two apart.
  ASSERT_TRUE(Doc()->OpenImageFile(Q(png_)));
  dialogs_.clear();
  messages_.clear();
  for (int i = 0; i < 3; ++i) dialogActions_.push_back(uitest::AnswerFilePassword("wrong"));
  EXPECT_FALSE(Doc()->OpenImageFile(Q(sealedFile)));
  EXPECT_EQ(dialogs_.size(), 3u) << "asked three times";
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, Q(sealedFile + ": wrong password"));
  EXPECT_EQ(Doc()->GetTitle(), "a.png") << "the picture shown stays";
  EXPECT_TRUE(Doc()->HasDisplayBitmap());

  // Cancelled: nothing said.
  messages_.clear();
  dialogActions_.push_back(uitest::Cancel());
  EXPECT_FALSE(Doc()->OpenImageFile(Q(sealedFile)));
  EXPECT_TRUE(messages_.empty());

  // The earlier refusals do not count against a later open: the right password still works in the
  // same session.
  dialogActions_.push_back(uitest::AnswerFilePassword("right"));
  EXPECT_TRUE(Doc()->OpenImageFile(Q(sealedFile)));
  EXPECT_EQ(Doc()->GetTitle(), "b.krs");
}

TEST_F(SealedDocumentTest, SteppingFindsSealedFilesInTheFolder) {
  ASSERT_TRUE(Doc()->OpenImageFile(Q(png_)));
  SaveAs(scratch_.file("b.krs"), "step");
  std::ofstream(scratch_.file("c.txt")) << "not a picture";
  // Saving moved the document to b.krs; stepping has to start from a.png.
  ASSERT_TRUE(Doc()->OpenImageFile(Q(png_)));
  dialogs_.clear();
  messages_.clear();
  Trigger("viewNextImage");
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(dialogs_.empty()) << "the session knows the key";
  EXPECT_EQ(Doc()->GetTitle(), "b.krs");
  // The folder holds a.png, b.krs and c.txt, but the text file is not counted, so b.krs is second
  // of two.
  EXPECT_TRUE(Frame()->ViewInfoPane()->text().startsWith("2 / 2"))
      << Frame()->ViewInfoPane()->text().toStdString();
  EXPECT_EQ(StatusText(), "Sealed: a.png, by Ann Lee");
  Trigger("viewPreviousImage");
  EXPECT_EQ(Doc()->GetTitle(), "a.png");
}

}  // namespace
