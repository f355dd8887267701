/*
 * Copies text into a new block with one extra byte for the NUL.
 */
#include "imagelib/core/global_string.h"

#include <cstring>

platform::BlockHandle MakeGlobalString(std::string_view text) {
  platform::BlockHandle block = platform::BlockAlloc(text.size() + 1);
  if (block == nullptr) return nullptr;
  auto* bytes = static_cast<char*>(platform::BlockLock(block));
  // An empty view may hold a null pointer, which memcpy must not get.
  if (!text.empty()) std::memcpy(bytes, text.data(), text.size());
  bytes[text.size()] = '\0';
  platform::BlockUnlock(block);
  return block;
}
