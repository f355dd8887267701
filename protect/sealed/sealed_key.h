// The keys of sealed files: the key derived once from a password with a salt
// and a cost (one per batch run, the one the viewer's session cache and the
// store hold), and the key of each file, derived from it with the file's id.
// Both live in memory that is locked and wiped when freed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "protect/sealed/sealed_format.h"

namespace sealed {

// False when libsodium cannot start; nothing here works then.
[[nodiscard]] bool SodiumReady();

// Bytes kept out of swap and core dumps, wiped when freed (sodium_malloc).
class SecretBytes {
 public:
  SecretBytes() = default;
  explicit SecretBytes(std::size_t size);
  SecretBytes(const SecretBytes&) = delete;
  SecretBytes& operator=(const SecretBytes&) = delete;
  SecretBytes(SecretBytes&& other) noexcept;
  SecretBytes& operator=(SecretBytes&& other) noexcept;
  ~SecretBytes();

  // False when the memory could not be had.
  explicit operator bool() const { return data_ != nullptr; }
  [[nodiscard]] std::uint8_t* data() const { return data_; }
  [[nodiscard]] std::size_t size() const { return size_; }

 private:
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

using Salt = std::array<std::uint8_t, kSaltBytes>;

class MasterKey {
 public:
  MasterKey() = default;
  MasterKey(MasterKey&&) noexcept = default;
  MasterKey& operator=(MasterKey&&) noexcept = default;

  // Argon2id of the password (its bytes as they stand) with `salt` and
  // `cost`: CostTooHigh past kMaxCost, NoMemory when the derivation's memory
  // cannot be had.
  [[nodiscard]] static Status Derive(std::string_view password, const Salt& salt, Cost cost,
                                     MasterKey& out);
  // The same with a new random salt: the key of a new file or batch run.
  [[nodiscard]] static Status DeriveNew(std::string_view password, Cost cost, MasterKey& out);
  // A key kept earlier (the store): kKeyBytes bytes.
  [[nodiscard]] static Status FromBytes(const Salt& salt, Cost cost, const std::uint8_t* key,
                                        MasterKey& out);
  [[nodiscard]] Status CopyTo(MasterKey& out) const;

  [[nodiscard]] bool IsSet() const { return static_cast<bool>(key_); }
  [[nodiscard]] const Salt& salt() const { return salt_; }
  [[nodiscard]] Cost cost() const { return cost_; }
  // kKeyBytes bytes.
  [[nodiscard]] const std::uint8_t* bytes() const { return key_.data(); }
  // True when the header names this key's salt and cost (the password may
  // still differ: CheckKey tells).
  [[nodiscard]] bool Fits(const Header& header) const {
    return IsSet() && header.salt == salt_ && header.cost == cost_;
  }
  // The key of the file with `keyId` (crypto_kdf with kKdfContext).
  [[nodiscard]] Status FileKey(std::uint64_t keyId, SecretBytes& out) const;

 private:
  Salt salt_{};
  Cost cost_{};
  SecretBytes key_;
};

}  // namespace sealed
