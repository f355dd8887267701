// The byte layout of sealed files (docs/SEALED_FORMAT.md): a clear header that
// says how the key is derived and how the rest is cut into chunks, then the
// chunks, each enciphered and authenticated with XChaCha20-Poly1305.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sealed {

inline constexpr std::array<std::uint8_t, 8> kMagic = {0x89, 'K', 'R', 'S', '\r', '\n', 0x1a, '\n'};
inline constexpr std::uint8_t kVersion = 1;
inline constexpr std::uint8_t kKdfArgon2id13 = 1;
inline constexpr std::uint8_t kCipherXChaCha20Poly1305 = 1;

// Field offsets of the clear header. The fields before kKeyCheckField decide
// the key; the key check is a MAC of them, so a wrong password is told apart
// from a damaged file. The checksum (an unkeyed hash of everything before it)
// tells damage from a wrong password; every chunk authenticates the whole
// header as associated data.
inline constexpr std::size_t kVersionField = 8;
inline constexpr std::size_t kKdfField = 9;
inline constexpr std::size_t kCipherField = 10;
inline constexpr std::size_t kOpsField = 12;
inline constexpr std::size_t kMemoryField = 16;
inline constexpr std::size_t kSaltField = 20;
inline constexpr std::size_t kKeyIdField = 36;
inline constexpr std::size_t kKeyCheckField = 44;
inline constexpr std::size_t kChunkShiftField = 60;
inline constexpr std::size_t kNoncePrefixField = 64;
inline constexpr std::size_t kPayloadBytesField = 80;
inline constexpr std::size_t kChecksumField = 88;
inline constexpr std::size_t kHeaderBytes = 104;

inline constexpr std::size_t kSaltBytes = 16;
inline constexpr std::size_t kNoncePrefixBytes = 16;
inline constexpr std::size_t kTagBytes = 16;
inline constexpr std::size_t kKeyBytes = 32;
// The context of the per-file key derivation (crypto_kdf), and the
// personalisation of the key check's BLAKE2b.
inline constexpr char kKdfContext[9] = "KrnSeal1";
inline constexpr char kKeyCheckPersonal[17] = "KrnSealKeyCheck1";

// Chunks hold 2^shift bytes of the payload (the last one fewer).
inline constexpr int kMinChunkShift = 12;
inline constexpr int kMaxChunkShift = 24;
inline constexpr int kChunkShift = 18;

// Longest texts of the sealed part, in bytes.
inline constexpr std::size_t kMaxNameBytes = 255;
inline constexpr std::size_t kMaxTypeBytes = 127;
inline constexpr std::size_t kMaxAuthorBytes = 1024;

// The cost of Argon2id: passes and memory in KiB.
struct Cost {
  std::uint32_t ops = 0;
  std::uint32_t memoryKiB = 0;
  friend bool operator==(const Cost&, const Cost&) = default;
};
// One derivation takes about 0.3 s on one core of a current desktop.
inline constexpr Cost kDefaultCost{3, 128 * 1024};
// What a reader accepts; a header past it is refused before anything is
// allocated, so a file cannot make its reader use gigabytes or hours.
inline constexpr Cost kMinCost{1, 8};
inline constexpr Cost kMaxCost{10, 1024 * 1024};
[[nodiscard]] constexpr bool CostAccepted(const Cost& c) {
  return c.ops >= kMinCost.ops && c.ops <= kMaxCost.ops && c.memoryKiB >= kMinCost.memoryKiB &&
         c.memoryKiB <= kMaxCost.memoryKiB;
}

enum class Status {
  Ok,
  NotSealed,      // no sealed magic
  NewerVersion,   // a version (or algorithm) this reader does not know
  Damaged,        // any change, cut, extension or reordering
  CostTooHigh,    // a derivation cost past kMaxCost
  WrongPassword,  // the key does not open the header's check
  NoMemory,
  ReadFailed,
  WriteFailed,
  Cancelled,
  BadMetadata,  // a name, type or author text that cannot be stored
};
// The message for users: a clause that follows "cannot open <file>: ".
[[nodiscard]] const char* StatusText(Status status);

// The values of the clear header.
struct Header {
  int chunkShift = kChunkShift;
  Cost cost;
  std::array<std::uint8_t, kSaltBytes> salt{};
  std::uint64_t keyId = 0;
  std::array<std::uint8_t, kNoncePrefixBytes> noncePrefix{};
  std::uint64_t payloadBytes = 0;
  std::array<std::uint8_t, kTagBytes> keyCheck{};

  [[nodiscard]] std::size_t ChunkBytes() const { return std::size_t{1} << chunkShift; }
  // Chunks of the payload: at least one.
  [[nodiscard]] std::uint64_t ChunkCount() const;
  // The length of a file with this header; empty when it would not fit 63 bits.
  [[nodiscard]] std::optional<std::uint64_t> FileBytes() const;
};

// The header's bytes, with the checksum over them; the key check is written
// as it stands in `header`.
[[nodiscard]] std::array<std::uint8_t, kHeaderBytes> EncodeHeader(const Header& header);
// Reads and checks the clear header: NotSealed, NewerVersion, Damaged (a
// checksum that does not match, values no writer makes), CostTooHigh.
[[nodiscard]] Status DecodeHeader(const std::uint8_t* bytes, std::size_t size, Header& header);

// The texts inside the sealed part.
struct Metadata {
  std::string name;    // the original file's name, without folders
  std::string type;    // its media type, "application/octet-stream" when unknown
  std::string author;  // who sealed it; may be empty
  friend bool operator==(const Metadata&, const Metadata&) = default;
};
// True for a name a file may be restored under: a base name of 1 to
// kMaxNameBytes bytes, no '/' or NUL, not "." or "..".
[[nodiscard]] bool IsStorableName(std::string_view name);
// The metadata record that starts the payload (its 4-byte length, then the
// texts); empty when a text is too long or the name is not storable.
[[nodiscard]] std::optional<std::string> EncodeMetadata(const Metadata& metadata);
inline constexpr std::size_t kMetadataLengthBytes = 4;
inline constexpr std::size_t kMaxMetadataBytes =
    6 + kMaxNameBytes + kMaxTypeBytes + kMaxAuthorBytes;
// The length a record's first 4 bytes give.
[[nodiscard]] std::uint32_t MetadataRecordBytes(const std::uint8_t* prefix);
// Reads the texts of a record (the bytes after its length): Damaged for any
// record a writer would not make.
[[nodiscard]] Status DecodeMetadata(const std::uint8_t* bytes, std::size_t size,
                                    Metadata& metadata);

// The 24-byte nonce of chunk `index`: the file's prefix, then the index (LE).
inline constexpr std::size_t kNonceBytes = 24;
void PutChunkNonce(const Header& header, std::uint64_t index, std::uint8_t* nonce);

}  // namespace sealed
