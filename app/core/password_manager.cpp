/*
 * Keeps the passwords and sealed-file keys a user has collected, in memory during a login and in
 * two stores on disk. LoginAs sets the user name and password, reads or creates the password
 * store, and then has OpenSealedStore do the same for the sealed one. Lookups and additions work
 * only while loggedIn_ is set. Additions go into memory first and then to disk, so a failed write
 * still leaves the entry usable until Logout.
 */
#include "app/core/password_manager.h"

#include <sys/stat.h>

#include <utility>

#include "app/core/prompts.h"
#include "app/core/settings/settings_store.h"
#include "app/core/translated_text.h"
#include "imagelib/core/image_error.h"
#include "platform/translatable_text.h"
#include "protect/krn_reader.h"
#include "protect/secure_wipe.h"

std::string rememberedPassword;
bool rememberPassword = false;

namespace {

constexpr const char* kContext = "PasswordManager";
constexpr const char* kAccessDenied =
    KORRIN_TEXT("PasswordManager", "Invalid user name and password combination.\nAccess denied");
constexpr const char* kOfferNewStore =
    KORRIN_TEXT("PasswordManager",
                "No password file was found for that user / password.\n"
                "Would you like to create a new blank password manager?");
constexpr const char* kOverwriteStore =
    KORRIN_TEXT("PasswordManager", "The file %1 already exists. Do you want to overwrite?");
constexpr const char* kCreationFailed =
    KORRIN_TEXT("PasswordManager", "Password manager creation failed");
constexpr const char* kNeedUserName = KORRIN_TEXT("PasswordManager", "You must enter a user name");
constexpr const char* kNeedPassword = KORRIN_TEXT("PasswordManager", "You must enter a password");

bool FileExists(const std::string& path) {
  struct stat info {};
  // stat follows links and the type is not looked at, so anything reachable under the name counts,
  // while a dangling link does not.
  return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

// What stands at the store's name when it is no file at all (a FIFO, a
// device or a link to one, a folder): the message to say so; empty for a
// file or nothing.
std::string NotAStore(const std::string& path) {
  struct stat info {};
  // A link to a regular file passes as a file, because stat describes its target. A dangling link
  // makes stat fail and counts as nothing there.
  if (path.empty() || ::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
  // Whole sentences, so that each can be translated as one.
  struct stat own {};
  // lstat describes the name itself, which tells a FIFO at the store's name from a link to one;
  // the message then says which of them to move.
  const bool link = ::lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
  // The general wording stays in place for a kind that none of the tests below recognise.
  const char* what =
      link ? KORRIN_TEXT("PasswordManager",
                         "%1 is a link to something that is not a regular file, not a password "
                         "file.\nMove it away to use or create this user's password manager.")
           : KORRIN_TEXT("PasswordManager",
                         "%1 is not a regular file, not a password file.\nMove it away to use or "
                         "create this user's password manager.");
  if (S_ISFIFO(info.st_mode)) {
    what = link ? KORRIN_TEXT("PasswordManager",
                              "%1 is a link to a FIFO (named pipe), not a password file.\nMove it "
                              "away to use or create this user's password manager.")
                : KORRIN_TEXT("PasswordManager",
                              "%1 is a FIFO (named pipe), not a password file.\nMove it away to "
                              "use or create this user's password manager.");
  } else if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
    what = link ? KORRIN_TEXT("PasswordManager",
                              "%1 is a link to a device, not a password file.\nMove it away to use "
                              "or create this user's password manager.")
                : KORRIN_TEXT("PasswordManager",
                              "%1 is a device, not a password file.\nMove it away to use or create "
                              "this user's password manager.");
  } else if (S_ISDIR(info.st_mode)) {
    what = link ? KORRIN_TEXT("PasswordManager",
                              "%1 is a link to a folder, not a password file.\nMove it away to use "
                              "or create this user's password manager.")
                : KORRIN_TEXT("PasswordManager",
                              "%1 is a folder, not a password file.\nMove it away to use or create "
                              "this user's password manager.");
  } else if (S_ISSOCK(info.st_mode)) {
    what = link ? KORRIN_TEXT("PasswordManager",
                              "%1 is a link to a socket, not a password file.\nMove it away to use "
                              "or create this user's password manager.")
                : KORRIN_TEXT("PasswordManager",
                              "%1 is a socket, not a password file.\nMove it away to use or create "
                              "this user's password manager.");
  }
  return Translated(kContext, what, path);
}

}  // namespace

PasswordManager::PasswordManager(std::string storePrefix, std::string folder)
    : storePrefix_(std::move(storePrefix)), folder_(std::move(folder)) {}

PasswordManager::~PasswordManager() {
  WipeTexts();
  for (StoredPassword& record : records_) protect::SecureWipe(&record.key, sizeof record.key);
}

void PasswordManager::WipeTexts() {
  // Wiped before clear, which only sets the length and leaves the characters in the buffer.
  if (!password_.empty()) protect::SecureWipe(password_.data(), password_.size());
  password_.clear();
  userName_.clear();
}

PasswordStoreFile PasswordManager::Store() const {
  // A prefix given to the constructor wins. Otherwise the setting is asked again at each call, so
  // a change to it takes effect with the next use of the store, even within a login.
  std::string prefix = storePrefix_ ? *storePrefix_ : theSettings.GetStorePrefix();
  return folder_ ? PasswordStoreFile(prefix, *folder_) : PasswordStoreFile(prefix);
}

std::string PasswordManager::StoreFileName() const { return Store().StoreFileName(LoginString()); }

bool PasswordManager::Login(Prompts& prompts) {
  loggedIn_ = false;
  std::string userName;
  std::string password;
  if (!prompts.AskLogin(userName, password)) return false;
  bool result = LoginAs(userName, password, prompts);
  // Wipes the copy the dialog filled in, whether or not the login succeeded; LoginAs keeps its own
  // in password_ for later calls.
  if (!password.empty()) protect::SecureWipe(password.data(), password.size());
  return result;
}

bool PasswordManager::LoginAs(const std::string& userName, const std::string& password,
                              Prompts& prompts) {
  loggedIn_ = false;
  // The login dialog refuses empty texts before it closes; callers without
  // the dialog get the same answer.
  if (userName.empty()) {
    prompts.ShowMessage(Translated(kContext, kNeedUserName), MessageButtons::Ok, MessageIcon::None);
    return false;
  }
  if (password.empty()) {
    prompts.ShowMessage(Translated(kContext, kNeedPassword), MessageButtons::Ok, MessageIcon::None);
    return false;
  }
  // Has to come before the assignment: a longer password could make the string move to a new
  // buffer and free the old one with the earlier password still in it.
  WipeTexts();
  password_ = password;
  userName_ = userName;
  // Taken after both texts are set, so that it belongs to the new user.
  const std::string login = LoginString();
  const PasswordStoreFile store = Store();

  // Records left over from an earlier failed login belong to another store.
  records_.clear();
  // Comes before the store is asked to read or create anything under this name, so a FIFO or a
  // folder there ends the login with an explanation.
  if (const std::string problem = NotAStore(store.StoreFileName(login)); !problem.empty()) {
    prompts.ShowMessage(problem, MessageButtons::Ok, MessageIcon::Stop);
    return false;
  }
  if (store.StoreExists(login)) {
    if (store.ReadStore(login, records_)) {
      loggedIn_ = true;
      OpenSealedStore(prompts);
      return true;
    }
    // A store that exists but cannot be read is not offered for replacement, so a mistyped
    // password cannot lead to overwriting it.
    prompts.ShowMessage(Translated(kContext, kAccessDenied), MessageButtons::Ok, MessageIcon::Stop);
    return false;
  }

  if (prompts.ShowMessage(Translated(kContext, kOfferNewStore), MessageButtons::YesNo,
                          MessageIcon::Question) != MessageAnswer::Yes) {
    return false;
  }
  const std::string fileName = store.StoreFileName(login);
  // StoreExists has said no, but the name may still be taken by a file; replacing that takes a
  // second yes.
  if (FileExists(fileName) &&
      prompts.ShowMessage(Translated(kContext, kOverwriteStore, fileName), MessageButtons::YesNo,
                          MessageIcon::Question) != MessageAnswer::Yes) {
    prompts.ShowMessage(Translated(kContext, kCreationFailed), MessageButtons::Ok,
                        MessageIcon::None);
    return false;
  }
  loggedIn_ = store.CreateStore(login);
  if (loggedIn_) OpenSealedStore(prompts);
  return loggedIn_;
}

// Runs once the password store is open. A failure here does not undo the login: it is kept in
// sealedStoreProblem_ and shown, and the passwords remain usable.
void PasswordManager::OpenSealedStore(Prompts& prompts) {
  sealedKeys_.Clear();
  sealedStore_ = SealedKeyStore();
  sealedStoreProblem_.clear();
  const std::string krnStore = Store().StoreFileName(LoginString());
  // The sealed store lies in the same folder as the password store: "/a/b/x" is cut at its last
  // slash to "/a/b".
  const std::string path =
      SealedKeyStore::PathFor(krnStore.substr(0, krnStore.rfind('/')), userName_);
  SealedKeyStore::Result result = SealedKeyStore::Open(path, password_, sealedStore_);
  // A first login has no sealed store yet, so one is created; sealedKeys_ then rightly stays
  // empty.
  if (result == SealedKeyStore::Result::NoStore) {
    std::error_code error;
    result = SealedKeyStore::Create(path, password_, sealed::kDefaultCost, sealedStore_, error);
    if (result == SealedKeyStore::Result::WriteFailed && error) {
      sealedStoreProblem_ =
          path + ": " + SealedKeyStore::ResultText(result) + " (" + error.message() + ")";
    }
  } else if (result == SealedKeyStore::Result::Ok) {
    std::size_t damaged = 0;
    // Damage to some records does not discard the rest. With damaged at 3 the message reads "3
    // records are damaged or altered", and the keys that were read stay in use.
    result = sealedStore_.ReadKeys(sealedKeys_, damaged);
    if (result == SealedKeyStore::Result::Damaged && damaged > 0) {
      sealedStoreProblem_ = path + ": " + std::to_string(damaged) +
                            (damaged == 1 ? " record is" : " records are") +
                            " damaged or altered; the others are read";
    }
  }
  // The check for an empty text keeps the more exact messages above from being replaced by the
  // general one.
  if (result != SealedKeyStore::Result::Ok && sealedStoreProblem_.empty()) {
    sealedStoreProblem_ = path + ": " + SealedKeyStore::ResultText(result);
    // The path is made from the user name without the password, so a second password of the same
    // user meets the store made under the first.
    if (result == SealedKeyStore::Result::WrongPassword) {
      sealedStoreProblem_ += " (it was made under another password of " + userName_ +
                             "); sealed files are not remembered in this login";
    }
  }
  if (!sealedStoreProblem_.empty()) {
    prompts.ShowMessage(sealedStoreProblem_, MessageButtons::Ok, MessageIcon::Exclamation);
  }
}

AddPasswordResult PasswordManager::AddSealedKey(const sealed::MasterKey& key,
                                                std::string* storeError) {
  if (!loggedIn_) return AddPasswordResult::NotLoggedIn;
  // This also holds for a key that an earlier call could not write: it is already in memory, so a
  // repeat answers AlreadyKnown and does not try the disk again.
  if (sealedKeys_.Holds(key)) return AddPasswordResult::AlreadyKnown;
  sealed::MasterKey copy;
  // Copying can fail; the key is then not remembered at all, and storeError is left as it was.
  if (key.CopyTo(copy) != sealed::Status::Ok) return AddPasswordResult::NotStored;
  // Added before the write, so the key serves this login even when the answer is NotStored.
  sealedKeys_.Add(std::move(copy));
  std::error_code error;
  const SealedKeyStore::Result result =
      sealedStore_.IsOpen() ? sealedStore_.Add(key, error) : SealedKeyStore::Result::NoStore;
  if (result == SealedKeyStore::Result::Ok) return AddPasswordResult::Added;
  if (storeError != nullptr) {
    *storeError = SealedKeyStore::ResultText(result);
    if (error) *storeError += " (" + error.message() + ")";
  }
  return AddPasswordResult::NotStored;
}

void PasswordManager::Logout() {
  loggedIn_ = false;
  sealedKeys_.Clear();
  sessionKeys_.Clear();
  sealedStore_ = SealedKeyStore();
  // The keys are overwritten first, since clearing the vector does not erase the memory it held.
  for (StoredPassword& record : records_) protect::SecureWipe(&record.key, sizeof record.key);
  records_.clear();
}

// Searches by the ID stored inside the file, not by its path, so a file that was moved or renamed
// is still found. When the answer is false, key is left unchanged.
bool PasswordManager::LookupPassword(const std::string& krnPath, PasswordKey& key) const {
  if (!loggedIn_) return false;
  KrnFileId id;
  {
    KrnReader reader;
    if (reader.Open(krnPath) != kErrNone) return false;
    const bool idRead = reader.ReadMagicAndId() == kErrNone;
    // The ID is copied out before the reader is closed, as the search below needs it afterwards.
    if (idRead) reader.GetFileId(id);
    (void)reader.Close();
    if (!idRead) return false;
  }
  for (const StoredPassword& record : records_) {
    if (record.fileId.Equals(id)) {
      key.CopyFrom(record.key);
      return true;
    }
  }
  return false;
}

AddPasswordResult PasswordManager::AddPassword(const std::string& path, const PasswordKey& key,
                                               const KrnFileId& fileId, std::string* storeError) {
  if (!loggedIn_) return AddPasswordResult::NotLoggedIn;
  for (const StoredPassword& record : records_) {
    // Only the ID is compared: another key for a file already known is not taken, and the record
    // keeps its first one.
    if (record.fileId.Equals(fileId)) return AddPasswordResult::AlreadyKnown;
  }
  StoredPassword record;
  record.key.CopyFrom(key);
  record.path = path;
  record.fileId.CopyFrom(fileId);
  // The vector takes its own copy, which stays usable in this login if the append below fails.
  records_.push_back(record);
  std::error_code error;
  const bool appended = Store().AppendRecord(LoginString(), record, error);
  // Wipes the local copy on both outcomes, and only after AppendRecord has used it.
  protect::SecureWipe(&record.key, sizeof record.key);
  if (appended) return AddPasswordResult::Added;
  if (storeError != nullptr) *storeError = error.message();
  return AddPasswordResult::NotStored;
}
