/*
 * Asks for an existing folder and passes back a cleaned absolute path once the choice has been
 * checked. The remaining functions tie a control's number to its object name, so the name given
 * when a control is made must come from DialogItemName for EnableDlgItem to find it.
 */
#include "app/ui/dialogs/folder_browser.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "app/ui/dialogs/dialog_exec.h"

bool BrowseForFolder(const QString& title, const QString& initialFolder, QWidget* owner,
                     QString& folder) {
  QString start = initialFolder;
  if (start.isEmpty() || !QFileInfo(start).isDir()) start = QDir::homePath();

  QFileDialog dialog(owner, title, start);
  dialog.setObjectName(QStringLiteral("folderBrowser"));
  // Qt's own dialog is made of widgets that a dialog driver can reach, which a native chooser is
  // not.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setDirectory(start);
  if (ExecModalDialog(dialog) != QDialog::Accepted) return false;

  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  const QFileInfo info(chosen.front());
  if (!info.isDir()) return false;
  folder = QDir::cleanPath(info.absoluteFilePath());
  return true;
}

QString DialogItemName(int controlId) { return QStringLiteral("id_%1").arg(controlId); }

void EnableDlgItem(QDialog* dialog, int controlId, bool enable) {
  if (dialog == nullptr) return;
  QWidget* item = dialog->findChild<QWidget*>(DialogItemName(controlId));
  if (item != nullptr) item->setEnabled(enable);
}
