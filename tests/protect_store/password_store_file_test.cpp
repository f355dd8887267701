/*
 * Exercises the password store on files in a scratch folder: naming, creating, appending, reading
 * back, and what happens when a file is damaged or a write fails. A store is a 10-byte magic
 * followed by records of 144 bytes, and the sizes and offsets in the tests are built from these
 * two numbers. The login alone decides the file name, while login and prefix together decide how
 * the records are enciphered. CreateStore has to run before AppendRecord. Record(n) yields the
 * same record for the same n, so tests rebuild the expected value instead of keeping it.
 */
#include "protect/store/password_store_file.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/desktop/app_data_folder.h"
#include "platform/desktop/atomic_file.h"
#include "protect/sapphire_digest.h"
#include "protect/store/store_prefix.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The login the committed fixtures and the fuzz target use.
constexpr std::string_view kFixtureLogin = "fixture-passwordfixture-user";
// The committed fixture files were written under this prefix as well as the login above; changing
// either one means regenerating them.
constexpr std::string_view kFixturePrefix = "Kp";

// A file that cannot be opened gives an empty vector, so comparing a store with a missing fixture
// fails, as even an empty store has 10 bytes.
Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The "random" bytes are all n, which makes the file id repeatable; the comparison with the
// committed fixtures depends on that.
StoredPassword Record(int n) {
  StoredPassword r;
  r.key.SetFromText("file password " + std::to_string(n));
  std::array<std::uint8_t, KrnFileId::kRandomBytes> random{};
  random.fill(static_cast<std::uint8_t>(n));
  r.fileId.GenerateFrom(random, "/pics/file" + std::to_string(n) + ".krn", "Ann Lee");
  r.path = "/pics/file" + std::to_string(n) + ".krn";
  return r;
}

class PasswordStoreFileTest : public ::testing::Test {
 protected:
  // Each call makes a new store object over the same folder, so two objects with different
  // prefixes can be pointed at the same file.
  PasswordStoreFile Store(std::string_view prefix = kFixturePrefix) const {
    return PasswordStoreFile(prefix, scratch_.path().string());
  }
  testpaths::ScratchDir scratch_;
};

TEST_F(PasswordStoreFileTest, NameIsTwelveLowerCaseHexDigitsOfTheLoginDigest) {
  PasswordStoreFile store = Store();
  // Find a login whose digest has a byte below 16, to see its leading zero.
  for (int i = 0;; ++i) {
    // Bounds the search. Six bytes are all 16 or more with a chance of (15/16)^6, about 68%, so
    // roughly one login in three qualifies and the loop ends early.
    ASSERT_LT(i, 1000);
    std::string login = "login" + std::to_string(i);
    SapphireDigest digest;
    digest.Update(login);
    auto bytes = digest.Final<6>();
    if (std::none_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b < 16; })) continue;
    // Twelve digits and the final null. Each snprintf call writes two digits and a null that the
    // next call overwrites; the last null lands in hex[12].
    char hex[13];
    for (int k = 0; k < 6; ++k)
      std::snprintf(hex + 2 * k, 3, "%02x", bytes[static_cast<std::size_t>(k)]);
    EXPECT_EQ(store.StoreFileName(login), scratch_.path().string() + "/" + hex + ".ksf");
    break;
  }
  const std::string name = store.StoreFileName("secretann");
  EXPECT_EQ(name, store.StoreFileName("secretann"));
  EXPECT_NE(name, store.StoreFileName("secretAnn"));
  EXPECT_NE(name, store.StoreFileName("Secretann"));
  EXPECT_EQ(name, Store("Zz").StoreFileName("secretann")) << "the prefix changes the key only";
}

TEST_F(PasswordStoreFileTest, DefaultFolderIsTheApplicationDataFolder) {
  // No folder is passed here, unlike in Store(), so the store has to choose its default one.
  PasswordStoreFile store(protect::DefaultStorePrefix());
  EXPECT_EQ(fs::path(store.StoreFileName("x")).parent_path().string(),
            platform::AppDataFolderPath());
  EXPECT_EQ(protect::DefaultStorePrefix(), KORRIN_EXPECTED_STORE_PREFIX);
}

