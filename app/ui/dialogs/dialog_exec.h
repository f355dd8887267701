// Where the viewer's own modal dialogs run: the password and login dialogs,
// the open and save dialogs and the print dialogs all go through
// ExecModalDialog, so a test can drive the real dialog (fill its boxes, press
// its buttons) instead of waiting on a modal loop.
#pragma once

#include <functional>

class QDialog;

// Runs `dialog` modally and returns its result (QDialog::Accepted or
// Rejected). While a driver is set it is called in place of the modal loop,
// with the dialog set up but not shown, and its return value is the result.
int ExecModalDialog(QDialog& dialog);

using DialogDriver = std::function<int(QDialog& dialog)>;
void SetDialogDriverForTesting(DialogDriver driver);
