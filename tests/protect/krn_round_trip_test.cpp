// Files written by KrnWriter and read back by KrnReader, and the layout of what
// the writer puts on disk.
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/core/codec_file.h"
#include "platform/memory_block.h"
#include "protect/krn_format.h"
#include "protect/krn_reader.h"
#include "protect/krn_writer.h"
#include "tests/support/protect_images.h"
#include "tests/support/protect_krn_files.h"
#include "tests/support/protect_krn_plain.h"
#include "tests/support/test_paths.h"

namespace {

using krnfiles::Image;
using krnfiles::KeyOf;

// Binary mode keeps every byte as stored. A file that cannot be opened yields an empty vector, not
// an error.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file with every enciphered span deciphered under `password`.
std::vector<std::uint8_t> PlainBytes(const std::string& path, const std::string& password) {
  // EXPECT is used because ASSERT cannot return from a function with a result. A wrong password is
  // not noticed here: the spans would just decipher to other bytes.
  auto bytes = FileBytes(path);
  BlowfishSchedule schedule;
  EXPECT_EQ(schedule.SetKey(KeyOf(password)), kErrNone);
  krnplain::Transform(bytes, schedule, krnplain::Direction::Decipher);
  return bytes;
}

// One row as stored: two 32-bit lengths, then the body. `compressed` is the length of the stream
// and `padded` the room it takes on disk, filler included.
struct RowRecord {
  std::uint32_t compressed;
  std::uint32_t padded;
  std::vector<std::uint8_t> body;
};

// Walks the records of a deciphered file that holds at least a full header. The walk starts at the
// header offset plus the stored header size, so a palette is passed over. A record with a padded
// length of 16 moves the position by 8 + 16 = 24.
std::vector<RowRecord> RowRecords(const std::vector<std::uint8_t>& plain) {
  const std::uint8_t* h = plain.data() + krn::kHeaderOffset;
  std::size_t pos = krn::kHeaderOffset + krn::GetLE16(h + krn::kHeaderSizeField);
  std::vector<RowRecord> rows;
  while (pos + 8 <= plain.size()) {
    RowRecord r{krn::GetLE32(plain.data() + pos), krn::GetLE32(plain.data() + pos + 4), {}};
    pos += 8;
    // The end is clamped so that a record reaching past the file copies only what exists. The
    // position still moves by the full length, which makes the check after the loop fail.
    r.body.assign(plain.begin() + static_cast<long>(pos),
                  plain.begin() + static_cast<long>(std::min(pos + r.padded, plain.size())));
    pos += r.padded;
    rows.push_back(std::move(r));
  }
  // Catches both a last record that is too long and 1 to 7 stray bytes, too few for another pair
  // of lengths.
  EXPECT_EQ(pos, plain.size()) << "bytes after the last row record";
  return rows;
}

Image RgbImage(int width, int height) {
  return Image{width, height, 3, protectimages::GradientNoiseRgb(width, height), {}};
}

// The fixed seed makes the generator give the same bytes on every run, so whether a row compresses
// well enough does not change between runs. One-byte pixels can take any value, hence the full
// palette of 256.
Image NoiseImage(int width, int height, int bytesPerPixel) {
  Image image{width, height, bytesPerPixel, {}, {}};
  std::mt19937 random(42);
  image.pixels.resize(static_cast<std::size_t>(width) * height * bytesPerPixel);
  for (auto& b : image.pixels) b = static_cast<std::uint8_t>(random());
  if (bytesPerPixel == 1) image.palette = protectimages::RampPalette(256);
  return image;
}

TEST(KrnRoundTrip, ImagesReadBackIdenticalUnderTheirPassword) {
  struct Case {
    const char* name;
    Image image;
  };
  const Case cases[] = {
      {"24-bit photo-like", RgbImage(257, 33)},
      {"24-bit one pixel wide, rows of noise that barely compress", NoiseImage(5, 9, 3)},
      {"24-bit one row", RgbImage(1000, 1)},
      {"8-bit full palette", NoiseImage(64, 20, 1)},
  };
  testpaths::ScratchDir dir;
  KrnFileId id;
  ASSERT_TRUE(id.Generate(dir.file("x.krn"), "Owner"));
  // Each pass creates and ends a writer and a reader, so the count must be back at this value
  // after the loop. Blocks kept by a successful write or read would show here.
  const long blocksBefore = platform::LiveBlockCountForTesting();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("image.krn");
    ASSERT_EQ(krnfiles::Write(path, KeyOf("right"), c.image, id, "Korrin", "Ann Author"), kErrNone);
    const auto back = krnfiles::Read(path, KeyOf("right"));
    ASSERT_EQ(back.error, kErrNone);
    EXPECT_EQ(back.image.width, c.image.width);
    EXPECT_EQ(back.image.height, c.image.height);
    EXPECT_EQ(back.image.bytesPerPixel, c.image.bytesPerPixel);
    EXPECT_TRUE(back.image.pixels == c.image.pixels) << "pixels differ";
    EXPECT_EQ(back.program, "Korrin");
    EXPECT_EQ(back.author, "Ann Author");
    EXPECT_TRUE(back.id.Equals(id));
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // The stored date is in local time. tm_year counts from 1900 and tm_mon from 0, so January, 0
    // here, is stored as 1.
    localtime_r(&now, &local);
    EXPECT_EQ(back.year, local.tm_year + 1900);
    EXPECT_EQ(back.month, local.tm_mon + 1);
    if (c.image.bytesPerPixel == 1) {
      EXPECT_EQ(back.paletteCount, 256);
      for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(back.image.palette[i].rgbRed, c.image.palette[i].rgbRed) << i;
        EXPECT_EQ(back.image.palette[i].rgbBlue, c.image.palette[i].rgbBlue) << i;
      }
    }
  }
  EXPECT_EQ(platform::LiveBlockCountForTesting(), blocksBefore);
}

