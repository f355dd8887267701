/*
 * Zeroes all sixteen bytes first because the digest overwrites only the first seven.
 */
#include "protect/password_key.h"

#include "protect/sapphire_digest.h"

void PasswordKey::SetFromText(std::string_view text) {
  keyBytes.fill(0);
  SapphireDigest digest;
  digest.Update(text);
  digest.Final(keyBytes.data(), kDerivedKeyBytes);
  keyLength = kDerivedKeyBytes;
}
