/*
 * Builds the texts of a MIME package and two desktop entries from one FileTypeRegistration and
 * keeps them, with an icon, below a data folder. ApplicationFileType fills in the registration;
 * RegisterFileType turns it into texts and hands them to WriteIfChanged, whose results decide
 * which desktop cache tools are started. Registering, removing and looking up take their paths
 * from FileTypeFilesIn, so a path changed there changes for them together. The lookup functions at
 * the end only read the disk and the environment.
 */
#include "app/ui/desktop/file_type_registration.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTranslator>
#include <QtGlobal>

#include "app/core/image/image_types.h"
#include "app/core/image/sealed_image_io.h"
#include "app/ui/desktop/bitmap_resources.h"
#include "app/ui/shell/app_texts.h"

namespace {

QString XmlEscape(QString s) {
  // The ampersand goes first: replaced after the others, it would turn the "&lt;" made from "<"
  // into "&amp;lt;".
  s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
  s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
  s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
  s.replace(QLatin1Char('"'), QLatin1String("&quot;"));
  return s;
}

// Values of a desktop entry hold no line breaks; the escapes of the format
// stand in for them.
QString DesktopValue(QString s) {
  // The backslash goes first, so that the ones added by the steps below are not doubled: a line
  // break must end as \n, not as \\n.
  s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  s.replace(QLatin1Char('\n'), QLatin1String("\\n"));
  s.replace(QLatin1Char('\r'), QLatin1String("\\r"));
  s.replace(QLatin1Char('\t'), QLatin1String("\\t"));
  return s;
}

// Writes `bytes` unless the file already holds exactly them.
RegistrationResult WriteIfChanged(const QString& path, const QByteArray& bytes) {
  // An equal file is left untouched, which keeps its time stamp and spares the caller a cache
  // update. A file that is missing or cannot be read counts as different and is written.
  QFile existing(path);
  if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) {
    return RegistrationResult::Unchanged;
  }
  existing.close();
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return RegistrationResult::Failed;
  // QSaveFile fills a temporary file and renames it over the old one in commit(), so a write that
  // fails halfway leaves the previous contents in place.
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return RegistrationResult::Failed;
  if (out.write(bytes) != bytes.size()) {
    out.cancelWriting();
    return RegistrationResult::Failed;
  }
  return out.commit() ? RegistrationResult::Written : RegistrationResult::Failed;
}

// IconResourcePath registers the Qt resources before the file is opened. An icon that cannot be
// opened gives empty bytes, which RegisterFileType takes as having no icon to write.
QByteArray IconBytes() {
  QFile file(IconResourcePath(resource::kMainIcon, 48));
  if (file.open(QIODevice::ReadOnly)) return file.readAll();
  return {};
}

// The tool is started detached and not waited for, so its success or failure never reaches the
// caller; a tool that is not found is passed over silently.
void RunIfInstalled(const QString& program, const QStringList& args) {
  const QString path = QStandardPaths::findExecutable(program);
  if (!path.isEmpty()) QProcess::startDetached(path, args);
}

}  // namespace

FileTypeRegistration ApplicationFileType(const QString& executable) {
  const DocumentTemplateTexts texts;
  FileTypeRegistration reg;
  reg.typeIdentifier = texts.regFileTypeId;
  reg.typeName = texts.regFileTypeName;
  reg.extension = texts.filterExt;
  reg.applicationName = ApplicationTitle();
  reg.executable = executable;
  // The application's own type becomes the main MIME type, and other types are listed only when
  // they can be read. Were the table to hold no kImageTypeKrn, the default from the struct would
  // stay.
  for (const ImageTypeInfo& type : ImageTypes()) {
    const QString mime =
        QString::fromLatin1(type.mimeType.data(), static_cast<qsizetype>(type.mimeType.size()));
    if (type.code == kImageTypeKrn) {
      reg.mimeType = mime;
    } else if (type.readable) {
      reg.otherMimeTypes << mime;
    }
  }
  return reg;
}

QString UserDataHome() {
  const QString env = qEnvironmentVariable("XDG_DATA_HOME");
  // A relative value is ignored, since it would point to a different folder with each working
  // directory. Cleaning drops a trailing slash: "/data/me/" gives "/data/me".
  if (!env.isEmpty() && QDir::isAbsolutePath(env)) return QDir::cleanPath(env);
  return QDir::homePath() + QStringLiteral("/.local/share");
}

