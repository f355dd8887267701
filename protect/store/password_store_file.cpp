/*
 * Keeps one file per login: the ten magic bytes, then enciphered records of 144 bytes. The login
 * is digested twice, alone for the file name and behind the prefix for the Blowfish key, so the
 * same login under another prefix finds the same file but derives its key from a different text.
 * CreateStore has to come before AppendRecord, which does not make the file. ReadStore checks the
 * magic and then deciphers record by record, and key material held in local variables is wiped on
 * the way out.
 */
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

// A record holds the key in bytes 0 to 15, and the file id starts at byte 16.
constexpr std::size_t kKeyField = 16;

// Key material on the stack is wiped on every way out of a function.
template <typename T>
class WipeOnExit {
 public:
  // Declare the guard after the object it wipes: locals are destroyed in reverse order, so the
  // wipe then runs while the object still exists. It overwrites raw bytes, which suits only plain
  // values that own no memory.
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

// The byte count after which the tests make reads fail, or -1.
long long g_readFaultAt = -1;

enum class ReadResult { Full, End, Failed };

// Fills `size` bytes. A short read at the end of the file is End (a partial
// record there is ignored); a read error, real or the tests', is Failed.
ReadResult ReadBytes(void* data, std::size_t size, std::FILE* file) {
  std::size_t want = size;
  bool fault = false;
  // With the fault set at 20, the ten magic bytes read normally. The first record then has room
  // for 10 of its 144 bytes, so only 10 are read and the result is Failed.
  if (g_readFaultAt >= 0) {
    const long long room = g_readFaultAt - std::ftell(file);
    if (room < static_cast<long long>(size)) {
      want = room > 0 ? static_cast<std::size_t>(room) : 0;
      fault = true;
    }
  }
  const std::size_t got = std::fread(data, 1, want, file);
  // The fault is tested before the count, since a shortened read would otherwise pass for the end
  // of the file.
  if (fault || std::ferror(file) != 0) return ReadResult::Failed;
  return got == size ? ReadResult::Full : ReadResult::End;
}

// Leaves the file positioned just after the magic, where ReadStore goes on with the first record.
bool HasMagic(std::FILE* file) {
  std::array<char, PasswordStoreFile::kMagic.size()> magic{};
  return ReadBytes(magic.data(), magic.size(), file) == ReadResult::Full &&
         std::string_view(magic.data(), magic.size()) == PasswordStoreFile::kMagic;
}

// Stores are opened without blocking, so that a FIFO or a device planted at
// a store's name is refused rather than waited on.
FilePtr OpenForReading(const std::string& name) {
  const int fd = platform::OpenRegularFile(name, O_RDONLY);
  if (fd < 0) return nullptr;
  FilePtr file(::fdopen(fd, "rb"));
  // fdopen takes over the descriptor only when it succeeds; after a failure it still has to be
  // closed here.
  if (file == nullptr) ::close(fd);
  return file;
}

}  // namespace

PasswordStoreFile::PasswordStoreFile(std::string_view storePrefix) : prefix_(storePrefix) {}

PasswordStoreFile::PasswordStoreFile(std::string_view storePrefix, std::string folder)
    : prefix_(storePrefix), folder_(std::move(folder)) {
  // StoreFileName takes an empty folder_ to mean the application data folder, so an empty folder
  // given by the caller becomes the current directory instead.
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
    // The high half of the byte goes first: 0x3F becomes "3f", and six bytes make the twelve
    // digits.
    digits.push_back(kHex[b >> 4]);
    digits.push_back(kHex[b & 0x0F]);
  }
  return folder + "/" + digits + ".ksf";
}

PasswordKey PasswordStoreFile::StoreKey(std::string_view login) const {
  std::string text;
  // Reserving the full length keeps the appends from reallocating, which would leave a copy of the
  // login in freed memory that the wipe below cannot reach.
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
  FilePtr file = OpenForReading(name);
  return file != nullptr && HasMagic(file.get());
}

