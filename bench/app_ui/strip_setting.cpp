// Turns the viewer's thumbnail strip on or off in the settings of
// $KORRIN_HOME, as View > Thumbnail Strip would, for strip_first_paint.py.
//   bench_strip_setting on|off
#include <cstdio>
#include <cstring>

#include "app/core/settings/settings_store.h"
#include "app/core/settings/viewer_settings.h"

int main(int argc, char** argv) {
  if (argc != 2 || (std::strcmp(argv[1], "on") != 0 && std::strcmp(argv[1], "off") != 0)) {
    std::fputs("usage: bench_strip_setting on|off\n", stderr);
    return 2;
  }
  (void)theSettings.Load();
  SetShowThumbnailStrip(theSettings, std::strcmp(argv[1], "on") == 0);
  return theSettings.Save() ? 0 : 1;
}
