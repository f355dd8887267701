// The document's Preferences command: the author name of new KRN files and
// the view's background colour.
#include "app/core/settings_store.h"
#include "app/ui/dialog_exec.h"
#include "app/ui/korrin_doc.h"
#include "app/ui/preferences_dialog.h"
#include "app/ui/widget_prompts.h"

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
