/*
 * Checks the byte encoding of strings and counts in the settings file, in both directions. Each
 * table row is written and compared with hand-made bytes, then read back; a last table feeds the
 * reader data that ends too early. Multi-byte numbers are stored low byte first.
 */
#include "app/core/settings/settings_archive.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Up to 254 the length is one byte. From 255 on, 0xFF introduces a 16-bit length, and from 0xFFFE
// on, 0xFF 0xFF 0xFF introduces a 32-bit one: 0x10000 becomes 00 00 01 00 after the three marks.
TEST(SettingsArchiveTest, StringLengthTakesOneThreeOrSevenBytes) {
  struct Case {
    std::size_t length;
    Bytes header;
  } cases[] = {
      {0, {0x00}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {0xFFFD, {0xFF, 0xFD, 0xFF}},
      {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    std::string text(c.length, 'q');
    SettingsArchiveWriter out;
    ASSERT_TRUE(out.String(text));
    const Bytes& bytes = out.bytes();
    ASSERT_EQ(bytes.size(), c.header.size() + c.length) << "length " << c.length;
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.header.size())),
              c.header)
        << "length " << c.length;

    SettingsArchiveReader in(bytes);
    std::string back;
    ASSERT_TRUE(in.String(back)) << "length " << c.length;
    EXPECT_EQ(back, text);
    // Nothing left over means the reader took the same header size as the writer.
    EXPECT_EQ(in.remaining(), 0U);
  }
}

// 0xFFFF is the mark for a 32-bit count, so it cannot stand for itself and takes six bytes; 0xFFFE
// still fits in two.
TEST(SettingsArchiveTest, CountTakesTwoOrSixBytes) {
  struct Case {
    std::uint32_t count;
    Bytes bytes;
  } cases[] = {
      {0, {0x00, 0x00}},
      {0xFFFE, {0xFE, 0xFF}},
      {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {0x12345678, {0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}},
  };
  for (const Case& c : cases) {
    SettingsArchiveWriter out;
    out.Count(c.count);
    EXPECT_EQ(out.bytes(), c.bytes) << "count " << c.count;
    SettingsArchiveReader in(c.bytes);
    std::uint32_t back = 0;
    ASSERT_TRUE(in.Count(back));
    EXPECT_EQ(back, c.count);
  }
}

TEST(SettingsArchiveTest, ShortDataFailsWithoutConsuming) {
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"no length", {}},
      {"bytes missing", {0x03, 'a', 'b'}},
      {"16-bit length cut", {0xFF, 0x10}},
      {"32-bit length cut", {0xFF, 0xFF, 0xFF, 0x01}},
      {"huge length", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}},
  };
  // The last row claims 0xFFFFFFFF bytes with one present. After a failure remaining() must be
  // unchanged, header included.
  for (const Case& c : cases) {
    SettingsArchiveReader in(c.bytes);
    std::string out;
    EXPECT_FALSE(in.String(out)) << c.what;
    EXPECT_EQ(in.remaining(), c.bytes.size()) << c.what;
  }
}

}  // namespace
