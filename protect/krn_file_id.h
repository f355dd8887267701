// The 128-byte id in the clear prefix of a KRN file, by which the password
// manager recognises a file without knowing its password.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

class KrnFileId {
 public:
  static constexpr std::size_t kSize = 128;
  static constexpr std::size_t kRandomBytes = 16;

  // A fresh id for a file about to be written: a digest of 16 bytes from the
  // system's cryptographic random source, the path and the owner name. False
  // (and the id all zero) only when the random source cannot be read.
  [[nodiscard]] bool Generate(std::string_view path, std::string_view owner);

  // The digest step of Generate with the random bytes given; each is reduced
  // to 0..254 as the id format has always done.
  void GenerateFrom(const std::array<std::uint8_t, kRandomBytes>& random, std::string_view path,
                    std::string_view owner);

  void CopyFrom(const KrnFileId& other) { *this = other; }
  [[nodiscard]] bool Equals(const KrnFileId& other) const { return bytes == other.bytes; }
  friend bool operator==(const KrnFileId&, const KrnFileId&) = default;

  std::array<std::uint8_t, kSize> bytes{};
};
