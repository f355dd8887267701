/*
 * Holds one process-wide function pointer that supplies the window colour, and falls back to a
 * constant while none is installed.
 */
#include "app/core/settings/window_colour.h"

#include <atomic>

namespace {
std::atomic<WindowColourSource> g_windowColourSource{nullptr};
}

void SetWindowColourSource(WindowColourSource source) { g_windowColourSource.store(source); }

COLORREF SystemWindowColour() {
  // One load serves both the test and the call, so a source replaced in between cannot turn the
  // call into one through null.
  WindowColourSource source = g_windowColourSource.load();
  return source != nullptr ? source() : kDefaultWindowColour;
}
