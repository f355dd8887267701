/*
 * Keeps an enciphered, append-only file of derived keys and reads it back into a key ring. Create
 * and Open both turn a password into the store key through Derive and prove it with KeyCheck, then
 * leave path, header and key in the store object. ReadKeys and Add need that state, so one of the
 * two must have succeeded first. Both bind records to the header held in memory, which must
 * therefore stay byte for byte the one on disk.
 */
#include "protect/store/sealed_key_store.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/desktop/atomic_file.h"

namespace {

constexpr std::size_t kVersionField = 16;
constexpr std::size_t kOpsField = 20;
constexpr std::size_t kMemoryField = 24;
constexpr std::size_t kSaltField = 28;
constexpr std::size_t kCheckField = 44;
// Salt, passes, KiB and key make 16 + 4 + 4 + 32 = 56 bytes. With the 24-byte nonce in front and
// the 16-byte tag behind, that fills a record of 96.
constexpr std::size_t kPlainBytes = sealed::kSaltBytes + 4 + 4 + sealed::kKeyBytes;
// BLAKE2b takes exactly 16 personalisation bytes; the 17th element is the terminator and is not
// hashed.
constexpr char kCheckPersonal[17] = "KrnSealStoreChk1";

std::uint32_t GetLE32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
void PutLE32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Hashes only the bytes before the check field, so the result is the same whether that field is
// still zero or already filled, and Create can write it straight into the header being hashed.
void KeyCheck(const std::uint8_t* header, const std::uint8_t* key, std::uint8_t* out) {
  crypto_generichash_blake2b_salt_personal(out, sealed::kTagBytes, header, kCheckField, key,
                                           sealed::kKeyBytes, nullptr,
                                           reinterpret_cast<const unsigned char*>(kCheckPersonal));
}

// Takes cost and salt from the header, so these must be in place beforehand. The cost is used as
// it stands: callers check it first, or a file could demand any amount of memory and time.
SealedKeyStore::Result Derive(std::string_view password, const std::uint8_t* header,
                              sealed::SecretBytes& key) {
  key = sealed::SecretBytes(sealed::kKeyBytes);
  if (!key) return SealedKeyStore::Result::NoMemory;
  const std::uint32_t ops = GetLE32(header + kOpsField);
  const std::uint32_t kib = GetLE32(header + kMemoryField);
  // The KiB count is widened before it is multiplied: 4194304 KiB times 1024 is 2^32, which would
  // wrap to 0 in 32 bits.
  if (crypto_pwhash(key.data(), sealed::kKeyBytes, password.data(), password.size(),
                    header + kSaltField, ops, std::size_t{kib} * 1024,
                    crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return SealedKeyStore::Result::NoMemory;
  }
  return SealedKeyStore::Result::Ok;
}

// The whole file, or why not.
SealedKeyStore::Result ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  const int fd = platform::OpenRegularFile(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return errno == ENOENT ? SealedKeyStore::Result::NoStore : SealedKeyStore::Result::ReadFailed;
  }
  SealedKeyStore::Result result = SealedKeyStore::Result::Ok;
  std::uint8_t buffer[1 << 14];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result = SealedKeyStore::Result::ReadFailed;
      break;
    }
    if (n == 0) break;
    // Caught here so that the descriptor is still closed when the vector cannot grow.
    try {
      bytes.insert(bytes.end(), buffer, buffer + n);
    } catch (const std::exception&) {
      result = SealedKeyStore::Result::NoMemory;
      break;
    }
  }
  ::close(fd);
  return result;
}

}  // namespace

const char* SealedKeyStore::ResultText(Result result) {
  switch (result) {
    case Result::Ok: return "no error";
    case Result::NoStore: return "there is no store of sealed-file keys yet";
    case Result::WrongPassword: return "the password does not open the store of sealed-file keys";
    case Result::Damaged: return "the store of sealed-file keys is damaged or altered";
    case Result::CostTooHigh:
      return "the store of sealed-file keys asks for a key derivation beyond the limit";
    case Result::ReadFailed: return "the store of sealed-file keys could not be read";
    case Result::WriteFailed: return "the store of sealed-file keys could not be written";
    case Result::NoMemory: return "not enough memory";
  }
  // Reached only by a value outside the enumerators, as each case above returns.
  return "unknown error";
}