// The key is first needed for the header. Under another key the version field deciphers to some
// other value, so a wrong password shows up as a version error, while magic and id have already
// been read without it.
TEST(KrnRoundTrip, AnotherPasswordFailsWith50BeforeAnyPixelButTheIdIsClear) {
  testpaths::ScratchDir dir;
  const std::string path = dir.file("secret.krn");
  KrnFileId id;
  ASSERT_TRUE(id.Generate(path, ""));
  ASSERT_EQ(krnfiles::Write(path, KeyOf("right"), RgbImage(40, 30), id), kErrNone);

  KrnReader reader;
  reader.SetKey(KeyOf("wrong"));
  ASSERT_EQ(reader.Open(path), kErrNone);
  ASSERT_EQ(reader.ReadMagicAndId(), kErrNone);
  KrnFileId read;
  reader.GetFileId(read);
  EXPECT_TRUE(read.Equals(id));
  EXPECT_EQ(reader.ReadHeader(), kErrKrnVersion);
  // After a refused header the reader knows no image size, so even a buffer of exactly 40 * 30 * 3
  // = 3600 bytes is turned down. The file itself is still open, and Close succeeds.
  EXPECT_EQ(reader.PixelBytes(), 0u);
  std::vector<std::uint8_t> pixels(40 * 30 * 3);
  EXPECT_EQ(reader.ReadPixels(pixels.data(), pixels.size()), kErrParameter);
  EXPECT_EQ(reader.Close(), kErrNone);

  // The id sits in the clear right after the magic.
  const auto bytes = FileBytes(path);
  // The raw file is compared, without deciphering: the id fills bytes 3 to 130.
  EXPECT_TRUE(std::equal(id.bytes.begin(), id.bytes.end(), bytes.begin() + 3));
  EXPECT_EQ(krnfiles::Read(path, KeyOf("")).error, kErrKrnVersion);
}

