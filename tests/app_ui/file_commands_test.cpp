// The commands on the file of the picture shown: to the trash (asking first
// unless told not to), rename, copy and move to another folder, and its
// folder in the file manager.
#include <QAction>
#include <QFileInfo>
#include <QInputDialog>
#include <QUrl>

#include <filesystem>

#include "app/core/image/image_types.h"
#include "app/core/settings/viewer_settings.h"
#include "tests/support/app_ui_dialog_actions.h"
#include "tests/support/app_ui_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// Starts with a.png open and b.png beside it in the same folder, so there is a next picture to
// show and a name already taken. Answers to message boxes are queued in answers_, and those to
// dialogs in dialogActions_.
class FileCommandsTest : public AppUiTest {
 protected:
  void SetUp() override {
    AppUiTest::SetUp();
    ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
    for (const char* name : {"a.png", "b.png"}) {
      uitest::WriteImageFile(scratch_.file(name), 20, 10, kImageTypePng);
    }
    ASSERT_TRUE(Doc()->OpenImageFile(Path("a.png")));
  }
  // The delete question and the folder opener are set outside the fixture, so they return to their
  // defaults even when a test has stopped early.
  void TearDown() override {
    SetConfirmDelete(theSettings, true);
    SetFolderOpenerForTesting(nullptr);
    AppUiTest::TearDown();
  }

  QString Path(const char* name) const { return QString::fromStdString(scratch_.file(name)); }
  QAction* Action(const char* name) {
    RunIdle();
    auto* action = Frame()->findChild<QAction*>(QString::fromLatin1(name));
    // An EXPECT, since an ASSERT cannot be used in a function that returns a value. Callers get
    // the null and must check it, as Trigger does.
    EXPECT_NE(action, nullptr) << name;
    return action;
  }
  void Trigger(const char* name) {
    QAction* action = Action(name);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
  }

  testpaths::ScratchDir scratch_;
};

// Deletes twice to cover both outcomes: with b.png left, the view moves on to it; with the folder
// empty, picture and path are both cleared and the command turns itself off.
TEST_F(FileCommandsTest, DeleteAsksThenMovesToTheTrashAndShowsTheNext) {
  answers_.push_back(MessageAnswer::No);
  Trigger("fileDelete");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, "Move a.png to the trash?");
  EXPECT_EQ(messages_[0].buttons, MessageButtons::YesNo);
  EXPECT_TRUE(QFileInfo::exists(Path("a.png"))) << "No keeps it";

  answers_.push_back(MessageAnswer::Yes);
  Trigger("fileDelete");
  EXPECT_FALSE(QFileInfo::exists(Path("a.png")));
  EXPECT_EQ(Doc()->GetTitle(), "b.png") << "the next of the folder shows";

  // The action is a switch that starts checked, so one trigger turns the question off.
  Trigger("fileConfirmDelete");
  EXPECT_FALSE(Action("fileConfirmDelete")->isChecked());
  messages_.clear();
  Trigger("fileDelete");
  EXPECT_TRUE(messages_.empty()) << "not asked once turned off";
  EXPECT_FALSE(QFileInfo::exists(Path("b.png")));
  EXPECT_FALSE(Doc()->HasDisplayBitmap());
  EXPECT_TRUE(Doc()->GetPathName().isEmpty()) << "no path that Save would bring back";
  EXPECT_FALSE(Action("fileDelete")->isEnabled());
}

TEST_F(FileCommandsTest, RenameKeepsTheFolderAndRefusesANameTaken) {
  // Builds the callback that plays the user in the rename dialog. The name is captured by value
  // because the callback runs later, inside Trigger. What it returns is the dialog's result, and 0
  // stands for rejected.
  auto typeName = [](const QString& name) {
    return [name](QDialog& dialog) {
      auto* ask = qobject_cast<QInputDialog*>(&dialog);
      EXPECT_NE(ask, nullptr);
      if (ask == nullptr) return 0;
      EXPECT_EQ(ask->textValue(), "a.png") << "starts with the name it has";
      ask->setTextValue(name);
      return static_cast<int>(QDialog::Accepted);
    };
  };
  dialogActions_.push_back(typeName(QStringLiteral("b.png")));
  Trigger("fileRename");
  // The taken name is refused with a box, and a.png keeps its name, so the second attempt starts
  // from the same state.
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(messages_[0].text.endsWith("b.png already exists."));
  EXPECT_TRUE(QFileInfo::exists(Path("a.png")));

  dialogActions_.push_back(typeName(QStringLiteral("c.png")));
  Trigger("fileRename");
  EXPECT_FALSE(QFileInfo::exists(Path("a.png")));
  EXPECT_TRUE(QFileInfo::exists(Path("c.png")));
  EXPECT_EQ(Doc()->GetTitle(), "c.png");
}

TEST_F(FileCommandsTest, CopyAndMoveToAnotherFolderNeverReplaceAFile) {
  const std::filesystem::path other = scratch_.path() / "other";
  std::filesystem::create_directories(other);
  const QString folder = QString::fromStdString(other.string());
  dialogActions_.push_back(uitest::ChooseFile(folder));
  Trigger("fileCopyTo");
  EXPECT_TRUE(QFileInfo::exists(folder + "/a.png"));
  EXPECT_TRUE(QFileInfo::exists(Path("a.png")));
  // A copy leaves the document on the original, whereas the move at the end takes the document's
  // path along to the new folder.
  EXPECT_EQ(Doc()->GetPathName(), Path("a.png"));

  dialogActions_.push_back(uitest::ChooseFile(folder));
  Trigger("fileMoveTo");
  ASSERT_EQ(messages_.size(), 1u) << "the copy is in the way";
  EXPECT_TRUE(QFileInfo::exists(Path("a.png")));

  // Only the copy is removed before the same move is tried again, so its success shows that the
  // copy was what stood in the way.
  std::filesystem::remove(other / "a.png");
  dialogActions_.push_back(uitest::ChooseFile(folder));
  Trigger("fileMoveTo");
  EXPECT_FALSE(QFileInfo::exists(Path("a.png")));
  EXPECT_EQ(Doc()->GetPathName(), folder + "/a.png");
}

TEST_F(FileCommandsTest, OpenContainingFolderAsksTheDesktop) {
  QUrl asked;
  // Stands in for the desktop, so that no file manager opens. It holds a reference to a local of
  // this test, and TearDown takes it away again.
  SetFolderOpenerForTesting([&asked](const QUrl& url) {
    asked = url;
    return true;
  });
  Trigger("fileOpenFolder");
  EXPECT_EQ(asked, QUrl::fromLocalFile(QString::fromStdString(scratch_.path().string())));
  EXPECT_TRUE(messages_.empty());
}

}  // namespace
