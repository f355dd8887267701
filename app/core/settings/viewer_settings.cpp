#include "app/core/settings/viewer_settings.h"

#include "app/core/settings/settings_store.h"

bool GetFitToWindow(const CSettingsStore& settings) {
  return settings.GetBool(setting_names::kViewFitToWindow, false);
}

void SetFitToWindow(CSettingsStore& settings, bool fit) {
  settings.SetBool(setting_names::kViewFitToWindow, fit);
}
