// --remove-originals: a clear source is removed only once the KRN file made
// from it has been read back and gives the same pixels as the source, and
// only when the KRN file keeps all the source held.
#pragma once

#include <string>

#include "protect/password_key.h"

namespace cli {

// Removes `source` after the check against `target`, the KRN file written
// from it under `key`. A photo with EXIF data stays unless `evenWithExif`.
// Empty when it was removed; otherwise why it stays.
[[nodiscard]] std::string RemoveOriginalAfterCheck(const std::string& source,
                                                   const std::string& target,
                                                   const PasswordKey& key, bool evenWithExif);

}  // namespace cli
