/*
 * Derives and holds the keys of sealed files with libsodium: a password and a salt give a
 * MasterKey, and a MasterKey and a key id give the key of one file. Key bytes sit in SecretBytes,
 * a move-only owner of one allocation, whose sized constructor starts the library first. Functions
 * that yield a key assign it only once it is complete, so a failure leaves the caller's object
 * unchanged.
 */
#include "protect/sealed/sealed_key.h"

#include <sodium.h>

#include <algorithm>
#include <utility>

namespace sealed {

// The static runs sodium_init once, even with several threads calling. It returns 1 when the
// library was already started, hence >= 0.
bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Does not throw: on failure the object stays empty with size 0, and the caller has to test it.
SecretBytes::SecretBytes(std::size_t size) {
  if (!SodiumReady()) return;
  data_ = static_cast<std::uint8_t*>(sodium_malloc(size));
  if (data_ != nullptr) size_ = size;
}

SecretBytes::SecretBytes(SecretBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept {
  // Without this test a move onto itself would free the block and then keep the pointer to it.
  if (this != &other) {
    if (data_ != nullptr) sodium_free(data_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

SecretBytes::~SecretBytes() {
  if (data_ != nullptr) sodium_free(data_);
}

Status MasterKey::Derive(std::string_view password, const Salt& salt, Cost cost, MasterKey& out) {
  // Both cost checks come before any allocation, as the cost may come straight from a file's
  // header.
  if (cost.ops > kMaxCost.ops || cost.memoryKiB > kMaxCost.memoryKiB) return Status::CostTooHigh;
  if (!CostAccepted(cost)) return Status::Damaged;
  SecretBytes key(kKeyBytes);
  if (!key) return Status::NoMemory;
  if (crypto_pwhash(key.data(), kKeyBytes, password.data(), password.size(), salt.data(), cost.ops,
                    std::size_t{cost.memoryKiB} * 1024, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return Status::NoMemory;
  }
  out.salt_ = salt;
  out.cost_ = cost;
  out.key_ = std::move(key);
  return Status::Ok;
}

Status MasterKey::DeriveNew(std::string_view password, Cost cost, MasterKey& out) {
  // The salt is drawn before Derive would start the library, so it is started here.
  if (!SodiumReady()) return Status::NoMemory;
  Salt salt;
  randombytes_buf(salt.data(), salt.size());
  return Derive(password, salt, cost, out);
}

Status MasterKey::FromBytes(const Salt& salt, Cost cost, const std::uint8_t* key, MasterKey& out) {
  SecretBytes copy(kKeyBytes);
  if (!copy) return Status::NoMemory;
  std::copy_n(key, kKeyBytes, copy.data());
  out.salt_ = salt;
  out.cost_ = cost;
  out.key_ = std::move(copy);
  return Status::Ok;
}

Status MasterKey::CopyTo(MasterKey& out) const {
  if (!IsSet()) return Status::WrongPassword;
  return FromBytes(salt_, cost_, key_.data(), out);
}

// The same id gives the same key again, which is how a reader rebuilds it from the header's keyId.
Status MasterKey::FileKey(std::uint64_t keyId, SecretBytes& out) const {
  if (!IsSet()) return Status::WrongPassword;
  SecretBytes key(kKeyBytes);
  if (!key) return Status::NoMemory;
  crypto_kdf_derive_from_key(key.data(), kKeyBytes, keyId, kKdfContext, key_.data());
  out = std::move(key);
  return Status::Ok;
}

}  // namespace sealed
