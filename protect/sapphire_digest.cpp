/*
 * Digests bytes by running them through a stream cipher whose state is 256 shuffled cards and five
 * one-byte registers. Update and Final both advance that state through Step, so the result depends
 * on the order of the bytes as well as their values.
 */
#include "protect/sapphire_digest.h"

#include "protect/secure_wipe.h"

SapphireDigest::SapphireDigest() {
  for (int i = 0; i < 256; ++i)
    cards_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(255 - i);
}

SapphireDigest::~SapphireDigest() {
  protect::SecureWipe(cards_.data(), cards_.size());
  protect::SecureWipe(&rotor_, sizeof rotor_);
  protect::SecureWipe(&ratchet_, sizeof ratchet_);
  protect::SecureWipe(&avalanche_, sizeof avalanche_);
  protect::SecureWipe(&lastPlain_, sizeof lastPlain_);
  protect::SecureWipe(&lastCipher_, sizeof lastCipher_);
}

std::uint8_t SapphireDigest::Step(std::uint8_t b) {
  // Byte-wide indices wrap by themselves: all arithmetic is modulo 256.
  ratchet_ = static_cast<std::uint8_t>(ratchet_ + cards_[rotor_]);
  // The ratchet has already used the old rotor. On a fresh digest it becomes 3 + 254 = 257, which
  // wraps to 1, and the rotor then moves to 2.
  rotor_ = static_cast<std::uint8_t>(rotor_ + 1);

  const std::uint8_t t = cards_[lastCipher_];
  cards_[lastCipher_] = cards_[ratchet_];
  cards_[ratchet_] = cards_[lastPlain_];
  cards_[lastPlain_] = cards_[rotor_];
  cards_[rotor_] = t;

  avalanche_ = static_cast<std::uint8_t>(avalanche_ + cards_[t]);

  const auto first = static_cast<std::uint8_t>(cards_[ratchet_] + cards_[rotor_]);
  const auto second =
      static_cast<std::uint8_t>(cards_[lastPlain_] + cards_[lastCipher_] + cards_[avalanche_]);
  const auto out = static_cast<std::uint8_t>(b ^ cards_[first] ^ cards_[cards_[second]]);

  lastCipher_ = out;
  lastPlain_ = b;
  return out;
}

void SapphireDigest::Update(const void* bytes, std::size_t count) {
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  for (std::size_t i = 0; i < count; ++i) static_cast<void>(Step(p[i]));
}

void SapphireDigest::Final(std::uint8_t* out, std::size_t length) {
  // These 256 extra steps stir the last input bytes through the cards before any output is taken.
  // Stepping with 0 afterwards yields the bare keystream.
  for (int i = 255; i >= 0; --i) static_cast<void>(Step(static_cast<std::uint8_t>(i)));
  for (std::size_t i = 0; i < length; ++i) out[i] = Step(0);
}