bool PasswordStoreFile::ReadStore(std::string_view login,
                                  std::vector<StoredPassword>& records) const {
  std::string name = StoreFileName(login);
  if (name.empty()) return false;
  FilePtr file = OpenForReading(name);
  if (file == nullptr || !HasMagic(file.get())) return false;

  // One schedule for all records; it wipes itself when it goes.
  BlowfishSchedule schedule;
  {
    // The inner block ends the key's life as soon as the schedule is built, before any record is
    // read.
    PasswordKey storeKey = StoreKey(login);
    WipeOnExit wipeKey(storeKey);
    if (schedule.SetKey(storeKey) != kErrNone) return false;
  }
  RecordBytes buffer{};
  WipeOnExit wipeBuffer(buffer);
  for (;;) {
    const ReadResult read = ReadBytes(buffer.data(), buffer.size(), file.get());
    // End counts as success: a file of 10 + 144 + 50 bytes gives one record and true, while a read
    // error gives false.
    if (read != ReadResult::Full) return read == ReadResult::End;
    if (!schedule.DecryptBuffer(buffer.data(), buffer.size())) return false;
    StoredPassword record;
    std::copy_n(buffer.begin(), kKeyField, record.key.keyBytes.begin());
    record.key.keyLength = PasswordKey::kDerivedKeyBytes;
    // A record does not carry the key's length, so the derived length is assumed. Bytes 7 to 15
    // are cleared because comparing two PasswordKey values takes in all 16 bytes.
    std::fill(record.key.keyBytes.begin() + PasswordKey::kDerivedKeyBytes,
              record.key.keyBytes.end(), 0);
    std::copy_n(buffer.begin() + kKeyField, KrnFileId::kSize, record.fileId.bytes.begin());
    try {
      records.push_back(record);
    } catch (const std::bad_alloc&) {
      // The vector could not grow, so the loop's own copy of the key is wiped here as well as on
      // the normal path below.
      protect::SecureWipe(&record.key, sizeof(record.key));
      return false;
    }
    protect::SecureWipe(&record.key, sizeof(record.key));
  }
}

bool PasswordStoreFile::AppendRecord(std::string_view login, const StoredPassword& record) const {
  std::error_code ignored;
  return AppendRecord(login, record, ignored);
}

bool PasswordStoreFile::AppendRecord(std::string_view login, const StoredPassword& record,
                                     std::error_code& error) const {
  error.clear();
  std::string name = StoreFileName(login);
  if (name.empty()) {
    error = std::make_error_code(std::errc::no_such_file_or_directory);
    return false;
  }

  RecordBytes buffer{};
  WipeOnExit wipeBuffer(buffer);
  std::copy(record.key.keyBytes.begin(), record.key.keyBytes.end(), buffer.begin());
  std::copy(record.fileId.bytes.begin(), record.fileId.bytes.end(), buffer.begin() + kKeyField);
  PasswordKey storeKey = StoreKey(login);
  WipeOnExit wipeKey(storeKey);
  // Enciphers in place, so the buffer holds the clear key only up to this call. A result of 0
  // means nothing usable was produced, and the store is left untouched.
  if (BlowfishEncryptBuffer(buffer.data(), buffer.size(), storeKey) == 0) {
    error = std::make_error_code(std::errc::invalid_argument);
    return false;
  }

  // Never creates the file: a record appended to a file without the magic
  // could never be read back, so a missing store is a failure, not a new file.
  return platform::AppendRecordToFile(name, buffer, kMagic.size(), error) ==
         platform::AppendStatus::Ok;
}

bool PasswordStoreFile::CreateStore(std::string_view login) const {
  std::string name = StoreFileName(login);
  if (name.empty()) return false;
  std::error_code error;
  return platform::WriteFileAtomically(
             name, std::span(reinterpret_cast<const std::uint8_t*>(kMagic.data()), kMagic.size()),
             0600, error) == platform::AtomicWriteStatus::Ok;
}

// The setting is shared by all stores in the process and lasts until cleared, so a test that sets
// it has to clear it.
void SetStoreReadFaultForTesting(std::size_t bytes) {
  g_readFaultAt = static_cast<long long>(bytes);
}

void ClearStoreReadFaultForTesting() { g_readFaultAt = -1; }
