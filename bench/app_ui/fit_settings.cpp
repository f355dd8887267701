// Writes the viewer's settings file of the application data folder (as
// KORRIN_HOME names it) with Fit to Window on, so that a benchmark times the
// viewer showing a large picture fitted, as its peers show it.
#include <cstdio>

#include "app/core/settings/settings_store.h"
#include "app/core/settings/viewer_settings.h"

int main() {
  CSettingsStore settings;
  (void)settings.Load();
  SetFitToWindow(settings, true);
  if (!settings.Save()) {
    std::fprintf(stderr, "the settings file %s could not be written\n",
                 settings.SettingsFilePath().c_str());
    return 1;
  }
  return 0;
}