TEST_F(PasswordStoreFileTest, RecordsAppendAndReadBackInOrder) {
  PasswordStoreFile store = Store();
  const std::string login = "pwuser";
  ASSERT_TRUE(store.CreateStore(login));
  const std::string file = store.StoreFileName(login);
  // Just the magic: a new store has no records.
  EXPECT_EQ(fs::file_size(file), 10U);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600U) << "the store holds keys";

  StoredPassword wide = Record(3);
  wide.key.keyBytes.fill(0xAB);  // bytes past the 7th are not kept
  wide.key.keyLength = 16;
  for (const StoredPassword& r : {Record(1), Record(2), wide})
    ASSERT_TRUE(store.AppendRecord(login, r));
  EXPECT_EQ(fs::file_size(file), 442U);

  std::vector<StoredPassword> records;
  ASSERT_TRUE(store.ReadStore(login, records));
  ASSERT_EQ(records.size(), 3U);
  // Only the first two records compare whole; the third had its key widened to 16 bytes and is
  // checked by itself below.
  for (std::size_t i = 0; i < 2; ++i) {
    const StoredPassword expected = Record(static_cast<int>(i) + 1);
    EXPECT_EQ(records[i].key, expected.key) << i;
    EXPECT_EQ(records[i].key.keyLength, 7);
    EXPECT_TRUE(records[i].fileId.Equals(expected.fileId)) << i;
    // Record() sets a path, but the store does not give it back.
    EXPECT_EQ(records[i].path, "");
  }
  // The length comes back as 7 although 16 was stored: byte 6 is the last one kept, and those
  // after it read as zero.
  EXPECT_EQ(records[2].key.keyLength, 7);
  EXPECT_EQ(records[2].key.keyBytes[6], 0xAB);
  EXPECT_EQ(records[2].key.keyBytes[7], 0);
  EXPECT_EQ(records[2].key.keyBytes[15], 0);
}

TEST_F(PasswordStoreFileTest, PartialRecordAtTheEndIsIgnored) {
  PasswordStoreFile store = Store();
  ASSERT_TRUE(store.CreateStore("u"));
  ASSERT_TRUE(store.AppendRecord("u", Record(1)));
  {
    std::ofstream out(store.StoreFileName("u"), std::ios::binary | std::ios::app);
    // 100 bytes are less than a 144-byte record, so the read must succeed and return just the
    // whole record before them.
    out << std::string(100, 'z');
  }
  std::vector<StoredPassword> records;
  ASSERT_TRUE(store.ReadStore("u", records));
  ASSERT_EQ(records.size(), 1U);
  EXPECT_TRUE(records[0].fileId.Equals(Record(1).fileId));
}

TEST_F(PasswordStoreFileTest, FileWithoutMagicIsNoStore) {
  PasswordStoreFile store = Store();
  const std::string file = store.StoreFileName("u");
  // The second case is one byte short of the magic. The third has the right length and a full
  // record's worth of data behind it, so only its tenth byte can get it refused.
  struct Case {
    const char* what;
    std::string contents;
  } cases[] = {
      {"empty", ""},
      {"short magic", "KorrinSaf"},
      {"other magic", "KorrinSafX" + std::string(144, 'r')},
  };
  for (const Case& c : cases) {
    // The temporary stream truncates what the previous case left and closes at the end of the
    // statement, so the contents are in place before the store reads them.
    std::ofstream(file, std::ios::binary) << c.contents;
    std::vector<StoredPassword> records;
    EXPECT_FALSE(store.StoreExists("u")) << c.what;
    EXPECT_FALSE(store.ReadStore("u", records)) << c.what;
    EXPECT_TRUE(records.empty()) << c.what;
  }
  fs::remove(file);
  std::vector<StoredPassword> records;
  EXPECT_FALSE(store.StoreExists("u"));
  EXPECT_FALSE(store.ReadStore("u", records));
  fs::create_directory(file);
  EXPECT_FALSE(store.StoreExists("u")) << "a folder of that name";
  EXPECT_FALSE(store.ReadStore("u", records));
}