// Entries take 4 bytes and the cipher works on blocks of 8, so an odd count would leave half a
// block over. 255 entries are 1020 bytes; with one more they are 1024, exactly 128 blocks.
TEST(KrnRoundTrip, OddPaletteIsStoredWithOneMoreBlackEntry) {
  testpaths::ScratchDir dir;
  const std::string path = dir.file("indexed.krn");
  Image image{16, 4, 1, protectimages::IndexPattern(16, 4, 255), protectimages::RampPalette(255)};
  ASSERT_EQ(krnfiles::Write(path, KeyOf("p"), image), kErrNone);

  const auto plain = PlainBytes(path, "p");
  const std::uint8_t* h = plain.data() + krn::kHeaderOffset;
  // 80 bytes of fixed fields plus 256 * 4 for the palette.
  EXPECT_EQ(krn::GetLE16(h + krn::kHeaderSizeField), 1104);
  EXPECT_EQ(krn::GetLE16(h + krn::kPaletteCountField), 256);
  EXPECT_EQ(krn::GetLE16(h + krn::kBytesPerPixelField), 1);
  EXPECT_EQ(RowRecords(plain).size(), 4u);

  const auto back = krnfiles::Read(path, KeyOf("p"));
  ASSERT_EQ(back.error, kErrNone);
  // The reader cannot tell the added entry from a real one, so a caller who stored 255 colours
  // gets 256 back. No pixel refers to the last one, and the image looks the same.
  EXPECT_EQ(back.paletteCount, 256);
  EXPECT_EQ(back.image.palette[254].rgbBlue, image.palette[254].rgbBlue);
  EXPECT_EQ(back.image.palette[255].rgbBlue, 0);
  EXPECT_EQ(back.image.palette[255].rgbGreen, 0);
  EXPECT_EQ(back.image.palette[255].rgbRed, 0);
  EXPECT_EQ(back.image.pixels, image.pixels);
}

TEST(KrnRoundTrip, RowRecordsHoldOneStreamEachPaddedWithZerosToWholeBlocks) {
  testpaths::ScratchDir dir;
  const std::string path = dir.file("rows.krn");
  Image uniform{100, 6, 3, std::vector<std::uint8_t>(100 * 6 * 3, 0x40), {}};
  ASSERT_EQ(krnfiles::Write(path, KeyOf("p"), uniform), kErrNone);
  const auto plain = PlainBytes(path, "p");
  // Without a palette the header is the 80 bytes of fixed fields alone.
  EXPECT_EQ(krn::GetLE16(plain.data() + krn::kHeaderOffset + krn::kHeaderSizeField), 80);
  const auto rows = RowRecords(plain);
  ASSERT_EQ(rows.size(), 6u);
  for (const RowRecord& r : rows) {
    // The padded length is the next multiple of 8 and no more: a stream of 13 bytes takes 16, one
    // of 16 stays at 16.
    EXPECT_EQ(r.padded, krn::RoundUpToBlock(r.compressed));
    EXPECT_LE(r.padded, 16u) << "a uniform row of 300 bytes is one or two blocks";
    // Starts at the first byte after the stream. The filler is checked after deciphering, since on
    // disk it is part of an enciphered block.
    for (std::size_t i = r.compressed; i < r.padded; ++i) EXPECT_EQ(r.body[i], 0) << "filler";
  }
}

TEST(KrnRoundTrip, RowThatCompressesToNearlyTwiceItsSizeStaysInsideTheWorkBuffer) {
  // Distinct bytes above 143 take 9 bits each in zlib's fixed code: rows of 9,
  // 11 or 15 such bytes compress to at most twice their size, but padded to
  // whole blocks they need more than that.
  testpaths::ScratchDir dir;
  // For 9 bytes the stream is 2 bytes of zlib header, 3 + 9 * 9 + 7 = 91 bits of data, so 12
  // bytes, and 4 of checksum: 18, just twice the row. Padded it takes 24, so a work buffer of only
  // 18 bytes would be overrun.
  for (int rowBytes : {9, 11, 15}) {
    SCOPED_TRACE("row of " + std::to_string(rowBytes) + " bytes");
    const std::string path = dir.file("tight.krn");
    Image image{rowBytes, 3, 1, {}, protectimages::RampPalette(256)};
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < rowBytes; ++x) {
        // 37 and 112 have no common factor, so the values within a row are all different and zlib
        // finds no repeats to shorten. The range is 144 to 255: x = 1, y = 0 gives 181.
        image.pixels.push_back(static_cast<std::uint8_t>(144 + (x * 37 + y * 11) % 112));
      }
    }
    ASSERT_EQ(krnfiles::Write(path, KeyOf("p"), image), kErrNone);
    const auto rows = RowRecords(PlainBytes(path, "p"));
    ASSERT_EQ(rows.size(), 3u);
    // These two checks confirm that the rows really hit the narrow case. Without them a change in
    // compression could leave the test passing while it proves nothing.
    EXPECT_LE(rows[0].compressed, 2u * rowBytes);
    EXPECT_GT(rows[0].padded, 2u * rowBytes);
    const auto back = krnfiles::Read(path, KeyOf("p"));
    ASSERT_EQ(back.error, kErrNone);
    EXPECT_EQ(back.image.pixels, image.pixels);
  }
}

