// The ".krn" file type, registered for the user at every start: a MIME type
// with its glob and a desktop entry that opens (and, from the "open with"
// list, prints) such files with this program. Everything goes under the user's
// data folder ($XDG_DATA_HOME, by default ~/.local/share); nothing needs root.
#pragma once

#include <QString>
#include <QStringList>

struct FileTypeRegistration {
  QString mimeType = QStringLiteral("application/x-korrin");
  QString typeIdentifier = QStringLiteral("Korrin.Document");
  QString typeName = QStringLiteral("Korrin File");
  QString extension = QStringLiteral(".krn");
  QString applicationName = QStringLiteral("Korrin");
  QString executable;  // absolute path of the program the entries start
  // The other types the program opens, which its desktop entry lists too.
  QStringList otherMimeTypes;
};

// The registration of this application's document type, starting `executable`.
FileTypeRegistration ApplicationFileType(const QString& executable);

// Where the files go: the data folder, and the three files below it.
struct FileTypeFiles {
  QString dataHome;
  QString mimePackage;   // mime/packages/korrin.xml
  QString desktopEntry;  // applications/korrin.desktop
  QString printEntry;    // applications/korrin-print.desktop
  QString icon;          // icons/hicolor/48x48/apps/korrin.png
};
FileTypeFiles FileTypeFilesIn(const QString& dataHome);
// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
QString UserDataHome();

// The text of the files, so that a test can compare them.
QString MimePackageText(const FileTypeRegistration& reg);
QString DesktopEntryText(const FileTypeRegistration& reg, bool printEntry);

// Quotes a path for the Exec key of a desktop entry.
QString QuoteDesktopExecArgument(const QString& argument);

enum class RegistrationResult { Unchanged, Written, Failed };

// Writes the files that differ from what is there; runs the desktop's cache
// updaters (when installed) only after a change. Never throws and never shows
// anything: a failure only means that the type is not registered.
RegistrationResult RegisterFileType(const FileTypeRegistration& reg, const QString& dataHome);

// Removes the files again.
bool UnregisterFileType(const QString& dataHome);

// The system-wide data folders ($XDG_DATA_DIRS, by default /usr/local/share
// and /usr/share), then the share folder beside the folder of `executable`
// (where an installation into any prefix puts its desktop entry).
QStringList InstalledDataDirs(const QString& executable);

// True when one of `dataDirs` holds an installed desktop entry of the
// application; the per-user registration then stands aside, so that the
// desktop uses the installed entry and MIME type.
bool InstalledFileTypeExists(const QStringList& dataDirs);

// Where the installed entry is, for the user's data folder `dataHome`: an
// installation into the user's own prefix (~/.local) puts its files in
// `dataHome` itself, where they are the installation's, not a registration
// left over from a build.
enum class InstalledFileType { None, InDataHome, Elsewhere };
InstalledFileType FindInstalledFileType(const QStringList& dataDirs, const QString& dataHome);
