#include "imagelib/codecs/jpeg/jpeg_debug_log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool JpegDebugLogEnabled() {
  static const bool enabled = [] {
    const char* value = std::getenv("KORRIN_DEBUG");
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
  }();
  return enabled;
}

void JpegDebugLog(const char* text) {
  if (!JpegDebugLogEnabled() || text == nullptr) return;
  // One call per line, so lines from two threads do not interleave.
  std::fprintf(stderr, "korrin: jpeg: %s\n", text);
}
