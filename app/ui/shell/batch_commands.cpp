/*
 * Runs the two batch conversions from setup dialog to clean-up. Each command fills its dialog with
 * the remembered values, stores the chosen folder on acceptance, and hands files, password and
 * options to the conversion together with a WidgetBatchUi. AfterBatch then gives the commands back
 * and carries out a pending close. The conversion has to finish before the local password copy is
 * wiped.
 */
#include "app/ui/shell/batch_commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QMetaObject>

#include "app/core/batch/batch_from_krn.h"
#include "app/core/batch/batch_to_krn.h"
#include "app/core/batch/batch_to_sealed.h"
#include "app/core/password_manager.h"
#include "app/core/settings/settings_store.h"
#include "app/ui/dialogs/batch_dialogs.h"
#include "app/ui/dialogs/dialog_exec.h"
#include "app/ui/dialogs/widget_batch_ui.h"
#include "app/ui/dialogs/widget_prompts.h"
#include "app/ui/shell/shell_services.h"
#include "platform/processors.h"
#include "protect/secure_wipe.h"

namespace {

// Holds the count set by tests; zero or less means that none is set.
int& JobCountForTesting() {
  static int jobs = 0;
  return jobs;
}

// Keeps the order of the list and converts each name to UTF-8.
std::vector<std::string> ToStrings(const QStringList& list) {
  std::vector<std::string> strings;
  strings.reserve(static_cast<std::size_t>(list.size()));
  for (const QString& s : list) strings.push_back(s.toStdString());
  return strings;
}

// The output folder the dialog starts with, and its remembering on Start.
void StartFolder(ShellServices& services, CBatchSetupDialog& dialog) {
  dialog.SetOutputFolder(QString::fromStdString(services.GetSettings().GetLastConvDir()));
}

void RememberFolder(ShellServices& services, const CBatchSetupDialog& dialog) {
  services.GetSettings().SetLastConvDir(dialog.OutputFolder().toStdString());
}

BatchOptions Options(ShellServices& services, bool& batchRunning) {
  BatchOptions options;
  options.jobs = BatchJobCount();
  // The conversion gets a pointer to the caller's flag, so the flag has to outlive the batch.
  options.runningFlag = &batchRunning;
  options.ownerName = services.GetOwnerName();
  return options;
}

// After the loop: the commands come back, and a close of the main window
// asked for while it ran is carried out.
void AfterBatch(WidgetBatchUi& ui, QWidget* owner) {
  ui.BatchEnded();
  if (ui.CloseRequested() && owner != nullptr) {
    // Queued, so the window closes from the event loop once this command has returned; a direct
    // call would close it while the dialog and the batch's interface are still on the stack.
    QMetaObject::invokeMethod(owner, &QWidget::close, Qt::QueuedConnection);
  }
}

}  // namespace

int BatchJobCount() {
  if (JobCountForTesting() > 0) return JobCountForTesting();
  // 16 processors give 4 jobs, 2 give 2, and a count of 0 still gives 1.
  return std::clamp(platform::UsableProcessors(), 1, kMaxBatchJobs);
}

void SetBatchJobCountForTesting(int jobs) { JobCountForTesting() = jobs; }

void RunBatchToKrnCommand(ShellServices& services, bool& batchRunning) {
  PasswordManager& manager = services.GetPasswordManager();
  QWidget* owner = DefaultDialogParent();
  CBatchToKrnDialog dialog(manager.IsLoggedIn(), owner);
  if (rememberPassword) dialog.SetPassword(QString::fromStdString(rememberedPassword));
  StartFolder(services, dialog);
  // Cancelling leaves the remembered folder as it was and starts nothing.
  if (ExecModalDialog(dialog) != QDialog::Accepted) return;
  RememberFolder(services, dialog);

  std::string password = dialog.Password().toStdString();
  // The password now lives in the local string, so the dialog's field is emptied before the long
  // conversion. The dialog itself stays, as its files and choices are still read below.
  dialog.SetPassword(QString());
  WidgetBatchUi ui(services, owner);
  if (dialog.SealedTargets()) {
    ConvertToSealed(ui, &manager, ToStrings(dialog.Files()), dialog.OutputFolder().toStdString(),
                    password, dialog.AddToManager(), Options(services, batchRunning));
  } else {
    ConvertToKrn(ui, &manager, ToStrings(dialog.Files()), dialog.OutputFolder().toStdString(),
                 password, dialog.AddToManager(), Options(services, batchRunning));
  }
  // Both conversions take the password from this string, so it is wiped only after they return.
  protect::SecureWipe(password);
  AfterBatch(ui, owner);
}

// Same course as the other command, but the password here is a second chance, passed on along with
// the choices to use the manager and to prompt.
void RunBatchFromKrnCommand(ShellServices& services, bool& batchRunning) {
  PasswordManager& manager = services.GetPasswordManager();
  QWidget* owner = DefaultDialogParent();
  CBatchFromKrnDialog dialog(manager.IsLoggedIn(), owner);
  if (rememberPassword) dialog.SetSecondChancePassword(QString::fromStdString(rememberedPassword));
  StartFolder(services, dialog);
  if (ExecModalDialog(dialog) != QDialog::Accepted) return;
  RememberFolder(services, dialog);

  std::string secondChance = dialog.SecondChancePassword().toStdString();
  // Emptied for the same reason as above, while the local copy serves the conversion until the
  // wipe.
  dialog.SetSecondChancePassword(QString());
  WidgetBatchUi ui(services, owner);
  ConvertFromKrn(ui, &manager, ToStrings(dialog.Files()), dialog.OutputFolder().toStdString(),
                 secondChance, dialog.UseManager(), dialog.PromptForPasswords(),
                 dialog.OutputType(), Options(services, batchRunning));
  protect::SecureWipe(secondChance);
  AfterBatch(ui, owner);
}
