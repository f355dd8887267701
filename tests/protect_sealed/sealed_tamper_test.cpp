// Any change to a sealed file is refused with its own message: a flipped
// byte, a cut, an extension, swapped chunks, a header rewritten with another
// cost, salt or size.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/protect_sealed/sealed_test_support.h"

namespace {

using sealed::Status;
using sealedtest::Bytes;

const sealed::Metadata kText{"notes.txt", "text/plain", ""};
constexpr std::size_t kChunk = 4096;
constexpr std::size_t kStored = kChunk + sealed::kTagBytes;

class SealedTamper : public testing::Test {
 protected:
  // Three chunks: two full ones and a short last one.
  SealedTamper()
      : key_(sealedtest::Key("pw")),
        file_(sealedtest::Seal(key_, sealedtest::Pattern(2 * kChunk + 100), kText)) {}

  Status OpenFile(const Bytes& file) {
    sealed::BufferSink out;
    return sealedtest::Open(key_, file, out);
  }
  Status OpenWithPassword(const Bytes& file) {
    const sealed::MemorySource source(file.data(), file.size());
    sealed::BufferSink out;
    return sealed::OpenWithPassword("pw", source, out);
  }
  // The file with its header decoded, changed by `change` and encoded again
  // with a right checksum, as a forger would.
  template <typename Change>
  Bytes Rewritten(const Bytes& file, Change change) {
    sealed::Header header;
    EXPECT_EQ(sealed::DecodeHeader(file.data(), file.size(), header), Status::Ok);
    change(header);
    const auto bytes = sealed::EncodeHeader(header);
    Bytes out = file;
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
  }

  sealed::MasterKey key_;
  Bytes file_;
};

TEST_F(SealedTamper, EverySingleByteChangeIsRefused) {
  ASSERT_EQ(OpenFile(file_), Status::Ok);
  for (std::size_t at = 0; at < file_.size(); ++at) {
    for (const std::uint8_t flip : {0x01, 0xff}) {
      Bytes changed = file_;
      changed[at] ^= flip;
      const Status status = OpenFile(changed);
      if (at < sealed::kMagic.size()) {
        EXPECT_EQ(status, Status::NotSealed) << at;
      } else if (at == sealed::kVersionField) {
        EXPECT_TRUE(status == Status::NewerVersion || status == Status::Damaged) << at;
      } else {
        ASSERT_EQ(status, Status::Damaged) << "byte " << at << " ^ " << int{flip};
      }
    }
  }
}

TEST_F(SealedTamper, CutsAtAndBetweenChunkBoundariesAreRefused) {
  std::vector<std::size_t> lengths = {0, 4, sealed::kMagic.size(), sealed::kHeaderBytes - 1};
  for (std::size_t boundary = sealed::kHeaderBytes; boundary < file_.size(); boundary += kStored) {
    for (const std::size_t length :
         {boundary, boundary + 1, boundary + kStored / 2, boundary + kStored - 1}) {
      if (length < file_.size()) lengths.push_back(length);
    }
  }
  lengths.push_back(file_.size() - 1);
  for (const std::size_t length : lengths) {
    const Bytes cut(file_.begin(), file_.begin() + static_cast<std::ptrdiff_t>(length));
    const Status expected = length < sealed::kMagic.size() ? Status::NotSealed : Status::Damaged;
    EXPECT_EQ(OpenFile(cut), expected) << length;
  }
}

TEST_F(SealedTamper, ACutWithTheSizeRewrittenIsRefused) {
  // The last chunk dropped and the header made to say so: the chunk that is
  // now last was not sealed as the last one.
  Bytes cut(file_.begin(), file_.end() - static_cast<std::ptrdiff_t>(100 + sealed::kTagBytes));
  cut = Rewritten(cut, [](sealed::Header& h) { h.payloadBytes = 2 * kChunk; });
  EXPECT_EQ(OpenFile(cut), Status::Damaged);
}

TEST_F(SealedTamper, ExtensionsAreRefused) {
  Bytes longer = file_;
  longer.push_back(0);
  EXPECT_EQ(OpenFile(longer), Status::Damaged);

  // A copy of the first chunk after the last, with the size made to match.
  Bytes appended = file_;
  appended.insert(appended.end(), file_.begin() + sealed::kHeaderBytes,
                  file_.begin() + sealed::kHeaderBytes + kStored);
  EXPECT_EQ(OpenFile(appended), Status::Damaged);
}

TEST_F(SealedTamper, SwappedChunksAreRefused) {
  Bytes swapped = file_;
  const auto first = swapped.begin() + sealed::kHeaderBytes;
  std::swap_ranges(first, first + kStored, first + kStored);
  EXPECT_EQ(OpenFile(swapped), Status::Damaged);
}

TEST_F(SealedTamper, AHeaderRewrittenWithOtherValuesIsRefused) {
  // What only the chunks depend on: the chunks tell.
  EXPECT_EQ(OpenFile(Rewritten(file_, [](sealed::Header& h) { h.chunkShift = 13; })),
            Status::Damaged);
  EXPECT_EQ(OpenFile(Rewritten(file_, [](sealed::Header& h) { h.noncePrefix[3] ^= 1; })),
            Status::Damaged);
  EXPECT_EQ(OpenFile(Rewritten(file_, [](sealed::Header& h) { h.payloadBytes -= 1; })),
            Status::Damaged);
  // What decides the key: the password no longer gives it, which is all a
  // reader can know.
  EXPECT_EQ(OpenWithPassword(Rewritten(file_, [](sealed::Header& h) { h.salt[0] ^= 1; })),
            Status::WrongPassword);
  EXPECT_EQ(OpenWithPassword(Rewritten(file_, [](sealed::Header& h) { h.cost.ops = 2; })),
            Status::WrongPassword);
  EXPECT_EQ(OpenWithPassword(Rewritten(file_, [](sealed::Header& h) { h.keyId ^= 1; })),
            Status::WrongPassword);
  // A size no file has: refused before anything is allocated for it.
  EXPECT_EQ(OpenFile(Rewritten(file_,
                               [](sealed::Header& h) { h.payloadBytes = std::uint64_t{1} << 61; })),
            Status::Damaged);
}

TEST_F(SealedTamper, AHeaderFromAnotherFileIsRefused) {
  const Bytes other = sealedtest::Seal(key_, sealedtest::Pattern(2 * kChunk + 100, 7), kText);
  Bytes mixed = file_;
  std::copy(other.begin(), other.begin() + sealed::kHeaderBytes, mixed.begin());
  EXPECT_EQ(OpenFile(mixed), Status::Damaged);
}

TEST_F(SealedTamper, HostileCostsAreRefusedBeforeDeriving) {
  for (const sealed::Cost cost : {sealed::Cost{11, 8}, sealed::Cost{1, 1024 * 1024 + 1},
                                  sealed::Cost{0xffffffffu, 0xffffffffu}}) {
    EXPECT_EQ(OpenWithPassword(Rewritten(file_, [cost](sealed::Header& h) { h.cost = cost; })),
              Status::CostTooHigh);
  }
}

}  // namespace