// zlib's header and checksum alone take 6 bytes. That is already the whole limit for the 3-byte
// row and more than the limit of 4 for the 2-byte row, so the writer must report an error instead
// of storing a record the reader would refuse.
TEST(KrnRoundTrip, RowsThatDoNotFitTwiceTheirSizeGive52) {
  testpaths::ScratchDir dir;
  EXPECT_EQ(krnfiles::Write(dir.file("one.krn"), KeyOf("p"), NoiseImage(1, 1, 3)), kErrKrnCompress);
  EXPECT_EQ(krnfiles::Write(dir.file("two.krn"), KeyOf("p"), NoiseImage(2, 2, 1)), kErrKrnCompress);
}

// The limit counts bytes, not characters. After 30 ASCII bytes, a two-byte character would fill
// bytes 31 and 32; keeping only its first byte would leave invalid UTF-8, so it is dropped whole
// and 30 bytes remain. After 29 it ends exactly at 31 and stays.
TEST(KrnRoundTrip, TextsAreCutTo31BytesWithoutSplittingACharacter) {
  struct Case {
    const char* name;
    std::string text;
    std::string stored;
  };
  const std::string forty = "0123456789012345678901234567890123456789";
  const std::string thirty = "012345678901234567890123456789";
  const Case cases[] = {
      {"forty ASCII characters", forty, forty.substr(0, 31)},
      {"a two-byte character across the limit", thirty + "\xc3\xa4xyz", thirty},
      {"a two-byte character just inside", thirty.substr(0, 29) + "\xc3\xa4xyz",
       thirty.substr(0, 29) + "\xc3\xa4"},
      {"exactly 31", forty.substr(0, 31), forty.substr(0, 31)},
      {"empty", "", ""},
  };
  testpaths::ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("texts.krn");
    // Both fields get the same text, so each case checks the cut in the program name and in the
    // author.
    ASSERT_EQ(krnfiles::Write(path, KeyOf("p"), RgbImage(8, 2), {}, c.text, c.text), kErrNone);
    const auto back = krnfiles::Read(path, KeyOf("p"));
    ASSERT_EQ(back.error, kErrNone);
    EXPECT_EQ(back.program, c.stored);
    EXPECT_EQ(back.author, c.stored);
  }
}

