/*
 * Checks the Sapphire digest against fixed hex values, then the password key derived from it. Two
 * helpers turn a text into the hex of its digest, so the expected values stay readable strings.
 * The key test rests on the digest tests: the key for "password" must start with the seven bytes
 * its digest gives.
 */
#include "protect/sapphire_digest.h"

#include <string>

#include <gtest/gtest.h>

#include "protect/password_key.h"

namespace {

// Writes the high half of the byte first and keeps leading zeros: 0x0b becomes "0b", so n bytes
// give 2n digits.
std::string Hex(const std::uint8_t* bytes, std::size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// `length` counts digest bytes, not hex digits; 7 gives a string of 14.
std::string DigestHex(const std::string& text, std::size_t length) {
  SapphireDigest digest;
  digest.Update(text);
  std::string out(length, '\0');
  std::vector<std::uint8_t> bytes(length);
  digest.Final(bytes.data(), bytes.size());
  return Hex(bytes.data(), bytes.size());
}

struct DigestVector {
  const char* name;
  std::string text;
  const char* digest7;
};

// Expected values from tests/protect/sapphire_reference.py, a separate
// rendering of the algorithm written from its description.
const DigestVector kVectors[] = {
    {"empty text", "", "c1e0df6ce706a3"},
    {"one letter", "a", "8b3763c9e42399"},
    {"a word", "password", "a948f1269fe8a0"},
    {"store prefix and login", "Kpsecretalice", "a8283bed032921"},
    {"UTF-8 text as its bytes", "p\xc3\xa4ssw\xc3\xb6rd", "f1ac1a9b8f5359"},
};

TEST(SapphireDigest, MatchesTheReferenceRendering) {
  for (const DigestVector& v : kVectors) {
    SCOPED_TRACE(v.name);
    EXPECT_EQ(DigestHex(v.text, 7), v.digest7);
  }
  // Every byte value once, starting with zero, so a digest that stopped at a null byte would fail
  // here.
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  EXPECT_EQ(DigestHex(all, 7), "838f2ac14bedef");
  EXPECT_EQ(DigestHex("password", 128),
            "a948f1269fe8a018970cf319f56045b90ad83a26a833e1bbf6b17274c0fe711ebbb985b0504bce28"
            "5098ab14eff8103e8f5057479e615d3631630e769d83feb3a2df2dcbb200c8c7d4905c3241d7e85f"
            "eb31fd913e5aab088a3db896458613cd048a89162ee8f55626f1ec9d67e79fbf8f9a862cd07f8bf8"
            "f0ae978a1491cf0b");
}

TEST(SapphireDigest, OutputIsAStreamAndInputMayComeInPieces) {
  // Twelve hex digits are six bytes: a shorter digest must be the start of a longer one.
  EXPECT_EQ(DigestHex("login", 128).substr(0, 12), DigestHex("login", 6));
  SapphireDigest pieces;
  pieces.Update("pass");
  pieces.Update("word");
  EXPECT_EQ(Hex(pieces.Final<7>().data(), 7), DigestHex("password", 7));
}

TEST(PasswordKey, DerivesSevenBytesAndZeroesTheRest) {
  PasswordKey key;
  EXPECT_EQ(key.keyLength, 16);
  // Filled with 0xEE first, so that bytes 7 to 15 read as zero only if SetFromText clears them.
  key.keyBytes.fill(0xEE);
  key.SetFromText("password");
  EXPECT_EQ(key.keyLength, 7);
  EXPECT_EQ(Hex(key.keyBytes.data(), 16), "a948f1269fe8a0000000000000000000");

  PasswordKey empty;
  empty.SetFromText("");
  EXPECT_EQ(Hex(empty.keyBytes.data(), 7), "c1e0df6ce706a3");

  PasswordKey other;
  other.SetFromText("passwore");
  EXPECT_NE(other, key);
  other.CopyFrom(key);
  EXPECT_EQ(other, key);
}

}  // namespace
