#include "app/ui/dialogs/dialog_exec.h"

#include <QDialog>

#include "app/ui/controls/text_fit.h"
#include "app/ui/dialogs/dialog_placement.h"

namespace {

DialogDriver& Driver() {
  static DialogDriver driver;
  return driver;
}

}  // namespace

void SetDialogDriverForTesting(DialogDriver driver) { Driver() = std::move(driver); }

int ExecModalDialog(QDialog& dialog) {
  // A caption cut short ("Password Not Fo...") says less than none.
  WidenToCaption(dialog);
  // Over the window it belongs to, wherever the window manager put that.
  CentreOnMainWindow(dialog);
  if (Driver()) return Driver()(dialog);
  return dialog.exec();
}
