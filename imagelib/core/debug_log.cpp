#include "imagelib/core/debug_log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool DebugLogEnabled() {
  static const bool enabled = [] {
    const char* value = std::getenv("KORRIN_DEBUG");
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
  }();
  return enabled;
}

void DebugLog(const char* source, const char* text) {
  if (!DebugLogEnabled() || text == nullptr) return;
  // One call per line, so lines from two threads do not interleave.
  std::fprintf(stderr, "korrin: %s: %s\n", source, text);
}
