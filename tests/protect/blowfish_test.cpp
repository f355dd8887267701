/*
 * Checks the Blowfish cipher against published vectors, then checks how it treats buffers, keys
 * and failed allocations. A BlowfishSchedule must accept a key through SetKey before its buffer
 * calls work, and it can then be used for many buffers. BlowfishEncryptBuffer and
 * BlowfishDecryptBuffer take a PasswordKey instead and report 1 or 0. Both routes work in place on
 * whole eight-byte blocks. The allocation tests rely on a failure hook and a live block count in
 * the platform layer, which tests in the same process share.
 */
#include "protect/blowfish.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/memory_block.h"

namespace {

// Reads two digits per byte. A single digit left at the end is dropped, and std::stoul throws if a
// pair does not start with a hex digit.
std::vector<std::uint8_t> FromHex(const std::string& hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

// Writes upper-case digits because the results are compared as text with the upper-case tables
// below.
std::string ToHex(const std::uint8_t* bytes, std::size_t n) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// Key, clear block and cipher block are each 16 hex digits, or eight bytes.
struct EcbVector {
  const char* key;
  const char* clear;
  const char* cipher;
};

// Eric Young's Blowfish ECB test vectors (the DES validation set run through
// Blowfish), as published beside the cipher's description in "vectors.txt".
const EcbVector kEcbVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

TEST(Blowfish, PublishedEcbVectorsEncipherAndDecipher) {
  for (const EcbVector& v : kEcbVectors) {
    SCOPED_TRACE(std::string("key ") + v.key + " clear " + v.clear);
    const auto key = FromHex(v.key);
    // A new schedule for each vector keeps one key's state from affecting the next.
    BlowfishSchedule schedule;
    ASSERT_EQ(schedule.SetKey(key.data(), key.size()), kErrNone);
    auto block = FromHex(v.clear);
    ASSERT_TRUE(schedule.EncryptBuffer(block.data(), block.size()));
    EXPECT_EQ(ToHex(block.data(), block.size()), v.cipher);
    // The block still holds the cipher text just produced, so deciphering in place must bring back
    // the clear text.
    ASSERT_TRUE(schedule.DecryptBuffer(block.data(), block.size()));
    EXPECT_EQ(ToHex(block.data(), block.size()), v.clear);
  }
}

// The set_key part of the same file: the block FEDCBA9876543210 under the
// first n bytes of F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677. Keys
// shorter than 72 bytes are used cyclically, so these check the cycling for
// every length up to 24 (the 7-byte row is the length of a password's key).
const char* const kSetKeyCiphers[] = {
    "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05",
    "B39E44481BDB1E6E", "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82",
    "15750E7A4F4EC577", "122BA70B3AB64AE0", "3A833C9AFFC537F6", "9409DA87A90F6BF2",
    "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F", "93142887EE3BE15C",
    "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
    "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
};

TEST(Blowfish, PublishedVariableKeyLengthVectors) {
  const auto fullKey = FromHex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
  // Each length uses the first n bytes of the same key, and its result stands at index n - 1.
  // Seven bytes, for example, belong to index 6, 8BB77032F960629D.
  for (std::size_t n = 1; n <= fullKey.size(); ++n) {
    SCOPED_TRACE("key length " + std::to_string(n));
    BlowfishSchedule schedule;
    ASSERT_EQ(schedule.SetKey(fullKey.data(), n), kErrNone);
    auto block = FromHex("FEDCBA9876543210");
    ASSERT_TRUE(schedule.EncryptBuffer(block.data(), block.size()));
    EXPECT_EQ(ToHex(block.data(), block.size()), kSetKeyCiphers[n - 1]);
  }
}

TEST(Blowfish, PasswordKeyUsesItsFirstKeyLengthBytes) {
  PasswordKey key;
  const auto bytes = FromHex("F0E1D2C3B4A596");
  std::copy(bytes.begin(), bytes.end(), key.keyBytes.begin());
  key.keyBytes[7] = 0xAA;  // beyond keyLength: must not take part
  // The length decides how much of the array is used. Seven bytes of this key must give the 7-byte
  // result of the published list, which would not come out if the 0xAA took part.
  key.keyLength = 7;
  auto block = FromHex("FEDCBA9876543210");
  ASSERT_EQ(BlowfishEncryptBuffer(block.data(), block.size(), key), 1);
  EXPECT_EQ(ToHex(block.data(), block.size()), "8BB77032F960629D");
  ASSERT_EQ(BlowfishDecryptBuffer(block.data(), block.size(), key), 1);
  EXPECT_EQ(ToHex(block.data(), block.size()), "FEDCBA9876543210");
}

// Enciphering covers length / 8 * 8 bytes and leaves the rest as clear text. A caller whose data
// is not a multiple of eight long must expect an unciphered tail, and a buffer under eight bytes
// succeeds without any change.
TEST(Blowfish, BuffersAreProcessedInWholeIndependentBlocks) {
  PasswordKey key;
  key.SetFromText("blocks");
  struct Case {
    const char* name;
    std::size_t length;
  };
  for (const Case& c :
       {Case{"five bytes stay as they are", 5}, Case{"one block", 8},
        Case{"twelve bytes change the first eight", 12}, Case{"three blocks and a tail", 27}}) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> data(c.length);
    // The values repeat every eight bytes, so all whole blocks start out equal, which the codebook
    // comparison below needs.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i % 8);
    const auto original = data;
    ASSERT_EQ(BlowfishEncryptBuffer(data.data(), data.size(), key), 1);
    // Integer division drops the tail: 27 gives 24, 12 gives 8 and 5 gives 0.
    const std::size_t whole = c.length / 8 * 8;
    for (std::size_t i = whole; i < c.length; ++i) EXPECT_EQ(data[i], original[i]) << "byte " << i;
    for (std::size_t b = 0; b < whole; b += 8) {
      EXPECT_NE(std::vector<std::uint8_t>(data.begin() + b, data.begin() + b + 8),
                std::vector<std::uint8_t>(original.begin() + b, original.begin() + b + 8));
      // Electronic codebook: equal clear blocks give equal cipher blocks.
      EXPECT_TRUE(std::equal(data.begin(), data.begin() + 8, data.begin() + b));
    }
    ASSERT_EQ(BlowfishDecryptBuffer(data.data(), data.size(), key), 1);
    EXPECT_EQ(data, original);
  }
}

TEST(Blowfish, LongBuffersGiveWhatBlockByBlockGives) {
  const auto key = FromHex("0123456789ABCDEFF0E1D2C3B4A59687");
  BlowfishSchedule schedule;
  ASSERT_EQ(schedule.SetKey(key.data(), key.size()), kErrNone);
  // The lengths stand for four blocks, five blocks, eight blocks with a 7-byte tail, and 33
  // blocks. The buffer call must agree with single blocks at each of them.
  for (std::size_t length : {32u, 40u, 71u, 264u}) {
    SCOPED_TRACE("length " + std::to_string(length));
    std::vector<std::uint8_t> data(length);
    // The pattern repeats only after 256 bytes, so neighbouring blocks differ and a block written
    // to the wrong place would show.
    for (std::size_t i = 0; i < length; ++i) data[i] = static_cast<std::uint8_t>(i * 29 + 3);
    auto expected = data;
    // Stops before an incomplete block, so the last 7 of the 71 bytes stay clear in the expected
    // data too.
    for (std::size_t off = 0; off + 8 <= length; off += 8) {
      // Each half is loaded with its first byte highest. That byte is widened to 32 unsigned bits
      // first, because shifting a promoted int by 24 could reach its sign bit.
      std::uint32_t l = (std::uint32_t{expected[off]} << 24) | (expected[off + 1] << 16) |
                        (expected[off + 2] << 8) | expected[off + 3];
      std::uint32_t r = (std::uint32_t{expected[off + 4]} << 24) | (expected[off + 5] << 16) |
                        (expected[off + 6] << 8) | expected[off + 7];
      schedule.EncryptBlock(l, r);
      // The halves are stored in the same order as they were loaded, with shifts of 24, 16, 8 and
      // 0.
      for (int i = 0; i < 4; ++i) {
        expected[off + i] = static_cast<std::uint8_t>(l >> (24 - 8 * i));
        expected[off + 4 + i] = static_cast<std::uint8_t>(r >> (24 - 8 * i));
      }
    }
    auto ciphered = data;
    ASSERT_TRUE(schedule.EncryptBuffer(ciphered.data(), ciphered.size()));
    EXPECT_EQ(ciphered, expected);
    ASSERT_TRUE(schedule.DecryptBuffer(ciphered.data(), ciphered.size()));
    EXPECT_EQ(ciphered, data);
  }
}

// Enciphering must leave the schedule unchanged. If a buffer altered it, the second or third round
// would differ from the call that starts from the key again.
TEST(Blowfish, KeptScheduleEnciphersLikeAFreshOneForEveryBuffer) {
  PasswordKey key;
  key.SetFromText("reuse");
  BlowfishSchedule schedule;
  ASSERT_EQ(schedule.SetKey(key), kErrNone);
  for (int round = 0; round < 3; ++round) {
    std::vector<std::uint8_t> kept(64, static_cast<std::uint8_t>(round));
    auto fresh = kept;
    ASSERT_TRUE(schedule.EncryptBuffer(kept.data(), kept.size()));
    ASSERT_EQ(BlowfishEncryptBuffer(fresh.data(), fresh.size(), key), 1);
    EXPECT_EQ(kept, fresh);
  }
}

TEST(Blowfish, ScheduleThatCannotBeSetUpNeverPassesClearTextOn) {
  PasswordKey key;
  key.SetFromText("memory");
  std::vector<std::uint8_t> clear(24, 0x5A);

  auto data = clear;
  // Makes the next block allocation fail, the one the call needs for its schedule.
  platform::FailNthBlockAllocationForTesting(1);
  EXPECT_EQ(BlowfishEncryptBuffer(data.data(), data.size(), key), 0);
  // On failure the enciphering call wipes the whole buffer, so a caller that ignores the 0 passes
  // on zeros and not the clear text.
  EXPECT_EQ(data, std::vector<std::uint8_t>(24, 0)) << "clear text left in the buffer";

  data = clear;
  platform::FailNthBlockAllocationForTesting(1);
  EXPECT_EQ(BlowfishDecryptBuffer(data.data(), data.size(), key), 0);
  // A failed deciphering call leaves its input alone, so the data is still there for another
  // attempt.
  EXPECT_EQ(data, clear);

  BlowfishSchedule schedule;
  platform::FailNthBlockAllocationForTesting(1);
  EXPECT_EQ(schedule.SetKey(key), kErrNoMemory);
  EXPECT_FALSE(schedule.IsReady());
  data = clear;
  // Unlike the function that takes a PasswordKey, a schedule that is not ready refuses without
  // wiping. Its caller must check the result, because the clear text is still in the buffer.
  EXPECT_FALSE(schedule.EncryptBuffer(data.data(), data.size()));
  EXPECT_EQ(data, clear);
  // The hook is shared by the whole process, so it is reset before other tests run.
  platform::FailNthBlockAllocationForTesting(0);
}

TEST(Blowfish, KeyLengthsThatCannotBeScheduledAreRefused) {
  // Lengths of zero, below zero and 17 are refused for a PasswordKey, although a schedule given
  // raw bytes takes up to 72.
  for (int length : {0, -1, 17}) {
    SCOPED_TRACE(length);
    PasswordKey key;
    key.keyLength = length;
    std::vector<std::uint8_t> data(8, 1);
    EXPECT_EQ(BlowfishEncryptBuffer(data.data(), data.size(), key), 0);
    // A refused key wipes the buffer in the same way as a failed allocation.
    EXPECT_EQ(data, std::vector<std::uint8_t>(8, 0));
  }
  BlowfishSchedule schedule;
  std::uint8_t longKey[73] = {};
  // 72 bytes is the longest raw key accepted. The same object takes it right after refusing 73, so
  // a refusal does not spoil the schedule.
  EXPECT_EQ(schedule.SetKey(longKey, 73), kErrParameter);
  EXPECT_EQ(schedule.SetKey(longKey, 72), kErrNone);
}

TEST(Blowfish, ScheduleIsReleasedWithItsObject) {
  // Blocks may already be live at this point, so only the difference from this count is compared.
  const long before = platform::LiveBlockCountForTesting();
  {
    BlowfishSchedule a;
    ASSERT_EQ(a.SetKey(reinterpret_cast<const std::uint8_t*>("key"), 3), kErrNone);
    // Moving hands over the one allocated block: the source is no longer ready, and the count
    // stays one above the start, where a copy would make it two.
    BlowfishSchedule b(std::move(a));
    EXPECT_FALSE(a.IsReady());
    EXPECT_TRUE(b.IsReady());
    EXPECT_EQ(platform::LiveBlockCountForTesting(), before + 1);
  }
  // Both objects are gone here. A count back at the start shows that the block was released once,
  // by its new owner, and not again by the emptied one.
  EXPECT_EQ(platform::LiveBlockCountForTesting(), before);
}

}  // namespace
