// Start-up and shut-down of the application object.
#include <fstream>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/core/settings/settings_store.h"
#include "app/core/settings/window_colour.h"
#include "app/ui/desktop/file_type_registration.h"
#include "app/ui/desktop/system_metrics.h"
#include "platform/desktop/app_data_folder.h"
#include "tests/support/app_ui_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// Starts the application object with different arguments and environments and checks what Start
// returns, which window and message boxes appear, and what is left on disk. Several tests start
// the same app_ more than once, with ExitInstance before each further Start. Settings live in the
// global theSettings and in a file, and the file type in files under the user's data folder, so
// the tests delete or clear what an earlier run could have left where that would spoil a check.
class StartupTest : public AppUiTest {};

TEST_F(StartupTest, AFileThatCannotBeOpenedLeavesAnEmptyWindowAfterItsErrorBox) {
  testpaths::ScratchDir scratch;
  const std::string damaged = scratch.file("damaged.png");
  {
    // The inner block closes the stream, so the bytes are in the file before Start reads it.
    std::ofstream out(damaged, std::ios::binary);
    // The eight signature bytes of a PNG followed by plain text: the file announces its type but
    // holds no readable chunk.
    out << "\x89PNG\r\n\x1a\n not really";
  }
  // Two ways to fail: a path that does not exist and a file that exists but cannot be decoded.
  const QString files[] = {QStringLiteral("/tmp/korrin-startup-test-missing/photo.jpg"),
                           QString::fromStdString(damaged)};
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    // Messages pile up over the rounds; without this the count of one would fail in the second.
    messages_.clear();
    EXPECT_EQ(Start({file}), CKorrinApp::StartResult::Run);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(file + QStringLiteral("\nError : ")))
        << messages_[0].text.toStdString();
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_FALSE(Doc()->HasDisplayBitmap());
    EXPECT_EQ(Doc()->GetTitle(), "Untitled");
    EXPECT_EQ(CSplashWindow::Current(), nullptr) << "no splash with an argument";
    app_->ExitInstance();
  }
  started_ = false;
}

TEST_F(StartupTest, PrintingAFileThatCannotBeOpenedFails) {
  // With --print the same kind of failure gives Failed, where a plain file argument gives Run and
  // an empty window. The user still gets one message.
  EXPECT_EQ(Start({QStringLiteral("--print"), QStringLiteral("/nonexistent/x.bmp")}),
            CKorrinApp::StartResult::Failed);
  EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(StartupTest, ManagerIsOffAndTheWindowShows) {
  // Switched on beforehand, so that the check after Start shows that Start itself turns the
  // manager off.
  app_->SetPasswordManagerDisabled(false);
  ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
  EXPECT_TRUE(app_->IsPasswordManagerDisabled());
  ASSERT_NE(Frame(), nullptr);
  EXPECT_TRUE(Frame()->isVisible());
  EXPECT_EQ(Frame()->windowTitle(), "Korrin Untitled");
}

TEST_F(StartupTest, MetafilesAreRenderedOntoTheDesktopWindowColour) {
  // Set before Start, which takes the colour over. The three channels differ, so a swapped red and
  // blue would show.
  SetSystemColourForTesting(SystemColour::Window, QColor(0x12, 0x34, 0x56));
  ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
  EXPECT_EQ(SystemWindowColour(), MakeColorRef(0x12, 0x34, 0x56));
  app_->ExitInstance();
  started_ = false;
  // Checked while the test colour is still in force, so the default must come from ExitInstance
  // and not from clearing the override.
  EXPECT_EQ(SystemWindowColour(), kDefaultWindowColour);
  ClearSystemOverridesForTesting();
}

TEST_F(StartupTest, SettingsAreLoadedAtStartAndSavedAtExit) {
  const QString file = QString::fromStdString(theSettings.SettingsFilePath());
  ASSERT_FALSE(file.isEmpty());
  // With no old file, the one found after the exit must have been written by this run.
  QFile::remove(file);
  ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
  theSettings.SetAuthor("Ann Lee");
  app_->ExitInstance();
  started_ = false;
  EXPECT_TRUE(QFile::exists(file)) << "written at exit";

  // Empties the settings in memory, so the author can only come back from the file.
  theSettings.Clear();
  ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
  EXPECT_EQ(theSettings.GetAuthor(), "Ann Lee") << "read at start";
  app_->ExitInstance();
  started_ = false;
  QFile::remove(file);
  theSettings.Clear();
}

TEST_F(StartupTest, FileTypeIsRegisteredForTheUser) {
  const FileTypeFiles files = FileTypeFilesIn(UserDataHome());
  // Removed first, so that finding the entry below shows that this start wrote it.
  QFile::remove(files.desktopEntry);
  ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
  EXPECT_TRUE(QFile::exists(files.mimePackage));
  EXPECT_TRUE(QFile::exists(files.desktopEntry));
}

TEST_F(StartupTest, AnInstalledFileTypeIsNotRegisteredOverForTheUser) {
  const FileTypeFiles user = FileTypeFilesIn(UserDataHome());
  ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
  app_->ExitInstance();
  started_ = false;
  ASSERT_TRUE(QFile::exists(user.desktopEntry)) << "left by a start before the installation";

  testpaths::ScratchDir system;
  const QString share = QString::fromStdString(system.path().string());
  const FileTypeFiles installed = FileTypeFilesIn(share);
  ASSERT_TRUE(QDir().mkpath(QFileInfo(installed.desktopEntry).absolutePath()));
  // An empty file is enough: what counts is that the entry exists under a folder of XDG_DATA_DIRS.
  QFile entry(installed.desktopEntry);
  ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
  entry.close();
  const QByteArray before = qgetenv("XDG_DATA_DIRS");
  // The variable is a colon-separated list. Its first folder does not exist, so the search has to
  // go on to the second to find the installed entry.
  qputenv("XDG_DATA_DIRS", QStringLiteral("/nonexistent-share:%1").arg(share).toUtf8());
  ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
  qputenv("XDG_DATA_DIRS", before);
  EXPECT_FALSE(QFile::exists(user.desktopEntry)) << "the user's entry would hide the installed one";
  EXPECT_FALSE(QFile::exists(user.mimePackage));
}

TEST_F(StartupTest, UnregisterRemovesTheFileTypeAndEnds) {
  ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
  app_->ExitInstance();
  const FileTypeFiles files = FileTypeFilesIn(UserDataHome());
  ASSERT_TRUE(QFile::exists(files.desktopEntry));
  EXPECT_EQ(Start({QStringLiteral("/unregister")}), CKorrinApp::StartResult::Finished);
  EXPECT_FALSE(QFile::exists(files.desktopEntry));
  EXPECT_FALSE(QFile::exists(files.mimePackage));
  // The exit took the first window away, and a run that only unregisters makes no new one.
  EXPECT_EQ(Frame(), nullptr);
}

TEST_F(StartupTest, StatusTextBeforeTheWindowExistsDoesNothing) {
  ASSERT_EQ(Frame(), nullptr);
  // The application object exists before Start but has no window yet. There is no result to check;
  // the test passes if the call returns.
  app_->SetStatusText(QStringLiteral("nobody sees this"));
}

}  // namespace
