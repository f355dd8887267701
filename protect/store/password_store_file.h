// The per-login password store file: a magic followed by enciphered records
// that pair a KRN file id with the file's key. Its name and its key both come
// from the login string, so a login that was never created finds no store.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "protect/store/stored_password.h"

class PasswordStoreFile {
 public:
  static constexpr std::string_view kMagic = "KorrinSafe";
  static constexpr std::size_t kRecordSize = 144;
  static constexpr std::size_t kNameDigestBytes = 6;

  // Stores live in the application data folder.
  explicit PasswordStoreFile(std::string_view storePrefix);
  // Stores live in `folder` (no trailing "/").
  PasswordStoreFile(std::string_view storePrefix, std::string folder);

  // "<folder>/<12 lower-case hex digits>.ksf"; empty when there is no folder.
  [[nodiscard]] std::string StoreFileName(std::string_view login) const;

  // The file exists and starts with the magic.
  [[nodiscard]] bool StoreExists(std::string_view login) const;

  // Appends every record of the store to `records`, in file order. A partial
  // record at the end is ignored. False when the file cannot be opened, lacks
  // the magic, or a read fails before its end; records read until then stay.
  [[nodiscard]] bool ReadStore(std::string_view login, std::vector<StoredPassword>& records) const;

  // Enciphers the record (all 16 key bytes and the file id) and appends it,
  // the whole record or nothing, so that a failure (a full disk) never leaves
  // a fragment that would shift every later record. The store must exist:
  // appending never makes a store without its magic. `error` says why it
  // failed.
  [[nodiscard]] bool AppendRecord(std::string_view login, const StoredPassword& record,
                                  std::error_code& error) const;
  [[nodiscard]] bool AppendRecord(std::string_view login, const StoredPassword& record) const;

  // Makes an empty store (the magic alone), replacing any old one. The file is
  // readable by its owner only.
  [[nodiscard]] bool CreateStore(std::string_view login) const;

 private:
  using RecordBytes = std::array<std::uint8_t, kRecordSize>;

  [[nodiscard]] PasswordKey StoreKey(std::string_view login) const;

  std::string prefix_;
  std::string folder_;
};

// Makes every store read fail once `bytes` bytes of the file (its magic
// included) have been read, as a failing disk would, until cleared.
void SetStoreReadFaultForTesting(std::size_t bytes);
void ClearStoreReadFaultForTesting();
