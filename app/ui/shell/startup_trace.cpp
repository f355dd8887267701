/*
 * Writes start-up marks to standard error when KORRIN_STARTUP_TRACE is set, even to an empty
 * value, and flushes each at once so that its arrival can be timed.
 */
#include "app/ui/shell/startup_trace.h"

#include <cstdio>
#include <cstdlib>

void NoteFirstPaint() {
  static bool done = false;
  if (done) return;
  done = true;
  if (std::getenv("KORRIN_STARTUP_TRACE") == nullptr) return;
  std::fputs("korrin: first paint\n", stderr);
  std::fflush(stderr);
}

void NoteFirstImagePaint() {
  static bool done = false;
  if (done) return;
  // Set before the environment is read, so later paints return at once.
  done = true;
  if (std::getenv("KORRIN_STARTUP_TRACE") == nullptr) return;
  std::fputs("korrin: first image paint\n", stderr);
  std::fflush(stderr);
}

void NoteTraceStep(const char* step) {
  if (std::getenv("KORRIN_STARTUP_TRACE") == nullptr) return;
  std::fprintf(stderr, "korrin: %s\n", step);
  std::fflush(stderr);
}
