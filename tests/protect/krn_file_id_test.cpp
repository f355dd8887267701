/*
 * Checks how a file id is made, copied and compared. Generate must give a new id on each call,
 * while GenerateFrom takes the random bytes as an argument, so its result can be repeated and each
 * input varied by itself.
 */
#include "protect/krn_file_id.h"

#include <gtest/gtest.h>

namespace {

TEST(KrnFileId, NewIdIsZeroAndCopiesCompareEqual) {
  KrnFileId id;
  EXPECT_EQ(id.bytes, (std::array<std::uint8_t, 128>{}));
  ASSERT_TRUE(id.Generate("/home/a/x.krn", "Ann"));
  KrnFileId copy;
  EXPECT_FALSE(copy.Equals(id));
  copy.CopyFrom(id);
  EXPECT_TRUE(copy.Equals(id));
  // Changing the last byte shows that the comparison reaches the end of the id.
  copy.bytes[127] ^= 1;
  EXPECT_FALSE(copy.Equals(id));
}

TEST(KrnFileId, SavesOfTheSamePathInOneSecondGetDifferentIds) {
  KrnFileId first;
  KrnFileId second;
  ASSERT_TRUE(first.Generate("/home/a/x.krn", "Ann"));
  // Both calls get the same arguments, so the ids can only differ through what Generate adds
  // itself.
  ASSERT_TRUE(second.Generate("/home/a/x.krn", "Ann"));
  EXPECT_FALSE(first.Equals(second));
}

TEST(KrnFileId, IdIsTheDigestOfReducedRandomBytesPathAndOwner) {
  std::array<std::uint8_t, 16> random{};
  random.fill(7);
  KrnFileId a;
  a.GenerateFrom(random, "/p/a.krn", "Ann");
  KrnFileId again;
  again.GenerateFrom(random, "/p/a.krn", "Ann");
  EXPECT_TRUE(a.Equals(again));

  KrnFileId otherPath;
  otherPath.GenerateFrom(random, "/p/b.krn", "Ann");
  EXPECT_FALSE(a.Equals(otherPath));

  // The path and owner are fed one after the other, without separator.
  KrnFileId moved;
  // Both calls feed the same joined text, "/p/a.krnAnn".
  moved.GenerateFrom(random, "/p/a.krnA", "nn");
  EXPECT_TRUE(a.Equals(moved));

  // Random bytes are reduced to 0..254, so 255 and 0 give the same id.
  std::array<std::uint8_t, 16> zeros{};
  std::array<std::uint8_t, 16> twoFiftyFive{};
  twoFiftyFive.fill(255);
  KrnFileId fromZero;
  fromZero.GenerateFrom(zeros, "x", "");
  KrnFileId fromMax;
  fromMax.GenerateFrom(twoFiftyFive, "x", "");
  EXPECT_TRUE(fromZero.Equals(fromMax));
}

}  // namespace
