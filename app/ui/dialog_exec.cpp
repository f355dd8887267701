/*
 * Runs a dialog modally, unless a driver is installed, whose result then replaces that of exec().
 */
#include "app/ui/dialog_exec.h"

#include <QDialog>

namespace {

DialogDriver& Driver() {
  static DialogDriver driver;
  return driver;
}

}  // namespace

void SetDialogDriverForTesting(DialogDriver driver) { Driver() = std::move(driver); }

int ExecModalDialog(QDialog& dialog) {
  if (Driver()) return Driver()(dialog);
  return dialog.exec();
}
