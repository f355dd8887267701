// Sealed files give back the original bytes and texts, whatever their size
// and however many threads seal and open them.
#include <gtest/gtest.h>

#include "protect/sealed/sealed_key_ring.h"
#include "tests/protect_sealed/sealed_test_support.h"

namespace {

using sealed::Status;
using sealedtest::Bytes;

// The texts are 9, 10 and 1 bytes long, and kRecordBytes below counts them by hand: with another
// name, type or author its sum of 30 must change too, or the size check and the boundary cases are
// off.
const sealed::Metadata kPhoto{"photo.jpg", "image/jpeg", "A"};
// The payload starts with the record of kPhoto's texts.
constexpr std::size_t kRecordBytes = 4 + 2 + 9 + 2 + 10 + 2 + 1;

// chunkShift is the base-2 logarithm of the chunk size, so 12 stands for chunks of 4096 bytes.
// originalBytes leaves out the 30 bytes of the texts' record, which come first in the payload.
struct SizeCase {
  std::size_t originalBytes;
  int chunkShift;
};

class SealedRoundTrip : public testing::TestWithParam<SizeCase> {};

// Each size is sealed with one and with four threads and each result is opened with both, so a
// file must open whatever number of threads wrote it.
TEST_P(SealedRoundTrip, GivesBackTheBytesAndTexts) {
  const SizeCase c = GetParam();
  const sealed::MasterKey key = sealedtest::Key("correct horse");
  const Bytes original = sealedtest::Pattern(c.originalBytes);
  for (const int threads : {1, 4}) {
    const Bytes file = sealedtest::Seal(key, original, kPhoto, c.chunkShift, threads);
    const std::uint64_t payload = kRecordBytes + c.originalBytes;
    const std::uint64_t chunk = std::uint64_t{1} << c.chunkShift;
    // Rounds up to whole chunks, each of which adds one tag. With 4096-byte chunks, 4066 original
    // bytes make a payload of 4096 and one chunk; 4067 make 4097, and the single byte left over
    // costs a second chunk with its own tag.
    const std::uint64_t chunks = std::max<std::uint64_t>(1, (payload + chunk - 1) / chunk);
    EXPECT_EQ(file.size(), sealed::kHeaderBytes + payload + chunks * sealed::kTagBytes);
    for (const int openThreads : {1, 4}) {
      sealed::BufferSink out;
      ASSERT_EQ(sealedtest::Open(key, file, out, openThreads), Status::Ok);
      EXPECT_EQ(out.metadata, kPhoto);
      EXPECT_TRUE(out.bytes == original) << "threads " << threads << "/" << openThreads;
    }
  }
}

// Empty, one byte, payloads that end just before, at and after a chunk
// boundary, many chunks, and a large file in the default chunks.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SealedRoundTrip,
    testing::Values(SizeCase{0, 12}, SizeCase{1, 12}, SizeCase{4096 - kRecordBytes - 1, 12},
                    SizeCase{4096 - kRecordBytes, 12}, SizeCase{4096 - kRecordBytes + 1, 12},
                    SizeCase{3 * 4096 - kRecordBytes, 12}, SizeCase{200000, 12},
                    SizeCase{24u << 20, sealed::kChunkShift}));

TEST(SealedKeys, APasswordOpensOnlyItsFiles) {
  const sealed::MasterKey key = sealedtest::Key("correct horse");
  const Bytes file = sealedtest::Seal(key, sealedtest::Pattern(100), kPhoto);
  const sealed::MemorySource source(file.data(), file.size());
  {
    sealed::BufferSink out;
    EXPECT_EQ(sealed::OpenWithPassword("correct horse", source, out), Status::Ok);
    EXPECT_EQ(out.bytes, sealedtest::Pattern(100));
  }
  // Near misses: the empty password, one letter short, a trailing space and another case. Nothing
  // may be trimmed or folded before the password is tried, and a refused one must leave the sink
  // without a byte.
  for (const char* wrong : {"", "correct hors", "correct horse ", "Correct horse"}) {
    sealed::BufferSink out;
    EXPECT_EQ(sealed::OpenWithPassword(wrong, source, out), Status::WrongPassword) << wrong;
    EXPECT_TRUE(out.bytes.empty());
  }
  // The same salt and cost, another password: the key check tells.
  sealed::MasterKey other;
  ASSERT_EQ(sealed::MasterKey::Derive("battery staple", key.salt(), key.cost(), other), Status::Ok);
  sealed::BufferSink out;
  // Goes through the helper that takes a ready key, so sealed::Open itself has to notice the
  // mismatch here.
  EXPECT_EQ(sealedtest::Open(other, file, out), Status::WrongPassword);
}

