#include "protect/blowfish.h"

#include <cstring>
#include <utility>

#include "protect/blowfish_tables.h"
#include "protect/secure_wipe.h"

struct BlowfishSchedule::State {
  std::uint32_t p[18];
  std::uint32_t s[4][256];
};

namespace {

constexpr int kRounds = 16;

inline std::uint32_t LoadBE32(const std::uint8_t* b) {
  return (static_cast<std::uint32_t>(b[0]) << 24) | (static_cast<std::uint32_t>(b[1]) << 16) |
         (static_cast<std::uint32_t>(b[2]) << 8) | static_cast<std::uint32_t>(b[3]);
}

inline void StoreBE32(std::uint8_t* b, std::uint32_t v) {
  b[0] = static_cast<std::uint8_t>(v >> 24);
  b[1] = static_cast<std::uint8_t>(v >> 16);
  b[2] = static_cast<std::uint8_t>(v >> 8);
  b[3] = static_cast<std::uint8_t>(v);
}

}  // namespace

BlowfishSchedule::BlowfishSchedule(BlowfishSchedule&& other) noexcept
    : block_(std::exchange(other.block_, nullptr)), state_(std::exchange(other.state_, nullptr)) {}

BlowfishSchedule& BlowfishSchedule::operator=(BlowfishSchedule&& other) noexcept {
  if (this != &other) {
    Clear();
    block_ = std::exchange(other.block_, nullptr);
    state_ = std::exchange(other.state_, nullptr);
  }
  return *this;
}

void BlowfishSchedule::Clear() noexcept {
  if (state_ != nullptr) protect::SecureWipe(state_, sizeof(State));
  state_ = nullptr;
  platform::BlockFree(block_);
  block_ = nullptr;
}

ImageError BlowfishSchedule::SetKey(const PasswordKey& key) {
  if (!key.IsUsable()) {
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
  state_ = static_cast<State*>(platform::BlockLock(block_));

  std::memcpy(state_->p, protect::blowfish_tables::kInitialP, sizeof state_->p);
  std::memcpy(state_->s, protect::blowfish_tables::kInitialS, sizeof state_->s);

  std::size_t k = 0;
  for (std::uint32_t& word : state_->p) {
    std::uint32_t mixed = 0;
    for (int i = 0; i < 4; ++i) {
      mixed = (mixed << 8) | key[k];
      k = (k + 1) % length;
    }
    word ^= mixed;
  }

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

void BlowfishSchedule::EncryptBlock(std::uint32_t& left, std::uint32_t& right) const {
  const State& st = *state_;
  auto f = [&st](std::uint32_t x) {
    return ((st.s[0][x >> 24] + st.s[1][(x >> 16) & 0xFF]) ^ st.s[2][(x >> 8) & 0xFF]) +
           st.s[3][x & 0xFF];
  };
  std::uint32_t l = left;
  std::uint32_t r = right;
  for (int i = 0; i < kRounds; i += 2) {
    l ^= st.p[i];
    r ^= f(l);
    r ^= st.p[i + 1];
    l ^= f(r);
  }
  left = r ^ st.p[17];
  right = l ^ st.p[16];
}

void BlowfishSchedule::DecryptBlock(std::uint32_t& left, std::uint32_t& right) const {
  const State& st = *state_;
  auto f = [&st](std::uint32_t x) {
    return ((st.s[0][x >> 24] + st.s[1][(x >> 16) & 0xFF]) ^ st.s[2][(x >> 8) & 0xFF]) +
           st.s[3][x & 0xFF];
  };
  std::uint32_t l = left;
  std::uint32_t r = right;
  for (int i = kRounds + 1; i > 1; i -= 2) {
    l ^= st.p[i];
    r ^= f(l);
    r ^= st.p[i - 1];
    l ^= f(r);
  }
  left = r ^ st.p[0];
  right = l ^ st.p[1];
}

bool BlowfishSchedule::EncryptBuffer(void* data, std::size_t length) const {
  if (state_ == nullptr) return false;
  auto* bytes = static_cast<std::uint8_t*>(data);
  for (std::size_t off = 0; off + kBlockBytes <= length; off += kBlockBytes) {
    std::uint32_t l = LoadBE32(bytes + off);
    std::uint32_t r = LoadBE32(bytes + off + 4);
    EncryptBlock(l, r);
    StoreBE32(bytes + off, l);
    StoreBE32(bytes + off + 4, r);
  }
  return true;
}

bool BlowfishSchedule::DecryptBuffer(void* data, std::size_t length) const {
  if (state_ == nullptr) return false;
  auto* bytes = static_cast<std::uint8_t*>(data);
  for (std::size_t off = 0; off + kBlockBytes <= length; off += kBlockBytes) {
    std::uint32_t l = LoadBE32(bytes + off);
    std::uint32_t r = LoadBE32(bytes + off + 4);
    DecryptBlock(l, r);
    StoreBE32(bytes + off, l);
    StoreBE32(bytes + off + 4, r);
  }
  return true;
}

int BlowfishEncryptBuffer(void* data, std::size_t length, const PasswordKey& key) {
  BlowfishSchedule schedule;
  if (schedule.SetKey(key) != kErrNone || !schedule.EncryptBuffer(data, length)) {
    if (data != nullptr) protect::SecureWipe(data, length);
    return 0;
  }
  return 1;
}

int BlowfishDecryptBuffer(void* data, std::size_t length, const PasswordKey& key) {
  BlowfishSchedule schedule;
  if (schedule.SetKey(key) != kErrNone) return 0;
  return schedule.DecryptBuffer(data, length) ? 1 : 0;
}
