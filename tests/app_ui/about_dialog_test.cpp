// The About box: the version line from a file's embedded version block and the
// two links.
#include <QCoreApplication>
#include <QFile>
#include <QLabel>

#include "app/core/settings/settings_store.h"
#include "app/ui/controls/link_control.h"
#include "app/ui/dialogs/about_dialog.h"
#include "tests/support/app_ui_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// An empty special build leaves no blank at the end, but an empty version keeps the one after
// "Version".
TEST(AboutVersionLine, WithAndWithoutSpecialBuild) {
  EXPECT_EQ(AboutVersionLine("1.0.0.3", "Beta"), "Korrin Version 1.0.0.3 Beta");
  EXPECT_EQ(AboutVersionLine("1.0.0.3", ""), "Korrin Version 1.0.0.3");
  EXPECT_EQ(AboutVersionLine("", ""), "Korrin Version ");
}

// The version line becomes the mail's subject, with its blanks percent-encoded as a URL needs.
TEST(AboutVersionLine, MailTargetNamesTheVersion) {
  EXPECT_EQ(SupportMailTarget("help@korrin.invalid", "Korrin Version 1.0.0.3 Beta"),
            "mailto:help@korrin.invalid?subject=Korrin%20Version%201.0.0.3%20Beta");
}

class AboutDialogTest : public AppUiTest {};

TEST_F(AboutDialogTest, ReadsTheVersionBlockOfTheFile) {
  CAboutDialog beta(nullptr, QStringLiteral(KORRIN_VERSION_PROBE));
  EXPECT_EQ(beta.VersionLine(), "Korrin Version 1.0.0.3 Beta");
  EXPECT_EQ(beta.MailLink()->Target(),
            "mailto:support@korrin.invalid?subject=Korrin%20Version%201.0.0.3%20Beta");
  EXPECT_EQ(beta.WebLink()->Target(), "https://korrin.invalid/");
  EXPECT_EQ(beta.windowTitle(), "About Korrin");

  // This test program carries a block without a special build.
  CAboutDialog plain(nullptr, QCoreApplication::applicationFilePath());
  EXPECT_EQ(plain.VersionLine(), "Korrin Version 1.0.0.3");

  // The running program is the default.
  CAboutDialog self;
  // Compared with the dialog given this program's own path, so the default must lead to the same
  // file.
  EXPECT_EQ(self.VersionLine(), plain.VersionLine());
}

// A file that opens but holds no version block gives the same line as two empty strings, not an
// error text.
TEST_F(AboutDialogTest, FileWithoutVersionBlock) {
  testpaths::ScratchDir dir;
  const QString path = QString::fromStdString(dir.file("plain.bin"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("no version here");
  // Closing flushes QFile's buffer, so the dialog finds the text on disk.
  f.close();
  CAboutDialog about(nullptr, path);
  EXPECT_EQ(about.VersionLine(), "Korrin Version ");
}

TEST_F(AboutDialogTest, LinkAddressesAreSettings) {
  // Both addresses are set before the dialog is built, and the checks read what it took from them.
  theSettings.SetString("About\\SupportMail", "desk@example.invalid");
  theSettings.SetString("About\\ProductPage", "https://example.invalid/korrin");
  CAboutDialog about(nullptr, QStringLiteral(KORRIN_VERSION_PROBE));
  EXPECT_EQ(about.MailLink()->text(), "desk@example.invalid");
  // The subject depends on the version, so only the part up to it is compared.
  EXPECT_TRUE(about.MailLink()->Target().startsWith("mailto:desk@example.invalid?subject="));
  EXPECT_EQ(about.WebLink()->Target(), "https://example.invalid/korrin");
  // Takes the two addresses out of the shared settings again. The checks above are EXPECTs, which
  // go on after a failure, so this line is still reached.
  theSettings.Clear();
}

}  // namespace
