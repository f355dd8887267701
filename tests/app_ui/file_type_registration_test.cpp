// Registering the .krn file type for the user: the files, their idempotence,
// the quoting of the program's path, and failures that stay harmless.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/ui/desktop/file_type_registration.h"
#include "tests/support/app_ui_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// contains check.
QString ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

// Sets only the program's path. The type, comment and pattern checked in the tests come from the
// defaults of FileTypeRegistration.
FileTypeRegistration Registration(const QString& exe) {
  FileTypeRegistration reg;
  reg.executable = exe;
  return reg;
}

TEST(FileTypeRegistration, WritesOnceAndThenLeavesTheFilesAlone) {
  testpaths::ScratchDir dir;
  // The scratch folder plays the part of the user's data folder, so the real one isn't touched.
  const QString home = QString::fromStdString(dir.path().string());
  const FileTypeRegistration reg = Registration(QStringLiteral("/opt/korrin/bin/korrin"));
  EXPECT_EQ(RegisterFileType(reg, home), RegistrationResult::Written);
  const FileTypeFiles files = FileTypeFilesIn(home);
  const QString mime = ReadAll(files.mimePackage);
  EXPECT_TRUE(mime.contains("type=\"application/x-korrin\"")) << mime.toStdString();
  EXPECT_TRUE(mime.contains("<comment>Korrin File</comment>"));
  EXPECT_TRUE(mime.contains("pattern=\"*.krn\""));
  const QString desktop = ReadAll(files.desktopEntry);
  EXPECT_TRUE(desktop.contains("Exec=\"/opt/korrin/bin/korrin\" %f\n")) << desktop.toStdString();
  EXPECT_TRUE(desktop.contains("MimeType=application/x-korrin;\n"));
  EXPECT_TRUE(ReadAll(files.printEntry).contains("--print %f"));
  EXPECT_TRUE(QFile::exists(files.icon));

  // Nothing differs from the first call, so nothing is written. The next call changes only the
  // program's path, and that is enough to count as Written again.
  EXPECT_EQ(RegisterFileType(reg, home), RegistrationResult::Unchanged);
  // A moved program rewrites its entries.
  EXPECT_EQ(RegisterFileType(Registration(QStringLiteral("/usr/bin/korrin")), home),
            RegistrationResult::Written);

  EXPECT_TRUE(UnregisterFileType(home));
  EXPECT_FALSE(QFile::exists(files.mimePackage));
  EXPECT_FALSE(QFile::exists(files.desktopEntry));
}

// Creates the missing parent folders first, because QFile doesn't. The content matters to no test
// here, only that the file exists.
void WriteFile(const QString& path, const QByteArray& bytes = "x") {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The files the desktop's tools make of a registration, written by hand so
// that no tool still running touches them.
void WriteRegistrationAndCaches(const QString& home) {
  const FileTypeFiles files = FileTypeFilesIn(home);
  for (const QString& path : {files.mimePackage, files.desktopEntry, files.printEntry}) {
    WriteFile(path);
  }
  // These belong to the whole data folder and not to one type, so they may go only when no other
  // type or entry is left to use them.
  for (const char* cache : {"/mime/mime.cache", "/mime/globs2", "/mime/magic", "/mime/version",
                            "/mime/application/x-korrin.xml", "/applications/mimeinfo.cache"}) {
    WriteFile(home + QLatin1String(cache));
  }
}

TEST(FileTypeRegistration, UnregisteringTheLastTypeRemovesTheCachesMadeForIt) {
  testpaths::ScratchDir dir;
  const QString home = QString::fromStdString(dir.path().string());
  WriteRegistrationAndCaches(home);
  // A stranger's icon, placed where the removal of emptied folders has to stop.
  WriteFile(home + QStringLiteral("/icons/hicolor/48x48/apps/other.png"));
  EXPECT_TRUE(UnregisterFileType(home));
  // The folder itself must be gone, which needs both the registration files and the caches removed
  // from it.
  EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/mime")));
  EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/applications")));
  EXPECT_TRUE(QFileInfo::exists(home + QStringLiteral("/icons/hicolor/48x48/apps/other.png")));
}

TEST(FileTypeRegistration, UnregisteringLeavesOtherTypesAndEntriesWithTheirCaches) {
  testpaths::ScratchDir dir;
  const QString home = QString::fromStdString(dir.path().string());
  WriteRegistrationAndCaches(home);
  const QString otherType = home + QStringLiteral("/mime/packages/other.xml");
  // Lies one folder deeper than the program's own entry, so a look at the top level alone would
  // miss it and wrongly drop the cache.
  const QString otherEntry = home + QStringLiteral("/applications/sub/other.desktop");
  WriteFile(otherType);
  WriteFile(otherEntry);
  // No tool to run, so that what is left stays as it was.
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QByteArray("/nonexistent"));
  EXPECT_TRUE(UnregisterFileType(home));
  qputenv("PATH", path);
  const FileTypeFiles files = FileTypeFilesIn(home);
  EXPECT_FALSE(QFile::exists(files.mimePackage));
  EXPECT_FALSE(QFile::exists(files.desktopEntry));
  EXPECT_TRUE(QFile::exists(otherType));
  EXPECT_TRUE(QFile::exists(otherEntry));
  EXPECT_TRUE(QFile::exists(home + QStringLiteral("/mime/mime.cache")));
  EXPECT_TRUE(QFile::exists(home + QStringLiteral("/applications/mimeinfo.cache")));
}

