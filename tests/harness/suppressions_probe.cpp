// Loads a fontconfig configuration and drops it, as a process that exits with
// fontconfig's memory still held does; with --leak it also leaks a block of
// its own, which LeakSanitizer must still report.
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Seen by the leak checker only through this pointer, which is then dropped.
void* volatile held = nullptr;
}  // namespace

int main(int argc, char** argv) {
  held = FcInitLoadConfigAndFonts();
  if (held == nullptr) {
    std::fputs("fontconfig loaded no configuration\n", stderr);
    return 1;
  }
  held = nullptr;
  if (argc > 1 && std::strcmp(argv[1], "--leak") == 0) {
    held = std::malloc(4321);
    held = nullptr;
  }
  return 0;
}
