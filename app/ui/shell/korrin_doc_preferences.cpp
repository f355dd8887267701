// The document's Preferences command: the author name of new KRN files and
// the view's background colour.
#include "app/core/settings/settings_store.h"
#include "app/ui/dialogs/dialog_exec.h"
#include "app/ui/dialogs/preferences_dialog.h"
#include "app/ui/dialogs/widget_prompts.h"
#include "app/ui/shell/korrin_doc.h"

void CKorrinDoc::OnPreferences() {
  CSettingsStore& settings = services_.GetSettings();
  const COLORREF oldColour = settings.GetBkColor();
  CPreferencesDialog dialog(QString::fromStdString(settings.GetAuthor()), oldColour,
                            DefaultDialogParent());
  if (ExecModalDialog(dialog) != QDialog::Accepted) return;
  settings.SetBkColor(dialog.Colour());
  settings.SetAuthor(dialog.Author().toStdString());
  // The view repaints the whole window for a new colour, so only then.
  if (dialog.Colour() != oldColour) UpdateAllViews(HINT_BKCOLOR_CHANGED);
}
