// The Blowfish block cipher in electronic-codebook use: the schedule object
// that the KRN reader and writer keep for their lifetime, and the buffer calls
// that schedule a key for one buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imagelib/core/image_error.h"
#include "platform/memory_block.h"
#include "protect/password_key.h"

class BlowfishSchedule {
 public:
  static constexpr std::size_t kBlockBytes = 8;
  // The schedule takes up to 72 key bytes (18 words of the P-array).
  static constexpr std::size_t kMaxKeyBytes = 72;

  BlowfishSchedule() = default;
  BlowfishSchedule(const BlowfishSchedule&) = delete;
  BlowfishSchedule& operator=(const BlowfishSchedule&) = delete;
  BlowfishSchedule(BlowfishSchedule&& other) noexcept;
  BlowfishSchedule& operator=(BlowfishSchedule&& other) noexcept;
  ~BlowfishSchedule() { Clear(); }

  // Builds the schedule of `key` (1 to 72 bytes, used cyclically). kErrNoMemory
  // when memory for it cannot be obtained, kErrParameter for a key length outside that range;
  // the object then holds no schedule.
  [[nodiscard]] ImageError SetKey(const std::uint8_t* key, std::size_t length);
  // The first keyLength bytes of a password key (1 to 16).
  [[nodiscard]] ImageError SetKey(const PasswordKey& key);

  [[nodiscard]] bool IsReady() const { return state_ != nullptr; }

  // Overwrites the schedule with zeros and releases it.
  void Clear() noexcept;

  // Enciphers or deciphers every whole 8-byte block of the buffer in place,
  // each block on its own; the length mod 8 bytes after them stay as they are.
  // False, with the buffer untouched, when no schedule is set.
  [[nodiscard]] bool EncryptBuffer(void* data, std::size_t length) const;
  [[nodiscard]] bool DecryptBuffer(void* data, std::size_t length) const;

  // Enciphers one block given as its two big-endian halves (the key setup's
  // step). The schedule must be set.
  void EncryptBlock(std::uint32_t& left, std::uint32_t& right) const;

 private:
  struct State;

  platform::BlockHandle block_ = nullptr;
  State* state_ = nullptr;
};

// Schedule `key`, then encipher (or decipher) the whole blocks of the buffer in
// place. 1 on success. 0 when the schedule cannot be set up (no memory, or a
// key length outside 1..16): the caller reports kErrNoMemory and must not use the
// buffer. A failed encipherment also overwrites the buffer with zeros, so that
// clear text can never be passed on as if it were enciphered.
[[nodiscard]] int BlowfishEncryptBuffer(void* data, std::size_t length, const PasswordKey& key);
[[nodiscard]] int BlowfishDecryptBuffer(void* data, std::size_t length, const PasswordKey& key);