// The sizes must fit 16-bit fields, so 65535 passes and 65536 would wrap to 0. No file is open
// here: the values are judged on their own, before anything is written. A null palette matters
// only at one byte per pixel.
TEST(KrnWriter, RefusesImageInfoThatCannotBeStored) {
  const auto palette = protectimages::RampPalette(256);
  struct Case {
    const char* name;
    int width, height, bytesPerPixel, paletteCount;
    const RGBQUAD* palette;
    ImageError expected;
  };
  const Case cases[] = {
      {"largest size", 65535, 65535, 3, 0, nullptr, kErrNone},
      {"too wide", 65536, 1, 3, 0, nullptr, kErrParameter},
      {"too tall", 1, 65536, 3, 0, nullptr, kErrParameter},
      {"zero width", 0, 1, 3, 0, nullptr, kErrParameter},
      {"negative height", 1, -1, 3, 0, nullptr, kErrParameter},
      {"two bytes per pixel", 4, 4, 2, 0, nullptr, kErrParameter},
      {"four bytes per pixel", 4, 4, 4, 0, nullptr, kErrParameter},
      {"8-bit without palette", 4, 4, 1, 16, nullptr, kErrParameter},
      {"8-bit with palette", 4, 4, 1, 16, palette.data(), kErrNone},
      {"24-bit ignores the palette", 4, 4, 3, 999, nullptr, kErrNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new writer for each case, so an accepted size cannot carry over into the next one.
    KrnWriter writer;
    EXPECT_EQ(writer.SetImageInfo(c.width, c.height, c.bytesPerPixel, c.paletteCount, c.palette),
              c.expected);
  }
}

// The working order is SetKey, SetImageInfo, Open, WriteMagicAndId, WriteHeader, BeginRows,
// WriteRow for each row, EndRows, Close. The test calls steps too early along the way and then
// goes on with the same writer, so a refused call must leave its state usable.
TEST(KrnWriter, StepsOutOfOrderAreRefused) {
  testpaths::ScratchDir dir;
  const auto row = protectimages::GradientNoiseRgb(8, 1);
  KrnWriter writer;
  writer.SetKey(KeyOf("p"));
  EXPECT_EQ(writer.WriteMagicAndId(), kErrWriteFile) << "no file open";
  // Closing without an open file is an error of its own, and the same holds for the second Close
  // below.
  EXPECT_EQ(writer.Close(), kErrOpenFile);
  ASSERT_EQ(writer.SetImageInfo(8, 2, 3, 0, nullptr), kErrNone);
  EXPECT_EQ(writer.WriteHeader(), kErrWriteFile);
  ASSERT_EQ(writer.Open(dir.file("w.krn")), kErrNone);
  EXPECT_EQ(writer.WriteRow(0, row.data()), kErrParameter) << "rows not begun";
  ASSERT_EQ(writer.WriteMagicAndId(), kErrNone);
  ASSERT_EQ(writer.WriteHeader(), kErrNone);
  ASSERT_EQ(writer.BeginRows(), kErrNone);
  // The image has rows 0 and 1, so 2 is the first index past the end. None of the three refused
  // calls counts as a row: row 0 is still accepted next.
  EXPECT_EQ(writer.WriteRow(2, row.data()), kErrParameter);
  EXPECT_EQ(writer.WriteRow(-1, row.data()), kErrParameter);
  EXPECT_EQ(writer.WriteRow(0, nullptr), kErrParameter);
  EXPECT_EQ(writer.WriteRow(0, row.data()), kErrNone);
  EXPECT_EQ(writer.WriteRow(1, row.data()), kErrNone);
  EXPECT_EQ(writer.EndRows(), kErrNone);
  EXPECT_EQ(writer.Close(), kErrNone);
  EXPECT_EQ(writer.Close(), kErrOpenFile);
  // Open creates the file but not the folders leading to it.
  EXPECT_EQ(writer.Open(dir.file("missing/folder/w.krn")), kErrOpenFile);
}

TEST(KrnWriter, AFailedWriteAnywhereGives4) {
  testpaths::ScratchDir dir;
  const Image image = RgbImage(300, 40);
  // The limits fall in different parts of the file: 0 before anything, 2 inside the magic, 100
  // inside the id, which ends at byte 131, 200 inside the header, which ends at 211, and the
  // others among the rows.
  for (long long budget : {0LL, 2LL, 100LL, 200LL, 3000LL, 9000LL, 20000LL}) {
    SCOPED_TRACE("bytes accepted " + std::to_string(budget));
    SetCodecFileFaultForTesting(CodecFileFault::Write, budget);
    const ImageError e = krnfiles::Write(dir.file("full.krn"), KeyOf("p"), image);
    // Cleared before the check, so the fault cannot outlast its pass.
    ClearCodecFileFaultForTesting();
    EXPECT_EQ(e, kErrWriteFile);
  }
}

TEST(KrnWriter, OutOfMemoryGives1AndLeavesNothingBehind) {
  testpaths::ScratchDir dir;
  const long before = platform::LiveBlockCountForTesting();
  // Allocation 1 is the cipher schedule (first needed by WriteHeader), 2 the
  // row work buffer of BeginRows.
  for (int n : {1, 2}) {
    SCOPED_TRACE("failing allocation " + std::to_string(n));
    platform::FailNthBlockAllocationForTesting(n);
    // Each failure must come back as kErrNoMemory through the whole write sequence, with the
    // schedule freed again when only the row buffer could not be had.
    EXPECT_EQ(krnfiles::Write(dir.file("oom.krn"), KeyOf("p"), RgbImage(20, 4)), kErrNoMemory);
    platform::FailNthBlockAllocationForTesting(0);
    EXPECT_EQ(platform::LiveBlockCountForTesting(), before);
  }
  // The header is never written in the clear when its schedule is missing.
  platform::FailNthBlockAllocationForTesting(1);
  // The result was checked in the loop above; here only the file left behind counts.
  static_cast<void>(krnfiles::Write(dir.file("clear.krn"), KeyOf("p"), RgbImage(20, 4)));
  platform::FailNthBlockAllocationForTesting(0);
  // Only the magic and the id reached the disk.
  EXPECT_EQ(std::filesystem::file_size(dir.file("clear.krn")), krn::kHeaderOffset);
}

TEST(KrnReader, OutOfMemoryGives1AndLeavesNothingBehind) {
  testpaths::ScratchDir dir;
  const std::string path = dir.file("ok.krn");
  // Written before any fault is armed, so its allocations are not counted.
  ASSERT_EQ(krnfiles::Write(path, KeyOf("p"), RgbImage(20, 4)), kErrNone);
  const long before = platform::LiveBlockCountForTesting();
  // In the reader, too, the first block is the cipher schedule and the second comes after the
  // header was accepted. Failing the second therefore tests the exit with a schedule already held.
  for (int n : {1, 2}) {
    SCOPED_TRACE("failing allocation " + std::to_string(n));
    platform::FailNthBlockAllocationForTesting(n);
    EXPECT_EQ(krnfiles::Read(path, KeyOf("p")).error, kErrNoMemory);
    platform::FailNthBlockAllocationForTesting(0);
    EXPECT_EQ(platform::LiveBlockCountForTesting(), before);
  }
}

// One reader goes through failures first and a full read afterwards. A failed Open leaves it
// closed but usable, which is why Close reports an error and the later Open succeeds.
TEST(KrnReader, QueriesAndStepsOutOfOrder) {
  testpaths::ScratchDir dir;
  KrnReader reader;
  EXPECT_EQ(reader.Open(dir.file("absent.krn")), kErrOpenFile);
  EXPECT_EQ(reader.Close(), kErrOpenFile);
  EXPECT_EQ(reader.ReadMagicAndId(), kErrReadFile);
  int w = 0, h = 0, bpp = 0, count = 0;
  EXPECT_EQ(reader.GetImageInfo(w, h, bpp, count, nullptr), kErrParameter);

  const std::string path = dir.file("indexed.krn");
  ASSERT_EQ(krnfiles::Write(path, KeyOf("p"),
                            Image{60, 2, 1, protectimages::IndexPattern(60, 2, 4),
                                  protectimages::RampPalette(4)}),
            kErrNone);
  reader.SetKey(KeyOf("p"));
  ASSERT_EQ(reader.Open(path), kErrNone);
  ASSERT_EQ(reader.ReadMagicAndId(), kErrNone);
  ASSERT_EQ(reader.ReadHeader(), kErrNone);
  EXPECT_EQ(reader.GetImageInfo(w, h, bpp, count, nullptr), kErrParameter) << "8-bit needs room";
  // The call passes no array size, so the room is for the most entries an 8-bit image can have,
  // although this file holds 4.
  std::vector<RGBQUAD> palette(256);
  ASSERT_EQ(reader.GetImageInfo(w, h, bpp, count, palette.data()), kErrNone);
  EXPECT_EQ(count, 4);
  std::vector<std::uint8_t> pixels(reader.PixelBytes());
  EXPECT_EQ(reader.ReadPixels(nullptr, 0), kErrParameter);
  // One byte too few is refused before any row is read: the next call, with all 60 * 2 = 120
  // bytes, still gets the complete image from the same position.
  EXPECT_EQ(reader.ReadPixels(pixels.data(), pixels.size() - 1), kErrParameter);
  EXPECT_EQ(reader.ReadPixels(pixels.data(), pixels.size()), kErrNone);
  EXPECT_EQ(pixels, protectimages::IndexPattern(60, 2, 4));
  EXPECT_EQ(reader.Close(), kErrNone);
}

}  // namespace
