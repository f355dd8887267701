/*
 * Reads and writes the fit-to-window choice under one shared key, with false as the default.
 */
#include "app/core/viewer_settings.h"

#include "app/core/settings_store.h"

bool GetFitToWindow(const CSettingsStore& settings) {
  return settings.GetBool(setting_names::kViewFitToWindow, false);
}

void SetFitToWindow(CSettingsStore& settings, bool fit) {
  settings.SetBool(setting_names::kViewFitToWindow, fit);
}
