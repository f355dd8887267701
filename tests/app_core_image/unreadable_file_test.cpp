/*
 * Checks the sentence given for a file that is not a readable image. A table of first bytes goes
 * through Words() to UnreadableContentText(), which works on memory alone, while the other tests
 * write files into a ScratchDir and hand their paths to UnreadableFileText(). The TIFF is built
 * byte by byte, since its sentence tells the sample layout held in its tags.
 */
#include "app/core/image/unreadable_file.h"

#include <cstdint>
#include <fstream>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/test_paths.h"

namespace {

std::string Words(const std::string& head) {
  return UnreadableContentText(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(head.data()), head.size()));
}

TEST(UnreadableFileTest, TheFirstBytesNameWhatTheFileHolds) {
  // A literal turned into a std::string stops at its first NUL, so NUL bytes are joined on from
  // here.
  const std::string z(1, '\0');
  const struct {
    std::string head;
    const char* words;
  } cases[] = {
      {"8BPS" + z + "\x01", "a PSD document, which Korrin cannot read"},
      {"\x89KRS\r", "a Korrin sealed file cut short"},
      {"\x89", "a Korrin sealed file cut short"},
      {"%PDF-1.7\n", "a PDF document, which Korrin cannot read"},
      {"PK\x03\x04", "a ZIP archive, which Korrin cannot read"},
      {z + z + z + "\x20" + "ftypisom", "an MP4 video, which Korrin cannot read"},
      {"P6\n4 4\n255\n", "a Netpbm image, which Korrin cannot read"},
      {"<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\">",
       "an SVG drawing, which Korrin cannot read"},
      {"shopping: bread, milk\n", "not an image"},
      {"caf\xC3\xA9 cr\xC3\xA8me\r\n\tand more", "not an image"},
      // A character cut at the end of the head is still text.
      {"na\xC3", "not an image"},
      {"\x01\x02\x03\xFE", "not an image of a type that Korrin can read"},
      {"text with a \x00 byte" + z, "not an image of a type that Korrin can read"},
      {"", "an empty file"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Words(c.head), c.words) << testing::PrintToString(c.head);
  }
}

TEST(UnreadableFileTest, AFileIsReadFromItsStart) {
  testpaths::ScratchDir scratch;
  const std::string psd = scratch.file("scan.psd");
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // read.
  std::ofstream(psd, std::ios::binary) << "8BPS" << std::string(2000, 'x');
  EXPECT_EQ(UnreadableFileText(psd), "a PSD document, which Korrin cannot read");
  // Only the start is compared; the text after the bracket is left open.
  EXPECT_EQ(UnreadableFileText(scratch.file("missing")).rfind("cannot be opened (", 0), 0u);
}

// A TIFF of one 64-bit signed sample: its layout is what no reader takes.
TEST(UnreadableFileTest, ATiffIsNamedByItsLayout) {
  std::string file = {'I', 'I', 42, 0, 8, 0, 0, 0};
  // Low byte first, as the "II" mark in the header promises.
  const auto put16 = [&file](int v) {
    file += static_cast<char>(v & 0xFF);
    file += static_cast<char>(v >> 8);
  };
  const auto put32 = [&](int v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  const int entries = 10;
  // Where the sample starts: header 8, entry count 2, ten entries of 12, next-directory offset 4,
  // so 134.
  const int pixel = 8 + 2 + entries * 12 + 4;
  const int tags[entries][2] = {{256, 1},     {257, 1}, {258, 64}, {259, 1}, {262, 1},
                                {273, pixel}, {277, 1}, {278, 1},  {279, 8}, {339, 2}};
  put16(entries);
  for (const auto& tag : tags) {
    put16(tag[0]);
    // A SHORT still fills the four-byte value field; in little-endian order its value comes first,
    // so put32 serves both types.
    put16(tag[0] == 273 || tag[0] == 279 ? 4 : 3);  // LONG or SHORT
    put32(1);
    put32(tag[1]);
  }
  put32(0);
  file += std::string(8, '\0');
  testpaths::ScratchDir scratch;
  const std::string path = scratch.file("deep.tif");
  std::ofstream(path, std::ios::binary) << file;
  EXPECT_EQ(UnreadableFileText(path),
            "a TIFF whose layout (64-bit signed grey samples) Korrin cannot read");
}

}  // namespace