// Only puts paths together; nothing is created or checked, so it serves equally for folders that
// do not exist.
FileTypeFiles FileTypeFilesIn(const QString& dataHome) {
  FileTypeFiles f;
  f.dataHome = dataHome;
  f.mimePackage = dataHome + QStringLiteral("/mime/packages/korrin.xml");
  f.desktopEntry = dataHome + QStringLiteral("/applications/korrin.desktop");
  f.printEntry = dataHome + QStringLiteral("/applications/korrin-print.desktop");
  f.icon = dataHome + QStringLiteral("/icons/hicolor/48x48/apps/korrin.png");
  return f;
}

// One line of `form` ("Key[%1]=%2") for every language the viewer has a
// catalogue of whose text for `source` differs from the English, the text
// passed through `escape`: desktop files carry all their languages at once.
template <class Escape>
QString TranslatedLines(const char* source, const QString& form, Escape escape) {
  QString lines;
  // Sorting by name gives the lines the same order at each start; a changing order would make
  // WriteIfChanged see a new text and rewrite the file.
  const QStringList catalogues =
      QDir(QStringLiteral(":/translations"))
          .entryList({QStringLiteral("korrin_*.qm")}, QDir::Files, QDir::Name);
  for (const QString& file : catalogues) {
    QTranslator translator;
    if (!translator.load(file, QStringLiteral(":/translations"))) continue;
    const QString text = translator.translate("DesktopEntry", source);
    if (text.isEmpty() || text == QLatin1String(source)) continue;
    // Both values go in with a single arg() call, so a "%1" or "%2" inside a translated text is
    // not taken for a place to fill.
    lines += form.arg(translator.language(), escape(text));
  }
  return lines;
}

// The glob adds its own dot, so a leading one is cut from the extension: ".krn" and "krn" both
// give "*.krn". The places %4 and %6 stand right after a line break and their lines bring their
// own, so having no translations leaves no blank line. The values are escaped for XML before they
// are put in.
QString MimePackageText(const FileTypeRegistration& reg) {
  QString glob = reg.extension.startsWith(QLatin1Char('.')) ? reg.extension.mid(1) : reg.extension;
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
             "  <mime-type type=\"%1\">\n"
             "    <comment>%2</comment>\n%4"
             "    <glob pattern=\"*.%3\" case-sensitive=\"false\"/>\n"
             "    <magic priority=\"50\"><match type=\"string\" offset=\"0\" "
             "value=\"KRN\"/></magic>\n"
             "    <icon name=\"korrin\"/>\n"
             "  </mime-type>\n"
             // Sealed files, told by their magic (docs/SEALED_FORMAT.md).
             "  <mime-type type=\"%5\">\n"
             "    <comment>Korrin sealed file</comment>\n%6"
             "    <glob pattern=\"*.krs\" case-sensitive=\"false\"/>\n"
             "    <magic priority=\"50\"><match type=\"string\" offset=\"0\" "
             "value=\"\\x89KRS\\r\\n\\x1a\\n\"/></magic>\n"
             "    <icon name=\"korrin\"/>\n"
             "  </mime-type>\n"
             "</mime-info>\n")
      .arg(
          XmlEscape(reg.mimeType), XmlEscape(reg.typeName), XmlEscape(glob),
          TranslatedLines(QT_TRANSLATE_NOOP("DesktopEntry", "Korrin File"),
                          QStringLiteral("    <comment xml:lang=\"%1\">%2</comment>\n"), XmlEscape),
          QString::fromLatin1(kSealedMimeType),
          TranslatedLines(QT_TRANSLATE_NOOP("DesktopEntry", "Korrin sealed file"),
                          QStringLiteral("    <comment xml:lang=\"%1\">%2</comment>\n"),
                          XmlEscape));
}

// For example, /opt/50%/a$b becomes "/opt/50%%/a\$b" with the quotes included. The result is not
// yet fit for the file: DesktopEntryText still passes it through DesktopValue.
QString QuoteDesktopExecArgument(const QString& argument) {
  // Inside double quotes the format reserves ", `, $ and \, each escaped with
  // a backslash; a literal % is written %%. The whole value is then escaped
  // once more as a string value, which doubles every backslash.
  QString quoted;
  // Room for the text and its two quotes; escaped characters make the string grow beyond that.
  quoted.reserve(argument.size() + 2);
  quoted += QLatin1Char('"');
  for (QChar c : argument) {
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
        c == QLatin1Char('\\')) {
      quoted += QLatin1Char('\\');
    }
    if (c == QLatin1Char('%')) quoted += QLatin1Char('%');
    quoted += c;
  }
  quoted += QLatin1Char('"');
  return quoted;
}

