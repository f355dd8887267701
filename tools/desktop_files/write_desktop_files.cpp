// Writes the desktop entries and the MIME type that an installation puts
// under share/, from the same texts as the per-user registration, so the two
// cannot drift apart. The installed entries start the program by its name
// from the PATH.
//
//   korrin_write_desktop_files OUTPUT_FOLDER
//
// writes OUTPUT_FOLDER/applications/korrin.desktop, korrin-print.desktop and
// OUTPUT_FOLDER/mime/packages/korrin.xml.

#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/ui/desktop/file_type_registration.h"

namespace {

bool Write(const QString& path, const QString& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  const QByteArray bytes = text.toUtf8();
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const FileTypeRegistration reg = ApplicationFileType(QStringLiteral("korrin"));
  const FileTypeFiles files = FileTypeFilesIn(QString::fromLocal8Bit(argv[1]));
  bool ok = Write(files.desktopEntry, DesktopEntryText(reg, false));
  ok &= Write(files.printEntry, DesktopEntryText(reg, true));
  ok &= Write(files.mimePackage, MimePackageText(reg));
  return ok ? 0 : 1;
}
