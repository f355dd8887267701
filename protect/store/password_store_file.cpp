#include "protect/store/password_store_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <system_error>

#include "platform/desktop/app_data_folder.h"
#include "platform/desktop/atomic_file.h"
#include "protect/blowfish.h"
#include "protect/sapphire_digest.h"
#include "protect/secure_wipe.h"

namespace {

constexpr std::size_t kKeyField = 16;

// Key material on the stack is wiped on every way out of a function.
template <typename T>
class WipeOnExit {
 public:
  explicit WipeOnExit(T& object) : object_(object) {}
  WipeOnExit(const WipeOnExit&) = delete;
  WipeOnExit& operator=(const WipeOnExit&) = delete;
  ~WipeOnExit() { protect::SecureWipe(&object_, sizeof(object_)); }

 private:
  T& object_;
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool HasMagic(std::FILE* file) {
  std::array<char, PasswordStoreFile::kMagic.size()> magic{};
  return std::fread(magic.data(), 1, magic.size(), file) == magic.size() &&
         std::string_view(magic.data(), magic.size()) == PasswordStoreFile::kMagic;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

PasswordStoreFile::PasswordStoreFile(std::string_view storePrefix) : prefix_(storePrefix) {}

PasswordStoreFile::PasswordStoreFile(std::string_view storePrefix, std::string folder)
    : prefix_(storePrefix), folder_(std::move(folder)) {
  if (folder_.empty()) folder_.push_back('.');
}

std::string PasswordStoreFile::StoreFileName(std::string_view login) const {
  std::string folder = folder_.empty() ? platform::AppDataFolder() : folder_;
  if (folder.empty()) return {};
  SapphireDigest digest;
  digest.Update(login);
  auto bytes = digest.Final<kNameDigestBytes>();
  static constexpr char kHex[] = "0123456789abcdef";
  std::string digits;
  for (std::uint8_t b : bytes) {
    digits.push_back(kHex[b >> 4]);
    digits.push_back(kHex[b & 0x0F]);
  }
  return folder + "/" + digits + ".ksf";
}

PasswordKey PasswordStoreFile::StoreKey(std::string_view login) const {
  std::string text;
  text.reserve(prefix_.size() + login.size());
  text.append(prefix_);
  text.append(login);
  PasswordKey key;
  key.SetFromText(text);
  protect::SecureWipe(text.data(), text.size());
  return key;
}

bool PasswordStoreFile::StoreExists(std::string_view login) const {
  std::string name = StoreFileName(login);
  if (name.empty()) return false;
  FilePtr file(std::fopen(name.c_str(), "rbe"));
  return file != nullptr && HasMagic(file.get());
}

bool PasswordStoreFile::ReadStore(std::string_view login,
                                  std::vector<StoredPassword>& records) const {
  std::string name = StoreFileName(login);
  if (name.empty()) return false;
  FilePtr file(std::fopen(name.c_str(), "rbe"));
  if (file == nullptr || !HasMagic(file.get())) return false;

  // One schedule for all records; it wipes itself when it goes.
  BlowfishSchedule schedule;
  {
    PasswordKey storeKey = StoreKey(login);
    WipeOnExit wipeKey(storeKey);
    if (schedule.SetKey(storeKey) != kErrNone) return false;
  }
  RecordBytes buffer{};
  WipeOnExit wipeBuffer(buffer);
  for (;;) {
    std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
    if (got < buffer.size()) return std::feof(file.get()) != 0 && std::ferror(file.get()) == 0;
    if (!schedule.DecryptBuffer(buffer.data(), buffer.size())) return false;
    StoredPassword record;
    std::copy_n(buffer.begin(), kKeyField, record.key.keyBytes.begin());
    record.key.keyLength = PasswordKey::kDerivedKeyBytes;
    std::fill(record.key.keyBytes.begin() + PasswordKey::kDerivedKeyBytes,
              record.key.keyBytes.end(), 0);
    std::copy_n(buffer.begin() + kKeyField, KrnFileId::kSize, record.fileId.bytes.begin());
    try {
      records.push_back(record);
    } catch (const std::bad_alloc&) {
      protect::SecureWipe(&record.key, sizeof(record.key));
      return false;
    }
    protect::SecureWipe(&record.key, sizeof(record.key));
  }
}

bool PasswordStoreFile::AppendRecord(std::string_view login, const StoredPassword& record) const {
  std::string name = StoreFileName(login);
  if (name.empty()) return false;

  RecordBytes buffer{};
  WipeOnExit wipeBuffer(buffer);
  std::copy(record.key.keyBytes.begin(), record.key.keyBytes.end(), buffer.begin());
  std::copy(record.fileId.bytes.begin(), record.fileId.bytes.end(), buffer.begin() + kKeyField);
  PasswordKey storeKey = StoreKey(login);
  WipeOnExit wipeKey(storeKey);
  if (BlowfishEncryptBuffer(buffer.data(), buffer.size(), storeKey) == 0) return false;

  // No O_CREAT: a record appended to a file without the magic could never be
  // read back, so a missing store is a failure, not a new file.
  int fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return false;
  bool written = WriteAll(fd, buffer.data(), buffer.size()) && ::fsync(fd) == 0;
  return ::close(fd) == 0 && written;
}

bool PasswordStoreFile::CreateStore(std::string_view login) const {
  std::string name = StoreFileName(login);
  if (name.empty()) return false;
  std::error_code error;
  return platform::WriteFileAtomically(
             name, std::span(reinterpret_cast<const std::uint8_t*>(kMagic.data()), kMagic.size()),
             0600, error) == platform::AtomicWriteStatus::Ok;
}