// Both entries share the ending from Exec on and differ in their names and in the arguments added
// to the command. The print entry is the one started with --print.
QString DesktopEntryText(const FileTypeRegistration& reg, bool printEntry) {
  QString exec = QuoteDesktopExecArgument(reg.executable);
  QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
  if (printEntry) {
    text += QStringLiteral("Name=Print with %1\n").arg(DesktopValue(reg.applicationName));
    // The lookup needs the source text with its %1 still open. The application name is filled in
    // afterwards and before escaping, so that name and translation are escaped together, once.
    text += TranslatedLines(
        QT_TRANSLATE_NOOP("DesktopEntry", "Print with %1"), QStringLiteral("Name[%1]=%2\n"),
        [&reg](const QString& t) { return DesktopValue(t.arg(reg.applicationName)); });
    // Keeps the entry out of the menus while its MIME types still offer it for opening files.
    text += QStringLiteral("NoDisplay=true\n");
    // The field code is added after quoting; inside the quoted argument its percent sign would be
    // doubled and the desktop would pass on a literal %f instead of the file.
    exec += QStringLiteral(" --print %f");
  } else {
    text += QStringLiteral("Name=%1\n").arg(DesktopValue(reg.applicationName));
    text += QStringLiteral("GenericName=Image Viewer\n");
    text += TranslatedLines(QT_TRANSLATE_NOOP("DesktopEntry", "Image Viewer"),
                            QStringLiteral("GenericName[%1]=%2\n"), DesktopValue);
    text += QStringLiteral("Comment=View images and keep them private\n");
    text += TranslatedLines(QT_TRANSLATE_NOOP("DesktopEntry", "View images and keep them private"),
                            QStringLiteral("Comment[%1]=%2\n"), DesktopValue);
    text += QStringLiteral("Categories=Graphics;Viewer;\n");
    exec += QStringLiteral(" %f");
  }
  // The second escaping turns the \$ of a quoted path into \\$, and a backslash in the path,
  // already doubled by the quoting, into four.
  text += QStringLiteral("Exec=%1\n").arg(DesktopValue(exec));
  text += QStringLiteral("Icon=korrin\n");
  // The type of the application comes first, and each item ends with a semicolon, the last one
  // too.
  QString mimeTypes = DesktopValue(reg.mimeType) + QLatin1Char(';');
  for (const QString& other : reg.otherMimeTypes)
    mimeTypes += DesktopValue(other) + QLatin1Char(';');
  text += QStringLiteral("MimeType=%1\n").arg(mimeTypes);
  text += QStringLiteral("Terminal=false\n");
  text += QStringLiteral("X-Korrin-Type=%1\n").arg(DesktopValue(reg.typeIdentifier));
  return text;
}

// A failed file does not stop the others: each is still tried, and the cache tools run for what
// was written. Failed then outweighs Written in the result. If only a desktop entry differs, just
// update-desktop-database is started and the result is Written.
RegistrationResult RegisterFileType(const FileTypeRegistration& reg, const QString& dataHome) {
  if (reg.executable.isEmpty() || dataHome.isEmpty()) return RegistrationResult::Failed;
  const FileTypeFiles files = FileTypeFilesIn(dataHome);
  bool mimeChanged = false;
  bool desktopChanged = false;
  bool failed = false;
  auto note = [&failed](RegistrationResult r, bool& changed) {
    if (r == RegistrationResult::Written) changed = true;
    if (r == RegistrationResult::Failed) failed = true;
  };
  note(WriteIfChanged(files.mimePackage, MimePackageText(reg).toUtf8()), mimeChanged);
  note(WriteIfChanged(files.desktopEntry, DesktopEntryText(reg, false).toUtf8()), desktopChanged);
  note(WriteIfChanged(files.printEntry, DesktopEntryText(reg, true).toUtf8()), desktopChanged);
  const QByteArray icon = IconBytes();
  if (!icon.isEmpty()) {
    // A newly written icon starts no tool and does not turn the result into Written; a failure to
    // write it does count.
    bool iconChanged = false;
    note(WriteIfChanged(files.icon, icon), iconChanged);
  }
  if (mimeChanged) {
    RunIfInstalled(QStringLiteral("update-mime-database"), {dataHome + QStringLiteral("/mime")});
  }
  if (desktopChanged) {
    RunIfInstalled(QStringLiteral("update-desktop-database"),
                   {dataHome + QStringLiteral("/applications")});
  }
  if (failed) return RegistrationResult::Failed;
  return mimeChanged || desktopChanged ? RegistrationResult::Written
                                       : RegistrationResult::Unchanged;
}