std::string SealedKeyStore::PathFor(const std::string& folder, std::string_view user) {
  std::array<std::uint8_t, 8> digest{};
  if (sealed::SodiumReady()) {
    crypto_generichash(digest.data(), digest.size(),
                       reinterpret_cast<const unsigned char*>(user.data()), user.size(), nullptr,
                       0);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name = folder + "/sealed-";
  // High digit first: the byte 0x3f becomes "3f", and 8 bytes give 16 digits.
  for (std::uint8_t b : digest) {
    name.push_back(kHex[b >> 4]);
    name.push_back(kHex[b & 15]);
  }
  return name + ".kss";
}

SealedKeyStore::Result SealedKeyStore::Create(const std::string& path, std::string_view password,
                                              sealed::Cost cost, SealedKeyStore& out,
                                              std::error_code& error) {
  if (!sealed::SodiumReady()) return Result::NoMemory;
  if (!sealed::CostAccepted(cost)) return Result::CostTooHigh;
  std::array<std::uint8_t, kHeaderBytes> header{};
  std::copy(kMagic.begin(), kMagic.end(), header.begin());
  // The version is four bytes, low byte first; the other three are already zero.
  header[kVersionField] = 1;
  PutLE32(&header[kOpsField], cost.ops);
  PutLE32(&header[kMemoryField], cost.memoryKiB);
  randombytes_buf(&header[kSaltField], sealed::kSaltBytes);
  sealed::SecretBytes key;
  if (const Result r = Derive(password, header.data(), key); r != Result::Ok) return r;
  // Comes after the cost, salt and version are set, since the check covers them all.
  KeyCheck(header.data(), key.data(), &header[kCheckField]);
  if (platform::WriteFileAtomically(path, header, 0600, error) != platform::AtomicWriteStatus::Ok) {
    return Result::WriteFailed;
  }
  // The caller's object changes only once the file is written, so a failed Create leaves it as it
  // was.
  out.path_ = path;
  out.header_ = header;
  out.key_ = std::move(key);
  return Result::Ok;
}

SealedKeyStore::Result SealedKeyStore::Open(const std::string& path, std::string_view password,
                                            SealedKeyStore& out, sealed::Cost maxCost) {
  if (!sealed::SodiumReady()) return Result::NoMemory;
  std::vector<std::uint8_t> bytes;
  if (const Result r = ReadFile(path, bytes); r != Result::Ok) return r;
  // The length is tested first because the fields read below lie within the header's 64 bytes.
  if (bytes.size() < kHeaderBytes || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()) ||
      bytes[kVersionField] != 1 || bytes[17] != 0 || bytes[18] != 0 || bytes[19] != 0) {
    return Result::Damaged;
  }
  const sealed::Cost cost{GetLE32(&bytes[kOpsField]), GetLE32(&bytes[kMemoryField])};
  // The caller's limit is tested before the general one, so a cost above both is reported as
  // CostTooHigh and not as Damaged.
  if (cost.ops > maxCost.ops || cost.memoryKiB > maxCost.memoryKiB) return Result::CostTooHigh;
  if (!sealed::CostAccepted(cost)) return Result::Damaged;
  sealed::SecretBytes key;
  if (const Result r = Derive(password, bytes.data(), key); r != Result::Ok) return r;
  std::uint8_t check[sealed::kTagBytes];
  KeyCheck(bytes.data(), key.data(), check);
  // Compared in constant time. A salt altered on disk also ends here as WrongPassword, because it
  // yields another key and another check.
  if (sodium_memcmp(check, &bytes[kCheckField], sizeof check) != 0) return Result::WrongPassword;
  out.path_ = path;
  std::copy_n(bytes.begin(), kHeaderBytes, out.header_.begin());
  out.key_ = std::move(key);
  return Result::Ok;
}

SealedKeyStore::Result SealedKeyStore::ReadKeys(sealed::KeyRing& ring, std::size_t& damaged) const {
  damaged = 0;
  if (!IsOpen()) return Result::NoStore;
  std::vector<std::uint8_t> bytes;
  if (const Result r = ReadFile(path_, bytes); r != Result::Ok) return r;
  // Another store now has the name: nothing of it is taken.
  if (bytes.size() < kHeaderBytes || !std::equal(header_.begin(), header_.end(), bytes.begin())) {
    return Result::Damaged;
  }
  sealed::SecretBytes plain(kPlainBytes);
  if (!plain) return Result::NoMemory;
  // A file of 306 bytes holds records at 64 and 160; the next would end at 352, so the last 50
  // bytes are left alone.
  for (std::size_t at = kHeaderBytes; at + kRecordBytes <= bytes.size(); at += kRecordBytes) {
    const std::uint8_t* record = &bytes[at];
    unsigned long long plainBytes = 0;
    // The nonce is the record's first 24 bytes, and the 72 after it are ciphertext and tag. A
    // record copied from a store with another header fails here.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            plain.data(), &plainBytes, nullptr, record + sealed::kNonceBytes,
            kRecordBytes - sealed::kNonceBytes, header_.data(), header_.size(), record,
            key_.data()) != 0) {
      // Records have a fixed size, so one that fails does not shift those after it.
      ++damaged;
      continue;
    }
    sealed::Salt salt;
    std::copy_n(plain.data(), salt.size(), salt.begin());
    const sealed::Cost cost{GetLE32(plain.data() + 16), GetLE32(plain.data() + 20)};
    sealed::MasterKey key;
    // Stops the whole read, but keys added before this point stay in the ring.
    if (sealed::MasterKey::FromBytes(salt, cost, plain.data() + 24, key) != sealed::Status::Ok) {
      return Result::NoMemory;
    }
    ring.Add(std::move(key));
  }
  sodium_memzero(bytes.data(), bytes.size());
  return damaged > 0 ? Result::Damaged : Result::Ok;
}

SealedKeyStore::Result SealedKeyStore::Add(const sealed::MasterKey& key,
                                           std::error_code& error) const {
  if (!IsOpen() || !key.IsSet()) return Result::NoStore;
  sealed::SecretBytes plain(kPlainBytes);
  if (!plain) return Result::NoMemory;
  std::copy(key.salt().begin(), key.salt().end(), plain.data());
  PutLE32(plain.data() + 16, key.cost().ops);
  PutLE32(plain.data() + 20, key.cost().memoryKiB);
  std::copy_n(key.bytes(), sealed::kKeyBytes, plain.data() + 24);
  std::array<std::uint8_t, kRecordBytes> record{};
  // Each record needs a fresh nonce, since all are enciphered under the same store key; 24 random
  // bytes make a repeat negligible.
  randombytes_buf(record.data(), sealed::kNonceBytes);
  unsigned long long sealedBytes = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(record.data() + sealed::kNonceBytes, &sealedBytes,
                                             plain.data(), kPlainBytes, header_.data(),
                                             header_.size(), nullptr, record.data(), key_.data());
  return platform::AppendRecordToFile(path_, record, kHeaderBytes, error) ==
                 platform::AppendStatus::Ok
             ? Result::Ok
             : Result::WriteFailed;
}