TEST(SealedKeys, FilesOfOneKeyDifferInTheirIdAndNonces) {
  const sealed::MasterKey key = sealedtest::Key("pw");
  const Bytes a = sealedtest::Seal(key, sealedtest::Pattern(100), kPhoto);
  const Bytes b = sealedtest::Seal(key, sealedtest::Pattern(100), kPhoto);
  sealed::Header ha, hb;
  ASSERT_EQ(sealed::DecodeHeader(a.data(), a.size(), ha), Status::Ok);
  ASSERT_EQ(sealed::DecodeHeader(b.data(), b.size(), hb), Status::Ok);
  // The salt belongs to the master key, so both files share it; keyId and noncePrefix are new for
  // each file.
  EXPECT_EQ(ha.salt, hb.salt);
  EXPECT_NE(ha.keyId, hb.keyId);
  EXPECT_NE(ha.noncePrefix, hb.noncePrefix);
  // Skips the headers, which differ anyway by the fields above: the same bytes under the same key
  // must still be stored differently.
  EXPECT_NE(Bytes(a.begin() + sealed::kHeaderBytes, a.end()),
            Bytes(b.begin() + sealed::kHeaderBytes, b.end()));
}

TEST(SealedMetadata, RefusesNamesThatAreNotABaseName) {
  const sealed::MasterKey key = sealedtest::Key("pw");
  const sealed::MemorySource source(nullptr, 0);
  // Each entry has one bad text among acceptable ones. The name with a zero byte is built with its
  // length of 3, since a plain literal would end at the zero and lose the case.
  for (const sealed::Metadata& m :
       {sealed::Metadata{"", "image/png", ""}, sealed::Metadata{".", "image/png", ""},
        sealed::Metadata{"..", "image/png", ""}, sealed::Metadata{"a/b.png", "image/png", ""},
        sealed::Metadata{std::string("a\0b", 3), "image/png", ""},
        sealed::Metadata{std::string(256, 'n'), "image/png", ""}, sealed::Metadata{"a.png", "", ""},
        sealed::Metadata{"a.png", "image/ png", ""},
        sealed::Metadata{"a.png", "image/png", std::string(1025, 'a')}}) {
    sealedtest::VectorSink out;
    EXPECT_EQ(sealed::Seal(key, m, source, out), Status::BadMetadata) << m.name;
    EXPECT_TRUE(out.bytes.empty());
  }
}

TEST(SealedCost, RefusesACostPastTheCeilingBeforeDeriving) {
  sealed::MasterKey key;
  // The first cost is too high in its passes, the second in its memory (1 GiB and 1 KiB), the
  // third in both, at the largest 32-bit values.
  for (const sealed::Cost cost : {sealed::Cost{11, 8}, sealed::Cost{1, 1024 * 1024 + 1},
                                  sealed::Cost{0xffffffffu, 0xffffffffu}}) {
    EXPECT_EQ(sealed::MasterKey::Derive("pw", {}, cost, key), Status::CostTooHigh);
  }
  // The same key went through all three calls, so no refusal may leave it set.
  EXPECT_FALSE(key.IsSet());
}

}  // namespace

namespace {

TEST(SealedKeyRing, DerivesOncePerSaltAndKeepsOnlyKeysThatOpen) {
  const sealed::MasterKey batch = sealedtest::Key("run password");
  const Bytes a = sealedtest::Seal(batch, sealedtest::Pattern(10), kPhoto);
  const Bytes b = sealedtest::Seal(batch, sealedtest::Pattern(20), kPhoto);
  sealed::Header ha, hb;
  ASSERT_EQ(sealed::DecodeHeader(a.data(), a.size(), ha), Status::Ok);
  ASSERT_EQ(sealed::DecodeHeader(b.data(), b.size(), hb), Status::Ok);

  sealed::KeyRing ring;
  const sealed::MasterKey* key = nullptr;
  EXPECT_EQ(ring.KeyFor(ha, "another password", key), Status::WrongPassword);
  EXPECT_TRUE(ring.Empty());
  ASSERT_EQ(ring.KeyFor(ha, "run password", key), Status::Ok);
  // Addresses are compared, not key contents: the same pointer for the second header shows that
  // the ring reused its entry instead of deriving again. Do not follow it after Clear.
  const sealed::MasterKey* first = key;
  // The second file of the run needs no password: the ring's key opens it.
  EXPECT_EQ(ring.Find(hb), first);
  // The empty password would not derive this key, so Ok means the ring was searched before the
  // password was tried.
  ASSERT_EQ(ring.KeyFor(hb, "", key), Status::Ok);
  EXPECT_EQ(key, first);
  ring.Clear();
  EXPECT_EQ(ring.Find(hb), nullptr);
}

}  // namespace
