/*
 * Checks the version block that is embedded in programs, from encoding to finding it again. A
 * block is encoded at compile time, parsed from memory, damaged in several ways, and searched for
 * in files with other bytes around it. The last tests run the reader on two built programs, one
 * without a block and one with it.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/desktop/version_block_format.h"
#include "platform/desktop/version_block_reader.h"
#include "tests/support/test_paths.h"

namespace {

namespace vb = platform::version_block;

// SpecialBuild is present but empty, which must stay distinct from a string that is missing.
constexpr vb::StringEntry kStrings[] = {{"FileVersion", "3.1.4.1"}, {"SpecialBuild", ""}};
constexpr vb::Description kDescription{{3, 1, 4, 1}, {3, 1, 0, 0}, 0x0407, 1252, kStrings};
// The encoded size is a template argument, so it has to be known at compile time, and so does the
// description.
constexpr auto kBlock = vb::Encode<vb::EncodedSize(kDescription)>(kDescription);

using Bytes = std::vector<std::uint8_t>;

Bytes Block() { return Bytes(kBlock.begin(), kBlock.end()); }

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(VersionBlockTest, EncodedBlockDecodesToItsDescription) {
  auto block = platform::ParseVersionBlock(kBlock);
  ASSERT_TRUE(block.has_value());
  EXPECT_TRUE(block->hasFixedPart);
  EXPECT_EQ(block->fileVersion, (std::array<std::uint16_t, 4>{3, 1, 4, 1}));
  EXPECT_EQ(block->productVersion, (std::array<std::uint16_t, 4>{3, 1, 0, 0}));
  // A translation is the language in the high half and the code page in the low half: 0x0407 and
  // 1252, which is 0x04E4.
  ASSERT_EQ(block->translations, std::vector<std::uint32_t>{0x040704E4U});
  const std::string* version = block->FindString(0x040704E4U, "FileVersion");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(*version, "3.1.4.1");
  // An empty string is still found; null is kept for names that are not there.
  ASSERT_NE(block->FindString(0x040704E4U, "SpecialBuild"), nullptr);
  EXPECT_EQ(block->FindString(0x040704E4U, "Comments"), nullptr);
  // A string is found under its own translation and not under another one.
  EXPECT_EQ(block->FindString(0x04090000U, "FileVersion"), nullptr);
}

TEST(VersionBlockTest, DamagedBlocksAreNotBlocks) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes flipped = Block();
  // One changed bit leaves marker and size alone, so the contents themselves must be verified.
  flipped[30] ^= 0x01;
  Bytes hugeSize = Block();
  // The size follows the marker, low byte first. 0x10 in its third byte makes it at least
  // 0x100000, 1 MiB.
  hugeSize[vb::kMarkerSize + 2] = 0x10;
  Bytes smallSize = Block();
  smallSize[vb::kMarkerSize] = 8;
  Bytes truncated(kBlock.begin(), kBlock.end() - 1);
  Bytes markerOnly(vb::kMarker.begin(), vb::kMarker.end());
  const Case cases[] = {
      {"a changed byte", flipped},   {"size beyond the limit", hugeSize},
      {"size too small", smallSize}, {"cut short", truncated},
      {"marker alone", markerOnly},  {"nothing", {}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(platform::ParseVersionBlock(c.bytes).has_value()) << c.what;
  }
}

TEST(VersionBlockTest, ReaderFindsBlockAnywhereInAFile) {
  testpaths::ScratchDir scratch;
  // A marker followed by bytes that make no block: the search must go on behind it and not give
  // up.
  const Bytes stray = Concat({Bytes(vb::kMarker.begin(), vb::kMarker.end()), Bytes(40, 0xEE)});
  struct Case {
    const char* what;
    Bytes file;
  };
  // With (1 << 20) - 7 bytes in front, the block starts 7 bytes before the end of the first chunk,
  // and the rest of it comes with the next one.
  const Case cases[] = {
      {"at the start", Block()},
      {"after other bytes", Concat({Bytes(1000, 0x55), Block(), Bytes(10, 0)})},
      {"after a stray marker", Concat({stray, Block()})},
      // The reader works through the file in chunks of 1 MiB.
      {"across a chunk boundary", Concat({Bytes((1U << 20) - 7, 0), Block()})},
      {"marker across a chunk boundary", Concat({Bytes((1U << 20) + 3, 0), Block()})},
  };
  for (const Case& c : cases) {
    const std::string path = scratch.file("file.bin");
    WriteFile(path, c.file);
    auto block = platform::ReadVersionBlock(path);
    ASSERT_TRUE(block.has_value()) << c.what;
    EXPECT_EQ(block->fileVersion[2], 4) << c.what;
  }
}

TEST(VersionBlockTest, FilesWithoutABlockHaveNone) {
  testpaths::ScratchDir scratch;
  WriteFile(scratch.file("empty"), {});
  WriteFile(scratch.file("text"), Bytes(5000, 'a'));
  Bytes damaged = Block();
  // The marker is intact but the last byte is not, so finding a marker is not enough.
  damaged.back() ^= 0xFF;
  WriteFile(scratch.file("damaged"), damaged);
  // Opening a fifo for reading normally waits for a writer. There is none here, so a reader that
  // waited would hang the test.
  ASSERT_EQ(::mkfifo(scratch.file("fifo").c_str(), 0600), 0);
  // "missing" is the one name for which nothing was created.
  for (const char* name : {"empty", "text", "damaged", "missing", "fifo"}) {
    EXPECT_FALSE(platform::ReadVersionBlock(scratch.file(name)).has_value()) << name;
  }
  EXPECT_FALSE(platform::ReadVersionBlock(scratch.path().string()).has_value()) << "a folder";
}

TEST(VersionBlockTest, ProgramWithTheReaderButNoBlockHasNone) {
  EXPECT_FALSE(platform::ReadVersionBlock(KORRIN_NO_BLOCK_PROBE).has_value());
  // The probe exits with 0 when it finds no block in its own file.
  EXPECT_EQ(std::system(KORRIN_NO_BLOCK_PROBE), 0) << "the probe looking at itself";
}

TEST(VersionBlockTest, BuildEmbedsBlockInExecutable) {
  auto block = platform::ReadVersionBlock(KORRIN_VERSION_PROBE);
  ASSERT_TRUE(block.has_value());
  EXPECT_EQ(block->fileVersion, (std::array<std::uint16_t, 4>{2, 7, 1, 42}));
  ASSERT_FALSE(block->translations.empty());
  const std::uint32_t first = block->translations.front();
  // 0xFDE9 is 65001, the code page number of UTF-8.
  EXPECT_EQ(first, 0x0409FDE9U) << "US English, UTF-8";
  // Gives a missing string a text of its own, so a failed check shows whether it was absent or
  // empty.
  auto text = [&](const char* name) {
    const std::string* value = block->FindString(first, name);
    return value != nullptr ? *value : std::string("<absent>");
  };
  EXPECT_EQ(text("FileVersion"), "2.7.1.42");
  // The quotes show that such characters survive the way through the build.
  EXPECT_EQ(text("SpecialBuild"), "Beta \"two\"");
  EXPECT_EQ(text("FileDescription"), "Version probe");
  EXPECT_EQ(text("ProductName"), "Korrin");
}

}  // namespace
