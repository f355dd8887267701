// The store of sealed-file keys: keys come back only under the login
// password, records are whole or refused, two writers lose nothing, a full
// disk changes nothing, and its name tells nothing about the password.
#include "protect/store/sealed_key_store.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include "platform/desktop/atomic_file.h"
#include "protect/sealed/sealed_stream.h"
#include "tests/support/test_paths.h"

namespace {

using Result = SealedKeyStore::Result;
constexpr sealed::Cost kTestCost = sealed::kMinCost;

// An ASSERT cannot be used in a function that returns a value, so a failed derivation is recorded
// and the caller goes on with a key that was not derived.
sealed::MasterKey NewKey(const char* password) {
  sealed::MasterKey key;
  EXPECT_EQ(sealed::MasterKey::DeriveNew(password, kTestCost, key), sealed::Status::Ok);
  return key;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// The stream is a temporary that closes at the end of the statement, so the bytes are written out
// before the caller reads or opens the file again.
void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class SealedKeyStoreTest : public testing::Test {
 protected:
  SealedKeyStoreTest() : path_(SealedKeyStore::PathFor(scratch_.path().string(), "ann")) {}

  // The keys the store gives under `password`.
  Result Keys(const char* password, sealed::KeyRing& ring, std::size_t& damaged) {
    // Opens the file afresh, so what comes back was read from disk and not remembered by the
    // object that added it. When Open fails, ring and damaged keep whatever they held before the
    // call.
    SealedKeyStore store;
    const Result opened = SealedKeyStore::Open(path_, password, store);
    if (opened != Result::Ok) return opened;
    return store.ReadKeys(ring, damaged);
  }
  // The header of a file sealed with `key`.
  static sealed::Header SealedHeader(const sealed::MasterKey& key) {
    class Collect final : public sealed::Sink {
     public:
      sealed::Status Write(const std::uint8_t* data, std::size_t size) override {
        bytes.insert(bytes.end(), data, data + size);
        return sealed::Status::Ok;
      }
      std::vector<std::uint8_t> bytes;
    } out;
    // An empty original is enough, because only the header is wanted, to look up its key in a
    // ring.
    const sealed::MemorySource nothing(nullptr, 0);
    EXPECT_EQ(sealed::Seal(key, {"a.txt", "text/plain", ""}, nothing, out), sealed::Status::Ok);
    sealed::Header header;
    EXPECT_EQ(sealed::DecodeHeader(out.bytes.data(), out.bytes.size(), header), sealed::Status::Ok);
    return header;
  }

  // Declared before path_, whose initializer asks it for the folder: members are built in the
  // order they are declared.
  testpaths::ScratchDir scratch_;
  std::string path_;
};

TEST_F(SealedKeyStoreTest, KeysComeBackUnderTheLoginPasswordOnly) {
  SealedKeyStore store;
  std::error_code error;
  ASSERT_EQ(SealedKeyStore::Create(path_, "login pw", kTestCost, store, error), Result::Ok);
  const sealed::MasterKey a = NewKey("a"), b = NewKey("b");
  ASSERT_EQ(store.Add(a, error), Result::Ok);
  ASSERT_EQ(store.Add(b, error), Result::Ok);
  struct stat info {};
  ASSERT_EQ(::stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // A header of 64 bytes and one record of 96 for each key, 256 bytes here. The tests below count
  // their offsets and file sizes from these two numbers.
  EXPECT_EQ(info.st_size, 64 + 2 * 96);

  sealed::KeyRing ring;
  std::size_t damaged = 0;
  ASSERT_EQ(Keys("login pw", ring, damaged), Result::Ok);
  // The ring's keys open files sealed with the stored keys.
  for (const sealed::MasterKey* key : {&a, &b}) {
    EXPECT_NE(ring.Find(SealedHeader(*key)), nullptr);
  }
  // A key that was never added must not be found, so Find cannot pass by returning just any key it
  // holds.
  EXPECT_EQ(ring.Find(SealedHeader(NewKey("c"))), nullptr);
  EXPECT_FALSE(ring.Empty());
  sealed::KeyRing none;
  EXPECT_EQ(Keys("login PW", none, damaged), Result::WrongPassword);
  EXPECT_TRUE(none.Empty());
  EXPECT_EQ(Keys("", none, damaged), Result::WrongPassword);
}

TEST_F(SealedKeyStoreTest, TheNameDependsOnTheUserAlone) {
  const std::string folder = scratch_.path().string();
  EXPECT_EQ(SealedKeyStore::PathFor(folder, "ann"), path_);
  EXPECT_NE(SealedKeyStore::PathFor(folder, "bob"), path_);
  EXPECT_EQ(path_.find("ann"), std::string::npos);
}

TEST_F(SealedKeyStoreTest, ADamagedRecordIsToldAndTheOthersStillRead) {
  SealedKeyStore store;
  std::error_code error;
  ASSERT_EQ(SealedKeyStore::Create(path_, "pw", kTestCost, store, error), Result::Ok);
  for (const char* password : {"1", "2", "3"})
    ASSERT_EQ(store.Add(NewKey(password), error), Result::Ok);
  std::string bytes = ReadAll(path_);
  // Byte 200 of the file: records start at 64, so the second covers bytes 160 to 255.
  bytes[64 + 96 + 40] ^= 1;  // inside the second record
  WriteAll(path_, bytes);
  sealed::KeyRing ring;
  std::size_t damaged = 0;
  // Damaged is a report here, not a stop: the ring still receives keys from the other records.
  EXPECT_EQ(Keys("pw", ring, damaged), Result::Damaged);
  EXPECT_EQ(damaged, 1u);
  EXPECT_FALSE(ring.Empty());

  // A record cut short at the end (a writer that died) is passed over, and
  // the next append starts where a record should.
  bytes = ReadAll(path_);
  // Three records end at 352 bytes, so the cut to 342 leaves 86 bytes of the third. The count
  // stays 1 because it covers the flipped record and not the cut one.
  WriteAll(path_, bytes.substr(0, bytes.size() - 10));
  EXPECT_EQ(Keys("pw", ring, damaged), Result::Damaged);
  EXPECT_EQ(damaged, 1u);
  // The store object dates from before the file was rewritten, so Add has to go by the file's
  // present length. The 86 leftover bytes give way to the new record, which makes 352 bytes and
  // not 342 + 96 = 438.
  ASSERT_EQ(store.Add(NewKey("4"), error), Result::Ok);
  EXPECT_EQ(std::filesystem::file_size(path_), 64u + 3 * 96);

  // Another file, a changed header, a hostile cost.
  for (const std::size_t at : {std::size_t{0}, std::size_t{16}, std::size_t{30}, std::size_t{50}}) {
    // Read again on each pass, so the flips do not add up and each copy differs in one header
    // byte. The copy goes to another path, which leaves the store itself as it was.
    std::string changed = ReadAll(path_);
    changed[at] ^= 1;
    WriteAll(path_ + ".x", changed);
    SealedKeyStore other;
    const Result r = SealedKeyStore::Open(path_ + ".x", "pw", other);
    EXPECT_TRUE(r == Result::Damaged || r == Result::WrongPassword) << at;
  }
  std::string hostile = ReadAll(path_);
  hostile[20] = 11;  // passes
  WriteAll(path_ + ".x", hostile);
  SealedKeyStore other;
  // The password is right and the header has been changed, yet the answer must name the cost, not
  // damage or a wrong password.
  EXPECT_EQ(SealedKeyStore::Open(path_ + ".x", "pw", other), Result::CostTooHigh);
  EXPECT_EQ(SealedKeyStore::Open(scratch_.path().string() + "/none.kss", "pw", other),
            Result::NoStore);
}

TEST_F(SealedKeyStoreTest, AFullDiskLeavesTheStoreAsItWas) {
  SealedKeyStore store;
  std::error_code error;
  ASSERT_EQ(SealedKeyStore::Create(path_, "pw", kTestCost, store, error), Result::Ok);
  ASSERT_EQ(store.Add(NewKey("1"), error), Result::Ok);
  const std::string before = ReadAll(path_);
  platform::SetAtomicWriteFaultForTesting(40);
  // An EXPECT and not an ASSERT: a failed ASSERT would return before the fault is cleared and
  // leave it set for later writes in this process.
  EXPECT_EQ(store.Add(NewKey("2"), error), Result::WriteFailed);
  platform::ClearAtomicWriteFaultForTesting();
  EXPECT_TRUE(error) << "the reason is told";
  EXPECT_EQ(ReadAll(path_), before);
}

TEST_F(SealedKeyStoreTest, TwoWritersAtOnceLoseNoRecord) {
  SealedKeyStore store;
  std::error_code error;
  ASSERT_EQ(SealedKeyStore::Create(path_, "pw", kTestCost, store, error), Result::Ok);
  const sealed::MasterKey key = NewKey("k");
  constexpr int kEach = 100;
  // Each writer opens its own store object, so the two share the file and not a store in memory;
  // whatever keeps their appends apart has to work between separate objects.
  auto writer = [&] {
    SealedKeyStore mine;
    ASSERT_EQ(SealedKeyStore::Open(path_, "pw", mine), Result::Ok);
    for (int i = 0; i < kEach; ++i) {
      std::error_code e;
      // A failed ASSERT leaves only this lambda, not the test; the size check after the joins then
      // shows the records that were not added.
      ASSERT_EQ(mine.Add(key, e), Result::Ok);
    }
  };
  std::thread first(writer), second(writer);
  first.join();
  second.join();
  // 200 records make 19264 bytes. The size shows that none was lost or written over, and reading
  // them back without damage shows that none was torn or mixed with the other writer's.
  EXPECT_EQ(std::filesystem::file_size(path_), 64u + 2 * kEach * 96);
  sealed::KeyRing ring;
  std::size_t damaged = 0;
  EXPECT_EQ(Keys("pw", ring, damaged), Result::Ok);
  EXPECT_EQ(damaged, 0u);
}

}  // namespace
