// The folder chooser of the batch conversions and the slide show, and the
// small helper that enables a dialog's control by its id.
#pragma once

#include <QString>

class QDialog;
class QWidget;

// Shows a folder chooser owned by `owner` with `title`, starting at
// `initialFolder` (the home folder when that is empty or missing). Only
// folders of the file system can be chosen. Returns true and sets `folder`
// when the user confirmed a folder; false, leaving `folder` as it was,
// otherwise. Runs through ExecModalDialog, so tests can answer it.
bool BrowseForFolder(const QString& title, const QString& initialFolder, QWidget* owner,
                     QString& folder);

// The name a dialog's control carries for its numeric id ("id_1003"), so that
// EnableDlgItem and tests find controls by the ids the dialogs are drawn with.
[[nodiscard]] QString DialogItemName(int controlId);

// Enables or disables the child of `dialog` named for `controlId` when the
// dialog and that control exist; does nothing otherwise.
void EnableDlgItem(QDialog* dialog, int controlId, bool enable);
