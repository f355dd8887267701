// The logged-in password manager: the store of the user who logged in, the
// look-up of a KRN file's key by the file's id and the recording of new keys.
// Its questions go through Prompts; the dialogs belong to the shell. Also the
// remembered password that every file-password prompt shares.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "protect/krn_file_id.h"
#include "protect/password_key.h"
#include "protect/sealed/sealed_key_ring.h"
#include "protect/store/password_store_file.h"
#include "protect/store/sealed_key_store.h"
#include "protect/store/stored_password.h"

class Prompts;

// What became of a key handed to the password manager.
enum class AddPasswordResult {
  // Held and written to the store.
  Added,
  // A record with that file id is held already; nothing was added.
  AlreadyKnown,
  // No one is logged in; nothing was added.
  NotLoggedIn,
  // Held for this login only: the store file could not be written (a full
  // disk, a store made read-only), so the key is gone at the next login.
  NotStored,
};

class PasswordManager {
 public:
  // Stores in the application data folder, keyed with the prefix of the
  // settings (read at each login, once the settings are loaded).
  PasswordManager() = default;
  // Stores in `folder` keyed with `storePrefix`.
  PasswordManager(std::string storePrefix, std::string folder);
  PasswordManager(const PasswordManager&) = delete;
  PasswordManager& operator=(const PasswordManager&) = delete;
  ~PasswordManager();

  [[nodiscard]] bool IsLoggedIn() const { return loggedIn_; }
  // The password followed directly by the user name: it names and keys the store.
  [[nodiscard]] std::string LoginString() const { return password_ + userName_; }

  // Asks for the user name and password, then opens that login's store or,
  // when it has none, offers to create one. True when logged in.
  bool Login(Prompts& prompts);
  // The same with texts the caller already has (the command-line tool reads
  // them itself); an empty user name or password fails with its message.
  bool LoginAs(const std::string& userName, const std::string& password, Prompts& prompts);
  // Forgets the records; the texts of the last login stay.
  void Logout();

  // The key recorded for the KRN file at `krnPath` (its full path). False when
  // not logged in, when the file's id cannot be read, or when no record has it.
  [[nodiscard]] bool LookupPassword(const std::string& krnPath, PasswordKey& key) const;
  // Records the key of a file. For NotStored, `storeError` (when given) says
  // why the store could not be written.
  AddPasswordResult AddPassword(const std::string& path, const PasswordKey& key,
                                const KrnFileId& fileId, std::string* storeError = nullptr);

  // The keys of sealed files recorded for this user (read at login from the
  // store of sealed-file keys beside the KRN store); empty when not logged in.
  [[nodiscard]] const sealed::KeyRing& SealedKeys() const { return sealedKeys_; }
  // Records the key of a sealed batch run or file (never a password). For
  // NotStored, `storeError` (when given) says why the store could not be
  // written; the key is then held for this login only.
  AddPasswordResult AddSealedKey(const sealed::MasterKey& key, std::string* storeError = nullptr);
  // The keys of sealed files derived from passwords typed in this session,
  // logged in or not, so that the files of one run open with one password;
  // in locked memory, wiped at logout and when the manager goes.
  [[nodiscard]] sealed::KeyRing& SessionSealedKeys() { return sessionKeys_; }
  // Why the store of sealed-file keys could not be opened at the last login
  // (told to the user then); empty when it was.
  [[nodiscard]] const std::string& SealedStoreProblem() const { return sealedStoreProblem_; }

  [[nodiscard]] const std::vector<StoredPassword>& Records() const { return records_; }
  [[nodiscard]] const std::string& UserName() const { return userName_; }
  // The store file of the current login texts; empty when there is no folder.
  [[nodiscard]] std::string StoreFileName() const;

 private:
  [[nodiscard]] PasswordStoreFile Store() const;
  void WipeTexts();
  // Opens (or makes) the store of sealed-file keys of the login just made.
  void OpenSealedStore(Prompts& prompts);

  bool loggedIn_ = false;
  std::vector<StoredPassword> records_;
  SealedKeyStore sealedStore_;
  sealed::KeyRing sealedKeys_;
  sealed::KeyRing sessionKeys_;
  std::string sealedStoreProblem_;
  std::string userName_;
  std::string password_;
  std::optional<std::string> storePrefix_;
  std::optional<std::string> folder_;
};

// Shared by every file-password prompt of the process: the last password
// typed while "Remember this password" was ticked, and that choice. Neither
// is kept between runs.
extern std::string rememberedPassword;
extern bool rememberPassword;
