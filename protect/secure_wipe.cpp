/*
 * Clears memory through explicit_bzero, skipping null or empty ranges; a string is wiped while its
 * size is still known.
 */
#include "protect/secure_wipe.h"

#include <string.h>

namespace protect {

void SecureWipe(void* data, std::size_t size) noexcept {
  if (data != nullptr && size > 0) ::explicit_bzero(data, size);
}

void SecureWipe(std::string& text) noexcept {
  SecureWipe(text.data(), text.size());
  text.clear();
}

}  // namespace protect
