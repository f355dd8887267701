// Text handed back by the library: a movable block holding the text and its NUL.
#pragma once

#include <string_view>

#include "platform/memory_block.h"

// A new block of length + 1 bytes holding `text`; null when memory runs out.
[[nodiscard]] platform::BlockHandle MakeGlobalString(std::string_view text);
