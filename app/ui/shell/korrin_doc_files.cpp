// The document's commands on the file of the picture shown: move it to the
// desktop's trash, rename it, copy or move it to another folder, show its
// folder in the file manager.
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QUrl>

#include "app/core/settings/recent_files.h"
#include "app/core/settings/settings_store.h"
#include "app/core/settings/viewer_settings.h"
#include "app/ui/dialogs/dialog_exec.h"
#include "app/ui/dialogs/folder_browser.h"
#include "app/ui/dialogs/widget_prompts.h"
#include "app/ui/shell/korrin_doc.h"

namespace {

using FileOpener = std::function<bool(const QUrl&)>;

// The static starts as an empty function, and returning it by reference lets
// SetFolderOpenerForTesting replace the very object that OnFileOpenFolder later tests and calls.
FileOpener& FolderOpener() {
  static FileOpener opener;
  return opener;
}

void Tell(Prompts& prompts, const QString& text) {
  prompts.ShowMessage(text.toStdString(), MessageButtons::Ok, MessageIcon::Exclamation);
}

}  // namespace

void SetFolderOpenerForTesting(std::function<bool(const QUrl&)> opener) {
  FolderOpener() = std::move(opener);
}

// The disk is asked at each call, so a file removed meanwhile by another program counts as gone.
// isFile() follows symbolic links: a link to a file passes, a folder does not.
bool CKorrinDoc::ShownFileExists() const {
  return HasDisplayBitmap() && !pathName_.isEmpty() && QFileInfo(pathName_).isFile();
}

void CKorrinDoc::OnFileDelete() {
  // A copy, because fileRemoved at the end must still carry this path whatever clearing the
  // picture does to the document.
  const QString path = pathName_;
  const QString name = QFileInfo(path).fileName();
  CSettingsStore& settings = services_.GetSettings();
  // With confirmation switched off no box is built at all; otherwise an answer other than Yes
  // leaves the file alone.
  if (GetConfirmDelete(settings) &&
      services_.GetPrompts().ShowMessage(
          QCoreApplication::translate("Document", "Move %1 to the trash?").arg(name).toStdString(),
          MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes) {
    return;
  }
  QFile file(path);
  if (!file.moveToTrash()) {
    Tell(services_.GetPrompts(),
         QCoreApplication::translate("Document", "%1 could not be moved to the trash: %2")
             .arg(path, file.errorString()));
    return;
  }
  // Reached only after the move succeeded, so a file that could not be moved keeps its place in
  // the list.
  RemoveRecentFile(settings, path.toStdString());
  Status(QCoreApplication::translate("Document", "%1 is in the trash").arg(name));
  // The picture goes with its file; the view shows the next one of the
  // folder, if there is one.
  m_image.Clear();
  RebuildDisplayBitmap();
  // Sent last: a listener may open the next picture at once, and nothing after this line would
  // clear it again.
  emit fileRemoved(path);
}

void CKorrinDoc::OnFileRename() {
  const QFileInfo old(pathName_);
  QInputDialog ask(DefaultDialogParent());
  ask.setObjectName(QStringLiteral("renameDialog"));
  ask.setWindowTitle(QCoreApplication::translate("Document", "Rename"));
  ask.setLabelText(QCoreApplication::translate("Document", "&New name of %1:").arg(old.fileName()));
  ask.setTextValue(old.fileName());
  if (ExecModalDialog(ask) != QDialog::Accepted) return;
  // Trimming comes before the tests, so a name of blanks counts as empty. An empty or unchanged
  // name ends the command without a message.
  const QString name = ask.textValue().trimmed();
  if (name.isEmpty() || name == old.fileName()) return;
  // A slash would turn the rename into a move to another folder, and the two dot names stand for
  // folders themselves.
  if (name.contains(QLatin1Char('/')) || name == QLatin1String(".") ||
      name == QLatin1String("..")) {
    Tell(services_.GetPrompts(),
         QCoreApplication::translate("Document", "A name may not hold \"/\"."));
    return;
  }
  const QString target = old.dir().filePath(name);
  // exists() follows links and says no for a link whose target is gone; isSymLink() catches that
  // case, so such a name counts as taken too.
  if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
    Tell(services_.GetPrompts(),
         QCoreApplication::translate("Document", "%1 already exists.").arg(target));
    return;
  }
  QFile file(pathName_);
  if (!file.rename(target)) {
    Tell(services_.GetPrompts(),
         QCoreApplication::translate("Document", "%1 could not be renamed: %2")
             .arg(pathName_, file.errorString()));
    return;
  }
  // This must come before SetPathName, while pathName_ still holds the old path that the list
  // knows.
  RemoveRecentFile(services_.GetSettings(), pathName_.toStdString());
  SetPathName(target);
}

// Copy and move share every check and differ in what follows: after a move the document takes the
// new path, after a copy it stays with the original file.
void CKorrinDoc::CopyOrMoveTo(bool move) {
  QString folder;
  const QString title =
      move ? QCoreApplication::translate("Document", "Move the file to this folder")
           : QCoreApplication::translate("Document", "Copy the file to this folder");
  if (!BrowseForFolder(title, QFileInfo(pathName_).absolutePath(), DefaultDialogParent(), folder)) {
    return;
  }
  const QString target = QDir(folder).filePath(QFileInfo(pathName_).fileName());
  // Choosing the file's own folder ends quietly. Without this test the check below would find the
  // picture itself and report that it already exists.
  if (QFileInfo(target).absoluteFilePath() == QFileInfo(pathName_).absoluteFilePath()) return;
  // An existing file is never replaced from here: it may be the only copy.
  if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
    Tell(services_.GetPrompts(),
         QCoreApplication::translate("Document", "%1 already exists.").arg(target));
    return;
  }
  QFile file(pathName_);
  const bool done = move ? file.rename(target) : file.copy(target);
  if (!done) {
    Tell(services_.GetPrompts(),
         (move ? QCoreApplication::translate("Document", "%1 could not be moved to %2: %3")
               : QCoreApplication::translate("Document", "%1 could not be copied to %2: %3"))
             .arg(pathName_, folder, file.errorString()));
    return;
  }
  if (move) {
    RemoveRecentFile(services_.GetSettings(), pathName_.toStdString());
    SetPathName(target);
  }
  Status(QCoreApplication::translate("Document", "%1 is in %2")
             .arg(QFileInfo(target).fileName(), folder));
}

void CKorrinDoc::OnFileOpenFolder() {
  const QUrl url = QUrl::fromLocalFile(QFileInfo(pathName_).absolutePath());
  // An empty function tests false, so the desktop's own handler is used unless a replacement has
  // been set.
  const bool opened = FolderOpener() ? FolderOpener()(url) : QDesktopServices::openUrl(url);
  if (!opened) {
    Tell(services_.GetPrompts(),
         QCoreApplication::translate("Document", "No file manager could show %1.")
             .arg(url.toLocalFile()));
  }
}
