// The password manager's store of sealed-file keys: the keys derived from
// the passwords of sealed files (never the passwords), one per batch run or
// file, so that files the manager knows open without their password. It sits
// beside the KRN store, in a file of its own:
//
//   header (64 bytes): "KorrinSealedKeys", version 1, 3 zero bytes, the
//     Argon2id cost (passes, KiB) and salt of the store key, a BLAKE2b-128
//     key check keyed with the store key over bytes 0..43, 4 zero bytes;
//   records (96 bytes each): a random 24-byte nonce, then XChaCha20-Poly1305
//     of the key's salt (16), passes (4), KiB (4) and key (32), with the
//     header as associated data.
//
// The store key is derived from the login password by Argon2id with the
// store's own salt; the file's name comes from the user name alone, so it
// tells nothing about the password. Records are appended whole or not at all
// under a lock, and the file is readable by its owner only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "protect/sealed/sealed_format.h"
#include "protect/sealed/sealed_key.h"
#include "protect/sealed/sealed_key_ring.h"

class SealedKeyStore {
 public:
  static constexpr std::string_view kMagic = "KorrinSealedKeys";
  static constexpr std::size_t kHeaderBytes = 64;
  static constexpr std::size_t kRecordBytes = 96;

  enum class Result {
    Ok,
    NoStore,        // no store for this user yet
    WrongPassword,  // the login password does not open it
    Damaged,        // not a store, or a record that does not authenticate
    CostTooHigh,    // a header that asks for more than the caller allows
    ReadFailed,
    WriteFailed,
    NoMemory,
  };
  [[nodiscard]] static const char* ResultText(Result result);

  // The store of `user` in `folder` (no trailing "/"):
  // "<folder>/sealed-<16 hex digits of BLAKE2b of the user name>.kss".
  [[nodiscard]] static std::string PathFor(const std::string& folder, std::string_view user);

  // Makes an empty store, replacing any old one, under a key derived from
  // `password` with a new salt.
  [[nodiscard]] static Result Create(const std::string& path, std::string_view password,
                                     sealed::Cost cost, SealedKeyStore& out,
                                     std::error_code& error);
  // Opens a store: its header read and its key derived and checked. A header
  // that asks for more than `maxCost` is refused before anything is derived.
  [[nodiscard]] static Result Open(const std::string& path, std::string_view password,
                                   SealedKeyStore& out, sealed::Cost maxCost = sealed::kMaxCost);

  [[nodiscard]] bool IsOpen() const { return static_cast<bool>(key_); }
  [[nodiscard]] const std::string& path() const { return path_; }

  // Puts every key of the store into `ring`. Damaged when a record does not
  // authenticate (`damaged` counts them; the others are read); a partial
  // record at the end, left by a writer that died, is passed over.
  [[nodiscard]] Result ReadKeys(sealed::KeyRing& ring, std::size_t& damaged) const;
  // Appends the key, the whole record or nothing.
  [[nodiscard]] Result Add(const sealed::MasterKey& key, std::error_code& error) const;

 private:
  std::string path_;
  std::array<std::uint8_t, kHeaderBytes> header_{};
  sealed::SecretBytes key_;
};
