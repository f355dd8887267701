/*
 * Blowfish over a buffer in place, each 8-byte block on its own and read as two big-endian words.
 * SetKey must succeed first: it expands the key into a State held in a platform memory block,
 * which the buffer methods then only read. EncryptBlock serves the key expansion, while
 * CipherBlocks runs the same rounds over buffers in either direction. Bytes after the last whole
 * block stay as they are. The two free functions build a schedule for a single call.
 */
#include "protect/blowfish.h"

#include <cstring>
#include <utility>

#include "platform/byte_order.h"
#include "protect/blowfish_tables.h"
#include "protect/secure_wipe.h"

// Eighteen subkeys, one for each of the 16 rounds and two for the final step, and four tables,
// each indexed by one byte of a word.
struct BlowfishSchedule::State {
  std::uint32_t p[18];
  std::uint32_t s[4][256];
};

namespace {

// Must stay even, since the loops do two rounds per pass.
constexpr int kRounds = 16;

using byteorder::GetBE32;
using byteorder::PutBE32;

}  // namespace

// Emptying `other` leaves the block with one owner. state_ points into the block's storage, which
// stays where it is.
BlowfishSchedule::BlowfishSchedule(BlowfishSchedule&& other) noexcept
    : block_(std::exchange(other.block_, nullptr)), state_(std::exchange(other.state_, nullptr)) {}

BlowfishSchedule& BlowfishSchedule::operator=(BlowfishSchedule&& other) noexcept {
  // Without this test a self-move would wipe and free the key it is meant to keep.
  if (this != &other) {
    Clear();
    block_ = std::exchange(other.block_, nullptr);
    state_ = std::exchange(other.state_, nullptr);
  }
  return *this;
}

void BlowfishSchedule::Clear() noexcept {
  // The wipe has to come before BlockFree, while the storage still exists. BlockFree ignores the
  // lock taken in SetKey, and a second Clear finds nulls and does nothing.
  if (state_ != nullptr) protect::SecureWipe(state_, sizeof(State));
  state_ = nullptr;
  platform::BlockFree(block_);
  block_ = nullptr;
}

ImageError BlowfishSchedule::SetKey(const PasswordKey& key) {
  if (!key.IsUsable()) {
    // A refused key also drops the earlier one, so later buffer calls return false instead of
    // running under the old key.
    Clear();
    return kErrParameter;
  }
  return SetKey(key.keyBytes.data(), static_cast<std::size_t>(key.keyLength));
}

ImageError BlowfishSchedule::SetKey(const std::uint8_t* key, std::size_t length) {
  Clear();
  if (key == nullptr || length == 0 || length > kMaxKeyBytes) return kErrParameter;
  // The state lives in a platform block so that tests can make its allocation
  // fail like any other.
  block_ = platform::BlockAlloc(sizeof(State));
  if (block_ == nullptr) return kErrNoMemory;
  // The lock is held as long as the block lives, because state_ keeps pointing at its bytes.
  state_ = static_cast<State*>(platform::BlockLock(block_));

  std::memcpy(state_->p, protect::blowfish_tables::kInitialP, sizeof state_->p);
  std::memcpy(state_->s, protect::blowfish_tables::kInitialS, sizeof state_->s);

  // The key bytes repeat until all 18 words are mixed, and k carries over from word to word: the
  // key 01 02 03 gives 0x01020301, then 0x02030102.
  std::size_t k = 0;
  for (std::uint32_t& word : state_->p) {
    std::uint32_t mixed = 0;
    for (int i = 0; i < 4; ++i) {
      mixed = (mixed << 8) | key[k];
      k = (k + 1) % length;
    }
    word ^= mixed;
  }

  // Starting from a zero block, each result is both stored and encrypted again for the next pair.
  // EncryptBlock reads the entries replaced so far, so the order, p before s and upwards in each,
  // decides the schedule.
  std::uint32_t left = 0;
  std::uint32_t right = 0;
  for (int i = 0; i < 18; i += 2) {
    EncryptBlock(left, right);
    state_->p[i] = left;
    state_->p[i + 1] = right;
  }
  for (auto& box : state_->s) {
    for (int i = 0; i < 256; i += 2) {
      EncryptBlock(left, right);
      box[i] = left;
      box[i + 1] = right;
    }
  }
  return kErrNone;
}

namespace {

struct Rounds {
  const std::uint32_t* p;
  const std::uint32_t* s0;
  const std::uint32_t* s1;
  const std::uint32_t* s2;
  const std::uint32_t* s3;

  // For 0x01020304 this reads s0[1], s1[2], s2[3] and s3[4]. The sums wrap at 32 bits, and mixing
  // them with the XOR makes the order of operations matter.
  [[nodiscard]] std::uint32_t F(std::uint32_t x) const {
    return ((s0[x >> 24] + s1[(x >> 16) & 0xFF]) ^ s2[(x >> 8) & 0xFF]) + s3[x & 0xFF];
  }
};

}  // namespace

