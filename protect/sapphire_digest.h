// The Sapphire II stream cipher run as a hash of any output length: it turns
// passwords and logins into key material and makes the ids of KRN files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

class SapphireDigest {
 public:
  SapphireDigest();
  SapphireDigest(const SapphireDigest&) = delete;
  SapphireDigest& operator=(const SapphireDigest&) = delete;
  ~SapphireDigest();

  void Update(const void* bytes, std::size_t count);
  void Update(std::string_view text) { Update(text.data(), text.size()); }

  // Finishes the digest and writes `length` bytes of output. The output is a
  // stream: a shorter request gives a prefix of a longer one. A digest is used
  // once; feeding or finishing it again continues from where it stopped.
  void Final(std::uint8_t* out, std::size_t length);

  template <std::size_t N>
  [[nodiscard]] std::array<std::uint8_t, N> Final() {
    std::array<std::uint8_t, N> out{};
    Final(out.data(), out.size());
    return out;
  }

 private:
  std::uint8_t Step(std::uint8_t b);

  std::array<std::uint8_t, 256> cards_{};
  std::uint8_t rotor_ = 1;
  std::uint8_t ratchet_ = 3;
  std::uint8_t avalanche_ = 5;
  std::uint8_t lastPlain_ = 7;
  std::uint8_t lastCipher_ = 11;
};
