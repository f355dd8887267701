// The Blowfish key of a KRN file or a password store, as derived from a text.
// A plain value: its 16 bytes are written to the password store as they stand.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

class PasswordKey {
 public:
  static constexpr int kMaxKeyBytes = 16;
  // Length of a key derived from a text.
  static constexpr int kDerivedKeyBytes = 7;

  // Zeroes the key bytes and fills the first 7 with the digest of `text`
  // (its bytes as they stand, UTF-8 on Linux, no terminator).
  void SetFromText(std::string_view text);
  void CopyFrom(const PasswordKey& other) { *this = other; }

  // True when the length can be scheduled (1 to 16 bytes).
  [[nodiscard]] bool IsUsable() const { return keyLength >= 1 && keyLength <= kMaxKeyBytes; }

  friend bool operator==(const PasswordKey&, const PasswordKey&) = default;

  std::array<std::uint8_t, kMaxKeyBytes> keyBytes{};
  std::int32_t keyLength = kMaxKeyBytes;
};