namespace {

// Looks through subfolders and hidden files too and stops at the first match. A missing folder
// gives false.
bool HoldsFiles(const QString& folder, const QStringList& patterns) {
  QDirIterator it(folder, patterns, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  return it.hasNext();
}

}  // namespace

// The files are removed before the folders are searched, so that the search finds only what others
// have put there. A file that is already gone counts as removed, and the result speaks for the
// four files alone, not for the caches.
bool UnregisterFileType(const QString& dataHome) {
  const FileTypeFiles files = FileTypeFilesIn(dataHome);
  bool ok = true;
  for (const QString& path :
       {files.mimePackage, files.desktopEntry, files.printEntry, files.icon}) {
    if (QFile::exists(path) && !QFile::remove(path)) ok = false;
  }
  // The caches that registering had the desktop's tools make: brought up to
  // date while other packages and entries remain, removed with the folders
  // they fill when ours were the last (everything in a MIME folder but its
  // packages/ is made by update-mime-database). A cache that a tool still
  // running writes again is only a cache; the registration is gone.
  const QString mime = dataHome + QStringLiteral("/mime");
  if (HoldsFiles(mime + QStringLiteral("/packages"), {QStringLiteral("*.xml")})) {
    RunIfInstalled(QStringLiteral("update-mime-database"), {mime});
  } else if (QFileInfo::exists(mime)) {
    QDir(mime).removeRecursively();
  }
  const QString applications = dataHome + QStringLiteral("/applications");
  if (HoldsFiles(applications, {QStringLiteral("*.desktop")})) {
    RunIfInstalled(QStringLiteral("update-desktop-database"), {applications});
  } else {
    QFile::remove(applications + QStringLiteral("/mimeinfo.cache"));
    QDir().rmdir(applications);  // only when nothing else is in it
  }
  return ok;
}

// Keeps the order of the variable and skips relative entries. For /opt/korrin/bin/korrin the
// folder added last is /opt/korrin/share; for /usr/bin/korrin it is /usr/share, which the default
// list already holds, so it is not added twice.
QStringList InstalledDataDirs(const QString& executable) {
  QStringList dirs;
  QString env = qEnvironmentVariable("XDG_DATA_DIRS");
  if (env.isEmpty()) env = QStringLiteral("/usr/local/share:/usr/share");
  for (const QString& dir : env.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
    if (QDir::isAbsolutePath(dir)) dirs << QDir::cleanPath(dir);
  }
  if (!executable.isEmpty()) {
    const QString beside =
        QDir::cleanPath(QFileInfo(executable).absolutePath() + QStringLiteral("/../share"));
    if (!dirs.contains(beside)) dirs << beside;
  }
  return dirs;
}

InstalledFileType FindInstalledFileType(const QStringList& dataDirs, const QString& dataHome) {
  // Comparing cleaned paths also works for folders that do not exist. The canonical paths catch
  // links to the same folder; they are empty for missing ones, hence the test that keeps two
  // missing folders from being taken as equal.
  auto same = [](const QString& a, const QString& b) {
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return QDir::cleanPath(a) == QDir::cleanPath(b) ||
           (!canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath());
  };
  QStringList others;
  bool homeInstalled = false;
  for (const QString& dir : dataDirs) {
    if (same(dir, dataHome)) {
      homeInstalled = InstalledFileTypeExists({dir});
    } else {
      others << dir;
    }
  }
  // The user's folder wins over the others, but counts only when `dataDirs` names it. An entry in
  // a `dataHome` that is not listed there does not make it InDataHome.
  if (homeInstalled) return InstalledFileType::InDataHome;
  return InstalledFileTypeExists(others) ? InstalledFileType::Elsewhere : InstalledFileType::None;
}

// The main desktop entry alone decides; the MIME package and the print entry are not looked at. An
// empty list gives false.
bool InstalledFileTypeExists(const QStringList& dataDirs) {
  for (const QString& dir : dataDirs) {
    if (QFileInfo::exists(FileTypeFilesIn(dir).desktopEntry)) return true;
  }
  return false;
}
