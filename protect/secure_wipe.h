// Overwrites key material with zeros in a way the optimiser may not remove,
// even when the memory is about to be released.
#pragma once

#include <cstddef>
#include <string>

namespace protect {

void SecureWipe(void* data, std::size_t size) noexcept;

// Overwrites the text, then empties it.
void SecureWipe(std::string& text) noexcept;

}  // namespace protect
