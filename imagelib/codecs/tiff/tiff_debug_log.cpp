/*
 * Formats libtiff's messages into a fixed buffer and prints them to standard error when an
 * environment variable asks for it.
 */
#include "imagelib/codecs/tiff/tiff_debug_log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool TiffDebugLogEnabled() {
  // Initialised once, even when several threads arrive together.
  static const bool enabled = [] {
    const char* value = std::getenv("KORRIN_DEBUG");
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
  }();
  return enabled;
}

void TiffDebugLog(const char* module, const char* format, va_list arguments) {
  if (!TiffDebugLogEnabled() || format == nullptr) return;
  char text[1024];
  // Longer messages are cut to 1023 characters and stay terminated.
  std::vsnprintf(text, sizeof(text), format, arguments);
  // One call per line, so lines from two threads do not interleave.
  std::fprintf(stderr, "korrin: tiff: %s%s%s\n", module != nullptr ? module : "",
               module != nullptr ? ": " : "", text);
}