// The path is escaped twice: once for the quoted argument and once more for the string value in
// the file. A single backslash becomes two and then four; a dollar sign gets one backslash, which
// is then doubled. A percent sign is only doubled, since a single one would start a field code
// such as %f.
TEST(FileTypeRegistration, ProgramPathIsQuotedForTheExecKey) {
  struct Case {
    const char* path;
    const char* exec;  // as it stands in the file
  };
  const Case cases[] = {
      {"/usr/bin/korrin", R"("/usr/bin/korrin")"},
      {"/home/a b/korrin", R"("/home/a b/korrin")"},
      {"/x/$HOME`id`/k", R"("/x/\\$HOME\\`id\\`/k")"},
      {"/x/say \"hi\"/k", R"("/x/say \\"hi\\"/k")"},
      {"/x/100%/k", R"("/x/100%%/k")"},
      {"/x/back\\slash/k", R"("/x/back\\\\slash/k")"},
  };
  for (const Case& c : cases) {
    const QString text = DesktopEntryText(Registration(QString::fromUtf8(c.path)), false);
    // Filled in with a single arg() call, so the %% of the 100% case isn't scanned for place
    // markers again. The %f stays too, as only a number after the sign marks a place.
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=%1 %f\n").arg(QString::fromUtf8(c.exec))))
        << c.path << "\n"
        << text.toStdString();
  }
}

TEST(FileTypeRegistration, TheApplicationsEntryOffersItForEveryTypeItOpens) {
  const QString text = DesktopEntryText(ApplicationFileType(QStringLiteral("korrin")), false);
  // The list is compared as a whole, with its order and closing semicolon, so a type added to the
  // program must be added here as well.
  EXPECT_TRUE(text.contains(QStringLiteral(
      "MimeType=application/x-korrin;image/bmp;image/jpeg;image/vnd.zbrush.pcx;image/png;"
      "image/x-tga;image/tiff;image/gif;image/wmf;image/webp;image/heic;image/avif;image/jxl;"
      "application/x-korrin-sealed;\n")))
      << text.toStdString();
  const QString package = MimePackageText(ApplicationFileType(QStringLiteral("korrin")));
  EXPECT_TRUE(package.contains(QStringLiteral("type=\"application/x-korrin\"")));
  // Sealed files are told by their magic, whatever their name.
  EXPECT_TRUE(
      package.contains(QStringLiteral("<mime-type type=\"application/x-korrin-sealed\">\n"
                                      "    <comment>Korrin sealed file</comment>\n")))
      << package.toStdString();
  // The doubled backslashes make this the text of the escapes as it stands in the XML, not the
  // bytes they describe.
  EXPECT_TRUE(package.contains(QStringLiteral("value=\"\\x89KRS\\r\\n\\x1a\\n\"")));
}

TEST(FileTypeRegistration, FailureIsReportedNotFatal) {
  testpaths::ScratchDir dir;
  // The data folder is a file: nothing can be written below it.
  const QString blocked = QString::fromStdString(dir.file("blocked"));
  // Opening for writing and closing again leaves an empty file, and no folder can be made beneath
  // it.
  QFile f(blocked);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  EXPECT_EQ(RegisterFileType(Registration(QStringLiteral("/usr/bin/korrin")), blocked),
            RegistrationResult::Failed);
  // With neither a program nor a folder given, the answer is also Failed.
  EXPECT_EQ(RegisterFileType(Registration(QString()), QString()), RegistrationResult::Failed);
}

// `cmake --install --prefix ~/.local` puts its desktop entry in the user's
// own data folder: that is the installation, not a stale registration to
// remove at the first start.
TEST(FileTypeRegistration, AnInstallationIntoTheUsersOwnPrefixIsTheInstallation) {
  // Sets up three data folders: the user's own and a system one that both hold the registration,
  // and one that holds nothing. The cases then vary only which of them are searched.
  testpaths::ScratchDir dir;
  const QString home = QString::fromStdString(dir.file("local/share"));
  const QString system = QString::fromStdString(dir.file("usr/share"));
  const QString empty = QString::fromStdString(dir.file("opt/share"));
  for (const QString& folder : {home, system}) {
    ASSERT_EQ(RegisterFileType(Registration(QStringLiteral("/usr/bin/korrin")), folder),
              RegistrationResult::Written);
  }
  struct {
    const char* what;
    // The folders in search order. The first case gives the user's folder with a slash at the end
    // and must still match, so the paths cannot be compared as plain text. In the case with both,
    // the system folder comes first and the user's own still wins.
    QStringList dataDirs;
    InstalledFileType found;
  } cases[] = {
      {"installed beside the program in the user's prefix",
       {empty, home + QStringLiteral("/")},
       InstalledFileType::InDataHome},
      {"installed elsewhere", {empty, system}, InstalledFileType::Elsewhere},
      {"both", {system, home}, InstalledFileType::InDataHome},
      {"not installed", {empty}, InstalledFileType::None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindInstalledFileType(c.dataDirs, home), c.found) << c.what;
  }
}

}  // namespace
