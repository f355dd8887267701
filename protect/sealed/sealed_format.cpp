/*
 * Converts the clear header and the metadata record between structs and stored bytes, and works
 * out chunk counts, file lengths and nonces from header values. Integers are put together byte by
 * byte in little-endian order, so the layout does not depend on the host. Both decoders fill a
 * local value and assign the caller's only after the last check, so a refused input leaves the
 * argument as it was. What the encoders write and what the decoders demand must be changed
 * together.
 */
#include "protect/sealed/sealed_format.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/translatable_text.h"

namespace sealed {

namespace {

// Each byte is widened before its shift: p[3] << 24 on a promoted int could reach the sign bit.
// The bytes 00 00 02 00 give 131072.
std::uint32_t GetLE32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint64_t GetLE64(const std::uint8_t* p) {
  return static_cast<std::uint64_t>(GetLE32(p)) | static_cast<std::uint64_t>(GetLE32(p + 4)) << 32;
}
void PutLE32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void PutLE64(std::uint8_t* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Hashes the 88 bytes before the checksum field without a key, so a header can be checked before
// any password is asked for or derived from.
void Checksum(const std::uint8_t* header, std::uint8_t* out) {
  crypto_generichash(out, kTagBytes, header, kChecksumField, nullptr, 0);
}

// Accepts 0x21 to 0x7e only. Bytes from 0x80 up fail on either kind of char: as negative values
// they are not above the space, as positive ones not below 0x7f.
bool IsMediaType(std::string_view type) {
  if (type.empty() || type.size() > kMaxTypeBytes) return false;
  return std::all_of(type.begin(), type.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

}  // namespace

// The switch has no default, so a compiler can warn about a new Status without a text; the last
// return serves values outside the enum.
const char* StatusText(Status status) {
  switch (status) {
    case Status::Ok: return KORRIN_TEXT("SealedStatus", "no error");
    case Status::NotSealed: return KORRIN_TEXT("SealedStatus", "not a Korrin sealed file");
    case Status::NewerVersion:
      return KORRIN_TEXT("SealedStatus",
                         "the sealed file was made by a newer version of Korrin, or it is damaged");
    case Status::Damaged:
      return KORRIN_TEXT("SealedStatus", "the sealed file is damaged or altered");
    case Status::CostTooHigh:
      return KORRIN_TEXT(
          "SealedStatus",
          "the sealed file asks for a key derivation beyond the limit (1 GiB of memory, 10 "
          "passes); it was not made by Korrin");
    case Status::WrongPassword: return KORRIN_TEXT("SealedStatus", "wrong password");
    case Status::NoMemory: return KORRIN_TEXT("SealedStatus", "not enough memory");
    case Status::ReadFailed: return KORRIN_TEXT("SealedStatus", "the file could not be read");
    case Status::WriteFailed: return KORRIN_TEXT("SealedStatus", "the output could not be written");
    case Status::Cancelled: return KORRIN_TEXT("SealedStatus", "cancelled");
    case Status::BadMetadata:
      return KORRIN_TEXT("SealedStatus",
                         "the file's name, type or author text is too long or not allowed");
  }
  return "unknown error";
}

// Rounds up from quotient and remainder, since adding chunk - 1 first could wrap for a huge
// length. With 262144-byte chunks, 262144 bytes make 1 chunk, 262145 make 2, and 0 still makes 1.
std::uint64_t Header::ChunkCount() const {
  const std::uint64_t chunk = ChunkBytes();
  return std::max<std::uint64_t>(1, payloadBytes / chunk + (payloadBytes % chunk != 0 ? 1 : 0));
}

std::optional<std::uint64_t> Header::FileBytes() const {
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 62;
  // Tested before the sum, so the sum cannot wrap: at 2^62 bytes in the smallest chunks of 4096,
  // the tags add 2^50 x 16 = 2^54.
  if (payloadBytes > kLimit) return std::nullopt;
  return kHeaderBytes + payloadBytes + ChunkCount() * kTagBytes;
}

std::array<std::uint8_t, kHeaderBytes> EncodeHeader(const Header& header) {
  // The zero fill matters: no field covers bytes 11 and 61 to 63, and DecodeHeader refuses a
  // header where they are not zero.
  std::array<std::uint8_t, kHeaderBytes> out{};
  std::copy(kMagic.begin(), kMagic.end(), out.begin());
  out[kVersionField] = kVersion;
  out[kKdfField] = kKdfArgon2id13;
  out[kCipherField] = kCipherXChaCha20Poly1305;
  out[kChunkShiftField] = static_cast<std::uint8_t>(header.chunkShift);
  PutLE32(&out[kOpsField], header.cost.ops);
  PutLE32(&out[kMemoryField], header.cost.memoryKiB);
  std::copy(header.salt.begin(), header.salt.end(), &out[kSaltField]);
  PutLE64(&out[kKeyIdField], header.keyId);
  std::copy(header.noncePrefix.begin(), header.noncePrefix.end(), &out[kNoncePrefixField]);
  PutLE64(&out[kPayloadBytesField], header.payloadBytes);
  std::copy(header.keyCheck.begin(), header.keyCheck.end(), &out[kKeyCheckField]);
  // Comes last because it covers every field written above.
  Checksum(out.data(), &out[kChecksumField]);
  return out;
}

Status DecodeHeader(const std::uint8_t* bytes, std::size_t size, Header& header) {
  // The magic is tested before the full length, so a sealed file cut to 50 bytes is Damaged, while
  // a short file of another kind is NotSealed.
  if (size < kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), bytes)) {
    return Status::NotSealed;
  }
  if (size < kHeaderBytes) return Status::Damaged;
  std::uint8_t sum[kTagBytes];
  Checksum(bytes, sum);
  const bool sumMatches = sodium_memcmp(sum, bytes + kChecksumField, kTagBytes) == 0;
  // A version this reader does not know has a header it cannot check.
  if (bytes[kVersionField] > kVersion && !sumMatches) return Status::NewerVersion;
  if (!sumMatches) return Status::Damaged;
  // The checksum matches from here on, so an unknown version or algorithm was written that way.
  // Version 0 cannot be newer than 1 and counts as damage.
  if (bytes[kVersionField] != kVersion || bytes[kKdfField] != kKdfArgon2id13 ||
      bytes[kCipherField] != kCipherXChaCha20Poly1305) {
    return bytes[kVersionField] == 0 ? Status::Damaged : Status::NewerVersion;
  }
  // Open rebuilds the associated data with EncodeHeader, which writes zeros here; any other value
  // could not be reproduced from the struct.
  if (bytes[11] != 0 || bytes[61] != 0 || bytes[62] != 0 || bytes[63] != 0) return Status::Damaged;
  Header h;
  h.chunkShift = bytes[kChunkShiftField];
  // Must precede FileBytes below, which shifts by this value; a shift of 64 or more would be
  // undefined.
  if (h.chunkShift < kMinChunkShift || h.chunkShift > kMaxChunkShift) return Status::Damaged;
  h.cost = {GetLE32(bytes + kOpsField), GetLE32(bytes + kMemoryField)};
  // The upper limits come first to get their own status. What CostAccepted still refuses is a cost
  // that is too low: no passes, or less than 8 KiB.
  if (h.cost.ops > kMaxCost.ops || h.cost.memoryKiB > kMaxCost.memoryKiB) {
    return Status::CostTooHigh;
  }
  if (!CostAccepted(h.cost)) return Status::Damaged;
  std::copy_n(bytes + kSaltField, kSaltBytes, h.salt.begin());
  h.keyId = GetLE64(bytes + kKeyIdField);
  std::copy_n(bytes + kNoncePrefixField, kNoncePrefixBytes, h.noncePrefix.begin());
  h.payloadBytes = GetLE64(bytes + kPayloadBytesField);
  // Four bytes is the length prefix of the metadata record, without which no payload can start.
  if (!h.FileBytes() || h.payloadBytes < 4) return Status::Damaged;
  std::copy_n(bytes + kKeyCheckField, kTagBytes, h.keyCheck.begin());
  header = h;
  return Status::Ok;
}

// Testing single bytes is enough for UTF-8, where '/' and NUL do not occur inside a longer
// character. Both EncodeMetadata and DecodeMetadata apply this rule.
bool IsStorableName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameBytes || name == "." || name == "..") return false;
  return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// Each text is stored as a 2-byte length and its bytes. For "a.png", "image/png" and no author
// that is 7 + 11 + 2 = 20 bytes, so the record has 24 and starts with 14 00 00 00.
std::optional<std::string> EncodeMetadata(const Metadata& metadata) {
  if (!IsStorableName(metadata.name) || !IsMediaType(metadata.type) ||
      metadata.author.size() > kMaxAuthorBytes) {
    return std::nullopt;
  }
  std::string out;
  // Two length bytes suffice because the checks above cap the longest text at 1024 bytes.
  auto put = [&out](std::string_view text) {
    out.push_back(static_cast<char>(text.size() & 0xff));
    out.push_back(static_cast<char>(text.size() >> 8));
    out.append(text);
  };
  put(metadata.name);
  put(metadata.type);
  put(metadata.author);
  std::string record(4, '\0');
  PutLE32(reinterpret_cast<std::uint8_t*>(record.data()), static_cast<std::uint32_t>(out.size()));
  return record + out;
}

Status DecodeMetadata(const std::uint8_t* bytes, std::size_t size, Metadata& metadata) {
  std::size_t at = 0;
  // Keeps `at` <= `size` after every step, so size - at cannot wrap; comparing the remainder with
  // `length` also avoids a sum past the end.
  auto take = [&](std::string& text, std::size_t limit) {
    if (size - at < 2) return false;
    const std::size_t length = bytes[at] | static_cast<std::size_t>(bytes[at + 1]) << 8;
    at += 2;
    if (length > limit || size - at < length) return false;
    text.assign(reinterpret_cast<const char*>(bytes + at), length);
    at += length;
    return true;
  };
  Metadata m;
  // The calls run left to right in the stored order. at != size then refuses bytes left over after
  // the author.
  if (!take(m.name, kMaxNameBytes) || !take(m.type, kMaxTypeBytes) ||
      !take(m.author, kMaxAuthorBytes) || at != size || !IsStorableName(m.name) ||
      !IsMediaType(m.type)) {
    return Status::Damaged;
  }
  metadata = std::move(m);
  return Status::Ok;
}

// The value is returned unchecked; PayloadReader limits it before using it.
std::uint32_t MetadataRecordBytes(const std::uint8_t* prefix) { return GetLE32(prefix); }

// Fills 16 + 8 = 24 bytes. Within one file the index makes each chunk's nonce different, which the
// cipher requires under one key.
void PutChunkNonce(const Header& header, std::uint64_t index, std::uint8_t* nonce) {
  std::copy(header.noncePrefix.begin(), header.noncePrefix.end(), nonce);
  PutLE64(nonce + kNoncePrefixBytes, index);
}

}  // namespace sealed