TEST_F(PasswordStoreFileTest, AReadErrorAmongTheRecordsIsAnErrorNotTheEnd) {
  PasswordStoreFile store = Store();
  ASSERT_TRUE(store.CreateStore("u"));
  for (int n = 1; n <= 3; ++n) ASSERT_TRUE(store.AppendRecord("u", Record(n)));
  // failAt is an offset in the file. The second record covers bytes 154 to 297, so 224 lies inside
  // it, and 298 is the first byte of the third. Records read before the error stay in the vector
  // even though ReadStore returns false.
  const struct {
    const char* what;
    std::size_t failAt;
    std::size_t recordsKept;
  } cases[] = {
      {"inside the magic", 4, 0},
      {"inside the second record", 10 + 144 + 70, 1},
      {"at the start of the third record", 10 + 2 * 144, 2},
  };
  for (const auto& c : cases) {
    SetStoreReadFaultForTesting(c.failAt);
    std::vector<StoredPassword> records;
    EXPECT_FALSE(store.ReadStore("u", records)) << c.what;
    EXPECT_EQ(records.size(), c.recordsKept) << c.what;
    ClearStoreReadFaultForTesting();
  }
  // With the fault cleared the same file reads completely, which shows that the failures came from
  // the fault and not from the data.
  std::vector<StoredPassword> records;
  EXPECT_TRUE(store.ReadStore("u", records));
  EXPECT_EQ(records.size(), 3U);
}

TEST_F(PasswordStoreFileTest, AnAppendThatCannotBeWrittenFails) {
  PasswordStoreFile store = Store();
  const std::string file = store.StoreFileName("u");
  // On Linux, each write to /dev/full fails for lack of space, and the link puts that device under
  // the store's name.
  fs::create_symlink("/dev/full", file);
  EXPECT_FALSE(store.AppendRecord("u", Record(1)));
}

TEST_F(PasswordStoreFileTest, AppendNeedsAnExistingStore) {
  PasswordStoreFile store = Store();
  EXPECT_FALSE(store.AppendRecord("nobody", Record(1)));
  // The failed append must not create the file either, since making a store is left to
  // CreateStore.
  EXPECT_FALSE(fs::exists(store.StoreFileName("nobody")));
}

TEST_F(PasswordStoreFileTest, FailedCreateKeepsTheOldStore) {
  PasswordStoreFile store = Store();
  ASSERT_TRUE(store.CreateStore("u"));
  ASSERT_TRUE(store.AppendRecord("u", Record(1)));
  const Bytes before = ReadBytes(store.StoreFileName("u"));
  // Four bytes is less than the 10-byte magic, so the new store breaks off before it is complete
  // and the old one must survive unchanged.
  platform::SetAtomicWriteFaultForTesting(4);
  EXPECT_FALSE(store.CreateStore("u"));
  platform::ClearAtomicWriteFaultForTesting();
  EXPECT_EQ(ReadBytes(store.StoreFileName("u")), before);
  EXPECT_EQ(fs::directory_iterator(scratch_.path())->path().filename().string(),
            fs::path(store.StoreFileName("u")).filename().string())
      << "no temporary file stays behind";

  ASSERT_TRUE(store.CreateStore("u"));
  EXPECT_EQ(fs::file_size(store.StoreFileName("u")), 10U) << "a new store replaces the old";
}

TEST_F(PasswordStoreFileTest, FailedAppendLeavesNoFragmentAndTheNextRecordReadsBack) {
  PasswordStoreFile store = Store();
  ASSERT_TRUE(store.CreateStore("u"));
  ASSERT_TRUE(store.AppendRecord("u", Record(1)));
  const Bytes before = ReadBytes(store.StoreFileName("u"));
  // A disk that fills before the record is written, part way, or at its last byte.
  for (std::size_t written : {std::size_t{0}, std::size_t{54}, std::size_t{143}}) {
    platform::SetAtomicWriteFaultForTesting(written);
    std::error_code error;
    EXPECT_FALSE(store.AppendRecord("u", Record(2), error)) << written;
    platform::ClearAtomicWriteFaultForTesting();
    // The caller gets the cause of the failure, not just false.
    EXPECT_EQ(error, std::errc::no_space_on_device) << written;
    EXPECT_EQ(ReadBytes(store.StoreFileName("u")), before) << written;
  }
  // A different record from the one that failed, so that finding Record(3) in second place shows
  // nothing of Record(2) was kept.
  ASSERT_TRUE(store.AppendRecord("u", Record(3)));
  std::vector<StoredPassword> records;
  ASSERT_TRUE(store.ReadStore("u", records));
  ASSERT_EQ(records.size(), 2U);
  EXPECT_TRUE(records[1].fileId.Equals(Record(3).fileId));
  EXPECT_EQ(records[1].key, Record(3).key);
}

