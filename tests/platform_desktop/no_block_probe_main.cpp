// Looks for a version block in itself; it has none, so this exits with 0.
#include "platform/desktop/version_block_reader.h"

int main() { return platform::ReadVersionBlock("/proc/self/exe").has_value() ? 1 : 0; }