void BlowfishSchedule::EncryptBlock(std::uint32_t& left, std::uint32_t& right) const {
  const Rounds k{state_->p, state_->s[0], state_->s[1], state_->s[2], state_->s[3]};
  std::uint32_t l = left;
  std::uint32_t r = right;
  // The halves swap roles within a pass instead of changing places, so the output below is taken
  // crosswise.
  for (int i = 0; i < kRounds; i += 2) {
    l ^= k.p[i];
    r ^= k.F(l);
    r ^= k.p[i + 1];
    l ^= k.F(r);
  }
  left = r ^ k.p[17];
  right = l ^ k.p[16];
}

namespace {

// Blocks are independent in codebook use, and one block's rounds are a chain
// of dependent table loads; running four chains side by side lets the
// processor overlap them.
constexpr std::size_t kLanes = 4;

// Decryption is the same network with the subkeys backwards: the passes use p[17], p[16] down to
// p[3], p[2], and the final step p[0] and p[1].
template <bool kEncrypt>
void CipherBlocks(const Rounds& k, std::uint8_t* bytes, std::size_t length) {
  // Named scalars rather than arrays: the compiler would otherwise turn the
  // lanes into vector code that has to gather every table load.
  std::size_t off = 0;
  // With 44 bytes this loop takes 32, the next one 8, and the last 4 are untouched.
  for (; off + kLanes * 8 <= length; off += kLanes * 8) {
    std::uint8_t* b = bytes + off;
    std::uint32_t l0 = GetBE32(b), r0 = GetBE32(b + 4);
    std::uint32_t l1 = GetBE32(b + 8), r1 = GetBE32(b + 12);
    std::uint32_t l2 = GetBE32(b + 16), r2 = GetBE32(b + 20);
    std::uint32_t l3 = GetBE32(b + 24), r3 = GetBE32(b + 28);
    for (int i = 0; i < kRounds; i += 2) {
      const std::uint32_t p0 = kEncrypt ? k.p[i] : k.p[kRounds + 1 - i];
      const std::uint32_t p1 = kEncrypt ? k.p[i + 1] : k.p[kRounds - i];
      l0 ^= p0, l1 ^= p0, l2 ^= p0, l3 ^= p0;
      r0 ^= k.F(l0) ^ p1, r1 ^= k.F(l1) ^ p1, r2 ^= k.F(l2) ^ p1, r3 ^= k.F(l3) ^ p1;
      // Needs the r values just updated, so it cannot be merged with the line above.
      l0 ^= k.F(r0), l1 ^= k.F(r1), l2 ^= k.F(r2), l3 ^= k.F(r3);
    }
    const std::uint32_t last0 = kEncrypt ? k.p[17] : k.p[0];
    const std::uint32_t last1 = kEncrypt ? k.p[16] : k.p[1];
    PutBE32(b, r0 ^ last0), PutBE32(b + 4, l0 ^ last1);
    PutBE32(b + 8, r1 ^ last0), PutBE32(b + 12, l1 ^ last1);
    PutBE32(b + 16, r2 ^ last0), PutBE32(b + 20, l2 ^ last1);
    PutBE32(b + 24, r3 ^ last0), PutBE32(b + 28, l3 ^ last1);
  }
  // Takes the up to three blocks left over and must match the lanes' result exactly.
  for (; off + 8 <= length; off += 8) {
    std::uint32_t l = GetBE32(bytes + off);
    std::uint32_t r = GetBE32(bytes + off + 4);
    for (int i = 0; i < kRounds; i += 2) {
      l ^= kEncrypt ? k.p[i] : k.p[kRounds + 1 - i];
      r ^= k.F(l);
      r ^= kEncrypt ? k.p[i + 1] : k.p[kRounds - i];
      l ^= k.F(r);
    }
    PutBE32(bytes + off, r ^ (kEncrypt ? k.p[17] : k.p[0]));
    PutBE32(bytes + off + 4, l ^ (kEncrypt ? k.p[16] : k.p[1]));
  }
}

}  // namespace

// False means no key is set, and the data is then unchanged.
bool BlowfishSchedule::EncryptBuffer(void* data, std::size_t length) const {
  if (state_ == nullptr) return false;
  const Rounds k{state_->p, state_->s[0], state_->s[1], state_->s[2], state_->s[3]};
  CipherBlocks<true>(k, static_cast<std::uint8_t*>(data), length);
  return true;
}

bool BlowfishSchedule::DecryptBuffer(void* data, std::size_t length) const {
  if (state_ == nullptr) return false;
  const Rounds k{state_->p, state_->s[0], state_->s[1], state_->s[2], state_->s[3]};
  CipherBlocks<false>(k, static_cast<std::uint8_t*>(data), length);
  return true;
}

// Returns 1 on success. On failure, such as an unusable key, the buffer is wiped, so the caller's
// input is gone.
int BlowfishEncryptBuffer(void* data, std::size_t length, const PasswordKey& key) {
  BlowfishSchedule schedule;
  if (schedule.SetKey(key) != kErrNone || !schedule.EncryptBuffer(data, length)) {
    if (data != nullptr) protect::SecureWipe(data, length);
    return 0;
  }
  return 1;
}

// Unlike encryption, a failure here returns 0 with the buffer unchanged.
int BlowfishDecryptBuffer(void* data, std::size_t length, const PasswordKey& key) {
  BlowfishSchedule schedule;
  if (schedule.SetKey(key) != kErrNone) return 0;
  return schedule.DecryptBuffer(data, length) ? 1 : 0;
}