TEST_F(PasswordStoreFileTest, AppendCutsAFragmentLeftByAnEarlierWriter) {
  PasswordStoreFile store = Store();
  ASSERT_TRUE(store.CreateStore("u"));
  ASSERT_TRUE(store.AppendRecord("u", Record(1)));
  std::ofstream(store.StoreFileName("u"), std::ios::binary | std::ios::app) << std::string(54, 'z');
  ASSERT_TRUE(store.AppendRecord("u", Record(2)));
  // The 54 stray bytes are gone. Had they stayed, the new record would start at 208 instead of
  // 154, and reading in steps of 144 would mix the two.
  EXPECT_EQ(fs::file_size(store.StoreFileName("u")), 10U + 2 * 144U);
  std::vector<StoredPassword> records;
  ASSERT_TRUE(store.ReadStore("u", records));
  ASSERT_EQ(records.size(), 2U);
  EXPECT_TRUE(records[1].fileId.Equals(Record(2).fileId));
}

TEST_F(PasswordStoreFileTest, FifoAtTheStoreNameIsRefusedWithoutWaiting) {
  PasswordStoreFile store = Store();
  const std::string file = store.StoreFileName("u");
  // Opening a FIFO for reading normally blocks until a writer appears, so a store that opened it
  // that way would hang this test instead of failing it.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  std::vector<StoredPassword> records;
  EXPECT_FALSE(store.StoreExists("u"));
  EXPECT_FALSE(store.ReadStore("u", records));
  std::error_code error;
  EXPECT_FALSE(store.AppendRecord("u", Record(1), error));
  EXPECT_TRUE(error);
}

TEST_F(PasswordStoreFileTest, OtherLoginOrPrefixCannotReadTheRecords) {
  PasswordStoreFile store = Store();
  ASSERT_TRUE(store.CreateStore("secretann"));
  ASSERT_TRUE(store.AppendRecord("secretann", Record(1)));
  // Same bytes under the name of another login.
  fs::copy_file(store.StoreFileName("secretann"), store.StoreFileName("secretbob"));
  std::vector<StoredPassword> records;
  // The magic does not depend on the login, so the read succeeds and finds one record; the wrong
  // key shows only in the record's contents.
  ASSERT_TRUE(store.ReadStore("secretbob", records));
  ASSERT_EQ(records.size(), 1U);
  EXPECT_FALSE(records[0].fileId.Equals(Record(1).fileId));

  records.clear();
  // Another prefix still finds the same file, because the name comes from the login, but it
  // deciphers the record to something else.
  ASSERT_TRUE(Store("Kq").ReadStore("secretann", records));
  ASSERT_EQ(records.size(), 1U);
  EXPECT_FALSE(records[0].fileId.Equals(Record(1).fileId));
}

// The committed stores seed the fuzz target; they must stay what this code
// writes. KORRIN_WRITE_FIXTURES regenerates them.
TEST_F(PasswordStoreFileTest, StoresMatchTheCommittedFixtures) {
  PasswordStoreFile store = Store();
  ASSERT_TRUE(store.CreateStore(kFixtureLogin));
  const std::string file = store.StoreFileName(kFixtureLogin);
  const fs::path fixtures = testpaths::Fixtures() / "password_store";
  // Only the presence of the variable counts; even an empty value turns writing on.
  const bool writing = std::getenv("KORRIN_WRITE_FIXTURES") != nullptr;
  // Compares the store as it stands at the moment of the call, so the order of the steps below
  // matters. When writing, the fixture is replaced first and then compared with its own source.
  auto check = [&](const char* name) {
    const std::string fixture = (fixtures / name).string();
    if (writing) WriteBytes(fixture, ReadBytes(file));
    EXPECT_EQ(ReadBytes(file), ReadBytes(fixture)) << name;
  };
  check("empty.ksf");
  for (int n = 1; n <= 3; ++n) ASSERT_TRUE(store.AppendRecord(kFixtureLogin, Record(n)));
  check("three_records.ksf");
  Bytes partial = ReadBytes(file);
  // Cuts 442 bytes down to 254: the magic, one whole record and 100 bytes of the second. The read
  // at the end therefore finds one record.
  partial.resize(10 + 144 + 100);
  WriteBytes(file, partial);
  check("partial_record.ksf");

  std::vector<StoredPassword> records;
  ASSERT_TRUE(store.ReadStore(kFixtureLogin, records));
  EXPECT_EQ(records.size(), 1U);
}

}  // namespace
