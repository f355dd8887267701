/*
 * Checks the settings store: its defaults, its conversions between kinds, and the exact bytes of
 * its file. Files are saved to scratch folders or memory and read by a second store, so nothing is
 * answered from the first one's memory. Expected layouts are built by hand with Append,
 * independently of the writer. Failures are observed through ScriptedPrompts, which has to be set
 * before the load or save it should record. With KORRIN_WRITE_FIXTURES set, some tests write the
 * committed fixture files.
 */
#include "app/core/settings/settings_store.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/desktop/atomic_file.h"
#include "tests/support/platform_desktop_env_override.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_paths.h"

namespace {

namespace names = setting_names;
using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty vector, not an error.
Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Adds the characters only; callers put the length in front themselves.
void Append(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// Every kind of value, two names of equal length (one bucket) and a name too
// long for a one-byte length.
void FillAllKinds(CSettingsStore& s) {
  s.SetBkColor(MakeColorRef(0x10, 0x20, 0x30));
  s.SetAuthor("Ann Lee");
  s.SetLastConvDir("/home/ann/converted");
  s.SetSlideShowDir("/home/ann/slides");
  s.SetSlideShowRecurse(true);
  s.SetSlideShowNoErrors(false);
  s.SetSlideShowDelay(7);
  // Bit 1 alone is set, which is the jpg flag.
  FormatFlags jpgOnly = FormatFlags::Unpack(0x002);
  s.SetSlideShowFormats(jpgOnly);
  // The name is 305 bytes with its section, so its length is stored as 0xFF and then 16 bits.
  s.SetString("Test\\" + std::string(300, 'n'), "long name");
  s.SetLong("Test\\Negative", -123456);
}

// Regenerates the committed fixtures when KORRIN_WRITE_FIXTURES is set.
bool WritingFixtures() { return std::getenv("KORRIN_WRITE_FIXTURES") != nullptr; }

std::string SettingsFixture(const char* name) {
  return (testpaths::Fixtures() / "settings" / name).string();
}

TEST(SettingsStoreTest, FirstStartHasDefaultsAndSavesOnlyChangedValues) {
  testpaths::ScratchDir scratch;
  EnvOverride env;
  // Keeps the test away from the user's own settings: KORRIN_HOME decides where Load and Save find
  // Korrin.dat, while HOME supplies the default for both folder settings.
  env.Set("KORRIN_HOME", scratch.file("data").c_str());
  env.Set("HOME", "/home/ann");

  CSettingsStore s;
  EXPECT_FALSE(s.Load());
  EXPECT_EQ(s.GetBkColor(), MakeColorRef(64, 64, 64));
  EXPECT_EQ(s.GetAuthor(), "");
  EXPECT_EQ(s.GetLastConvDir(), "/home/ann");
  EXPECT_EQ(s.GetSlideShowDir(), "/home/ann");
  EXPECT_EQ(s.GetSlideShowDelay(), 3);
  EXPECT_TRUE(s.GetSlideShowNoErrors());
  EXPECT_FALSE(s.GetSlideShowRecurse());
  EXPECT_EQ(s.GetSlideShowFormats(), FormatFlags{});

  s.SetSlideShowDelay(9);
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(s.SettingsFilePath(), scratch.file("data/Korrin.dat"));

  CSettingsStore again;
  ASSERT_TRUE(again.Load());
  // The getters called above handed out defaults without storing them, so the delay is the sole
  // entry.
  EXPECT_EQ(again.Count(), 1U);
  EXPECT_EQ(again.GetSlideShowDelay(), 9);
}

// The bucket numbers below agree with the name's length modulo 17: 17 bytes give bucket 0, which
// is therefore written first. Within a bucket a new name goes to the head of the chain, so BkColor
// is written before the older Delay.
TEST(SettingsStoreTest, FileLayoutIsBucketByBucketFromEachChainsHead) {
  CSettingsStore s;
  s.SetLong("SlideShow\\Delay", 5);         // 15 bytes: bucket 15
  s.SetString("General\\Author", "Ann");    // 14 bytes: bucket 14
  s.SetBool("SlideShow\\Recurse", true);    // 17 bytes: bucket 0
  s.SetLong("General\\BkColor", 0x123456);  // 15 bytes: head of bucket 15
  s.SetLong("SlideShow\\Delay", 6);         // replaced in its place

  Bytes expected = {0x03};
  Append(expected, "1.0");
  // The count of entries in 16 bits, then the length of the first name. An entry is its name, a
  // 16-bit kind and a value whose size depends on the kind.
  expected.insert(expected.end(), {0x04, 0x00, 17});
  Append(expected, "SlideShow\\Recurse");
  // Kind 0x0B is a bool, with true as 0xFFFF; the 14 already belongs to the next name.
  expected.insert(expected.end(), {0x0B, 0x00, 0xFF, 0xFF, 14});
  Append(expected, "General\\Author");
  // Kind 8 is a string: a 32-bit length, then the text without a closing zero.
  expected.insert(expected.end(), {0x08, 0x00, 0x03, 0x00, 0x00, 0x00});
  Append(expected, "Ann");
  expected.push_back(15);
  Append(expected, "General\\BkColor");
  // Kind 3 is a 32-bit integer, low byte first: 0x123456 becomes 56 34 12 00.
  expected.insert(expected.end(), {0x03, 0x00, 0x56, 0x34, 0x12, 0x00, 15});
  Append(expected, "SlideShow\\Delay");
  expected.insert(expected.end(), {0x03, 0x00, 0x06, 0x00, 0x00, 0x00});

  testpaths::ScratchDir scratch;
  ASSERT_TRUE(s.SaveTo(scratch.file("Korrin.dat")));
  EXPECT_EQ(ReadBytes(scratch.file("Korrin.dat")), expected);
}

TEST(SettingsStoreTest, SavedFileReadsBackEveryKindAndMatchesFixture) {
  CSettingsStore s;
  FillAllKinds(s);
  testpaths::ScratchDir scratch;
  // When fixtures are being written, the save goes to the fixture itself and the comparison below
  // reads the same file twice. A normal run compares a fresh save with the committed file, so a
  // change of layout shows there.
  const std::string path =
      WritingFixtures() ? SettingsFixture("all_kinds.dat") : scratch.file("Korrin.dat");
  ASSERT_TRUE(s.SaveTo(path));
  EXPECT_EQ(ReadBytes(path), ReadBytes(SettingsFixture("all_kinds.dat")))
      << "the file format changed";

  CSettingsStore back;
  ASSERT_TRUE(back.LoadFrom(path));
  EXPECT_EQ(back.Count(), s.Count());
  EXPECT_EQ(back.GetBkColor(), MakeColorRef(0x10, 0x20, 0x30));
  EXPECT_EQ(back.GetAuthor(), "Ann Lee");
  EXPECT_EQ(back.GetLastConvDir(), "/home/ann/converted");
  EXPECT_EQ(back.GetSlideShowDir(), "/home/ann/slides");
  EXPECT_TRUE(back.GetSlideShowRecurse());
  EXPECT_FALSE(back.GetSlideShowNoErrors());
  EXPECT_EQ(back.GetSlideShowDelay(), 7);
  FormatFlags formats = back.GetSlideShowFormats();
  EXPECT_EQ(formats.jpg, 1);
  EXPECT_EQ(formats.Pack(), 0x002) << "only JPG";
  EXPECT_EQ(back.GetString("Test\\" + std::string(300, 'n'), ""), "long name");
  EXPECT_EQ(back.GetLong("Test\\Negative", 0), -123456);
  EXPECT_EQ(back.Find(names::kSlideRecurse)->boolean, -1) << "TRUE is stored as -1";
}

TEST(SettingsStoreTest, NamesOfEqualLengthShareABucketAndAreBothKept) {
  CSettingsStore s;
  s.SetLong("Sec\\aaaa", 1);
  s.SetLong("Sec\\bbbb", 2);
  s.SetLong("Sec\\aaaa", 3);
  s.SetLong("sec\\AAAA", 4);  // names compare exactly
  // Four calls but three names: the third call replaced the value 1, and the one in other letter
  // case is an entry of its own.
  EXPECT_EQ(s.Count(), 3U);
  EXPECT_EQ(s.GetLong("Sec\\aaaa", 0), 3);
  EXPECT_EQ(s.GetLong("Sec\\bbbb", 0), 2);
  EXPECT_EQ(s.GetLong("sec\\AAAA", 0), 4);
}

TEST(SettingsStoreTest, ManyNamesOfOneLengthLoadAndSaveEachChainFromItsHead) {
  // A generated file: 50 000 names of one length, all in one bucket, and one
  // name twice (the later value replaces the earlier in its place).
  constexpr int kNames = 50000;
  auto nameOf = [](int i) {
    // Room for the 8 characters of "T\000000" and the closing zero; six digits keep the names
    // equally long.
    char name[16];
    std::snprintf(name, sizeof name, "T\\%06d", i);
    return std::string(name);
  };
  // Writes one integer entry as the file holds it. The length goes into a single byte, so the name
  // must be shorter than 255 bytes.
  auto entry = [](Bytes& out, const std::string& name, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(name.size()));
    Append(out, name);
    out.insert(out.end(), {0x03, 0x00});
    for (int shift = 0; shift < 32; shift += 8)
      out.push_back(static_cast<std::uint8_t>(value >> shift));
  };
  Bytes file = {0x03};
  Append(file, "1.0");
  // Marks a 32-bit count. 50001 would fit in 16 bits, so this also shows that the reader accepts
  // the long form for a small count.
  file.insert(file.end(), {0xFF, 0xFF});
  const std::uint32_t count = kNames + 1;
  for (int shift = 0; shift < 32; shift += 8)
    file.push_back(static_cast<std::uint8_t>(count >> shift));
  for (int i = 0; i < kNames; ++i) entry(file, nameOf(i), static_cast<std::uint32_t>(i));
  // Makes 50001 entries in the file but only 50000 names in the store.
  entry(file, nameOf(7), 70);

  CSettingsStore s;
  ASSERT_TRUE(s.LoadFromMemory(file, "generated"));
  EXPECT_EQ(s.Count(), static_cast<std::size_t>(kNames));
  EXPECT_EQ(s.GetLong(nameOf(0), -1), 0);
  EXPECT_EQ(s.GetLong(nameOf(7), -1), 70);
  EXPECT_EQ(s.GetLong(nameOf(kNames - 1), -1), kNames - 1);

  // Each name read went to its chain's head, so the chain is saved newest first.
  Bytes expected = {0x03};
  Append(expected, "1.0");
  // 0xC350 is 50000, now in the short form.
  expected.insert(expected.end(), {0x50, 0xC3});
  // The last name read is written first. Name 7 keeps its old place in the chain and carries the
  // later value 70.
  for (int i = kNames - 1; i >= 0; --i) {
    entry(expected, nameOf(i), static_cast<std::uint32_t>(i == 7 ? 70 : i));
  }
  const auto saved = s.SaveToMemory();
  ASSERT_TRUE(saved.has_value());
  EXPECT_TRUE(*saved == expected);
}

TEST(SettingsStoreTest, StoredValuesConvertToTheKindAskedFor) {
  CSettingsStore s;
  s.SetString("T\\number", " 42 ");
  s.SetString("T\\word", "blue");
  s.SetString("T\\true", "True");
  s.SetString("T\\huge", "99999999999");
  s.SetLong("T\\int", 17);
  s.SetLong("T\\zero", 0);
  s.SetBool("T\\bool", true);

  // Spaces around a number are ignored.
  EXPECT_EQ(s.GetLong("T\\number", -1), 42);
  EXPECT_EQ(s.GetLong("T\\word", -1), -1) << "text that is no number gives the default";
  // Too large for 32 bits, so the default is given and not a clipped value.
  EXPECT_EQ(s.GetLong("T\\huge", -1), -1);
  // True reads as -1 when a number or a text is asked for.
  EXPECT_EQ(s.GetLong("T\\bool", 0), -1);
  EXPECT_TRUE(s.GetBool("T\\true", false));
  // Text holding a number other than zero counts as true. "blue" is neither a number nor a truth
  // word, so the two checks below get back whichever default they pass.
  EXPECT_TRUE(s.GetBool("T\\number", false));
  EXPECT_TRUE(s.GetBool("T\\word", true));
  EXPECT_FALSE(s.GetBool("T\\word", false));
  EXPECT_TRUE(s.GetBool("T\\int", false));
  EXPECT_FALSE(s.GetBool("T\\zero", true));
  EXPECT_EQ(s.GetString("T\\int", ""), "17");
  EXPECT_EQ(s.GetString("T\\bool", ""), "-1");
  EXPECT_EQ(s.GetString("T\\absent", "dflt"), "dflt");
}

TEST(SettingsStoreTest, OtherVersionLeavesDefaults) {
  Bytes file = {0x03};
  Append(file, "2.0");
  // One entry follows, well formed, so the version alone is the reason to refuse the file.
  file.insert(file.end(), {0x01, 0x00, 15});
  Append(file, "SlideShow\\Delay");
  file.insert(file.end(), {0x03, 0x00, 0x09, 0x00, 0x00, 0x00});
  testpaths::ScratchDir scratch;
  const std::string path =
      WritingFixtures() ? SettingsFixture("other_version.dat") : scratch.file("Korrin.dat");
  WriteBytes(path, file);

  ScriptedPrompts prompts;
  CSettingsStore s;
  s.SetPrompts(&prompts);
  // A value set beforehand shows that a refused load empties the store as well: the count below is
  // 0.
  s.SetAuthor("left from before");
  EXPECT_FALSE(s.LoadFrom(path));
  // The version found is remembered even though the entries are not read.
  EXPECT_EQ(s.Version(), "2.0");
  EXPECT_EQ(s.Count(), 0U);
  EXPECT_EQ(s.GetSlideShowDelay(), 3);
  EXPECT_TRUE(prompts.messages.empty());
}

TEST(SettingsStoreTest, DamagedFileIsReportedAndKeepsWhatWasRead) {
  CSettingsStore full;
  full.SetAuthor("Ann");
  full.SetSlideShowDelay(8);
  testpaths::ScratchDir scratch;
  const std::string good = scratch.file("good.dat");
  ASSERT_TRUE(full.SaveTo(good));
  const Bytes bytes = ReadBytes(good);

  // Tries each shorter length, from an empty file to one byte missing. The full length is left
  // out, as it would load. The second entry is never whole, so fewer than two values may be
  // present.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    const std::string path = scratch.file("cut.dat");
    WriteBytes(path, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
    ScriptedPrompts prompts;
    CSettingsStore s;
    s.SetPrompts(&prompts);
    EXPECT_FALSE(s.LoadFrom(path)) << "cut at " << cut;
    ASSERT_EQ(prompts.messages.size(), 1U) << "cut at " << cut;
    EXPECT_NE(prompts.messages[0].text.find("is damaged"), std::string::npos);
    EXPECT_LT(s.Count(), 2U);
  }
  if (WritingFixtures()) {
    WriteBytes(SettingsFixture("truncated.dat"), Bytes(bytes.begin(), bytes.end() - 2));
  }

  // Bucket 14 (the author) comes before bucket 15 (the delay).
  Bytes unknownKind(bytes.begin(), bytes.end() - 6);
  // The last six bytes were the delay's kind and value. Its name stays, now followed by kind 5 and
  // four zero bytes.
  unknownKind.insert(unknownKind.end(), {0x05, 0x00, 0x00, 0x00, 0x00, 0x00});
  WriteBytes(scratch.file("kind.dat"), unknownKind);
  ScriptedPrompts prompts;
  CSettingsStore s;
  s.SetPrompts(&prompts);
  EXPECT_FALSE(s.LoadFrom(scratch.file("kind.dat")));
  ASSERT_EQ(prompts.messages.size(), 1U);
  EXPECT_NE(prompts.messages[0].text.find("unknown type 5"), std::string::npos);
  // The author was read before the unknown kind stopped the load, so it is kept.
  EXPECT_EQ(s.GetAuthor(), "Ann");
  EXPECT_EQ(s.Count(), 1U);
}

TEST(SettingsStoreTest, MissingFileIsNotReportedButOneThatIsNoFileIs) {
  testpaths::ScratchDir scratch;
  ScriptedPrompts prompts;
  CSettingsStore s;
  s.SetPrompts(&prompts);
  // A missing file is the normal state at first start, so no message may appear.
  EXPECT_FALSE(s.LoadFrom(scratch.file("none.dat")));
  EXPECT_TRUE(prompts.messages.empty());

  // A FIFO would block a plain open until someone writes to it.
  ASSERT_EQ(::mkfifo(scratch.file("fifo.dat").c_str(), 0600), 0);
  for (const std::string& path : {scratch.path().string(), scratch.file("fifo.dat")}) {
    // The same prompts serve both paths, so the earlier message has to go before counting.
    prompts.messages.clear();
    EXPECT_FALSE(s.LoadFrom(path)) << path;
    ASSERT_EQ(prompts.messages.size(), 1U) << path;
    EXPECT_EQ(prompts.messages[0].text,
              "The settings file \"" + path + "\" is not a regular file; the defaults are used.");
  }
}

TEST(SettingsStoreTest, FailedSaveKeepsTheOldFile) {
  testpaths::ScratchDir scratch;
  const std::string path = scratch.file("Korrin.dat");
  CSettingsStore old;
  old.SetAuthor("old");
  ASSERT_TRUE(old.SaveTo(path));
  // Taken before the failing save, to compare the file byte for byte afterwards.
  const Bytes before = ReadBytes(path);

  ScriptedPrompts prompts;
  CSettingsStore s;
  s.SetPrompts(&prompts);
  s.SetAuthor("new author, longer");
  // Makes the write below fail part of the way. It is cleared straight after that save, so that
  // the fault does not reach later ones.
  platform::SetAtomicWriteFaultForTesting(10);
  EXPECT_FALSE(s.SaveTo(path));
  platform::ClearAtomicWriteFaultForTesting();
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(prompts.messages.size(), 1U);

  // A file that cannot even be created is not reported.
  EXPECT_FALSE(s.SaveTo(scratch.file("no/such/folder/Korrin.dat")));
  EXPECT_EQ(prompts.messages.size(), 1U);
}

}  // namespace
