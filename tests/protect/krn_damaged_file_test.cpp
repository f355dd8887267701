// Files that are not what a KRN file should be: foreign, cut short, or damaged
// under the right key. Each gives its own error, and nothing is allocated from
// a header before it was checked.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/memory_block.h"
#include "protect/krn_format.h"
#include "tests/support/protect_images.h"
#include "tests/support/protect_krn_files.h"
#include "tests/support/protect_krn_plain.h"
#include "tests/support/test_paths.h"

namespace {

using krnfiles::KeyOf;

// The stream closes when it goes out of scope, so the bytes are on disk before the caller opens
// the path. Opening truncates, which lets the loops below reuse one file name for every case.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Enciphers a plain file under the password "p" and writes it.
void WritePlain(const std::string& path, std::vector<std::uint8_t> plain) {
  // The vector is taken by value because Transform enciphers in place, so a caller's plain copy
  // stays readable. ASSERT_EQ needs a void function and, on failure, leaves only this helper, not
  // the calling test.
  BlowfishSchedule schedule;
  ASSERT_EQ(schedule.SetKey(KeyOf("p")), kErrNone);
  krnplain::Transform(plain, schedule, krnplain::Direction::Encipher);
  WriteBytes(path, plain);
}

// Values wrap modulo 256 and depend only on the seed and the position, so rows of 29, 30 and 31
// bytes from one seed are prefixes of each other and differ in length alone. Seed 1 gives 1, 4, 7
// and, as byte 30, 88.
std::vector<std::uint8_t> RowOf(int bytes, std::uint8_t seed) {
  std::vector<std::uint8_t> row(static_cast<std::size_t>(bytes));
  for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<std::uint8_t>(seed + i * 3);
  return row;
}

// The magic takes 3 bytes and the id 128, so a file must reach 131 bytes to pass this step. Which
// error comes back shows how far the reader got.
TEST(KrnDamagedFile, ForeignOrShortPrefixes) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    ImageError expected;
  };
  // The magic is right, but only 97 of the 128 id bytes follow, so the result is a short read and
  // not a foreign file.
  std::vector<std::uint8_t> hundred(100, 0);
  hundred[0] = 'K', hundred[1] = 'R', hundred[2] = 'N';
  // Eight bytes are too few for an id, yet the expected error is the magic one: the first three
  // bytes are judged before the id is asked for.
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
  std::vector<std::uint8_t> lower(300, 0);
  lower[0] = 'k', lower[1] = 'r', lower[2] = 'n';
  const Case cases[] = {
      {"empty file", {}, kErrReadFile},
      {"two bytes", {'K', 'R'}, kErrReadFile},
      {"another format", png, kErrKrnMagic},
      {"magic in lower case", lower, kErrKrnMagic},
      {"100 bytes: id cut short", hundred, kErrReadFile},
  };
  testpaths::ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir.file("f.krn"), c.bytes);
    EXPECT_EQ(krnfiles::Read(dir.file("f.krn"), KeyOf("p")).error, c.expected);
  }
}

// The cut runs from 0 to one byte less than the whole file, through magic, id, header, palette and
// rows. A cut exactly between two rows is a short read too, because the header still promises 5
// rows.
TEST(KrnDamagedFile, EveryCutOfAGoodFileIsAShortRead) {
  testpaths::ScratchDir dir;
  const std::string good = dir.file("good.krn");
  krnfiles::Image image{12, 5, 1, protectimages::IndexPattern(12, 5, 16),
                        protectimages::RampPalette(16)};
  ASSERT_EQ(krnfiles::Write(good, KeyOf("p"), image), kErrNone);
  std::ifstream in(good, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  // Counted after the good file was written, so the comparison at the end covers the failed reads
  // alone: an early exit at any cut must free what it had allocated.
  const long blocksBefore = platform::LiveBlockCountForTesting();
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(bytes.size()));
    WriteBytes(dir.file("cut.krn"), {bytes.begin(), bytes.begin() + static_cast<long>(cut)});
    EXPECT_EQ(krnfiles::Read(dir.file("cut.krn"), KeyOf("p")).error, kErrReadFile);
  }
  EXPECT_EQ(platform::LiveBlockCountForTesting(), blocksBefore);
}

TEST(KrnDamagedFile, HeaderValuesNoWriterProducesAreRejectedBeforeAnyAllocation) {
  struct Case {
    const char* name;
    krnplain::Header header;
    ImageError expected;
  };
  // Starts from a small 4 x 2 header and applies one change, so that the changed field explains
  // the error. The palette case sets two fields, because its count is meant for one byte per
  // pixel.
  auto with = [](auto change) {
    krnplain::Header h;
    h.width = 4;
    h.height = 2;
    change(h);
    return h;
  };
  const Case cases[] = {
      {"version 2", with([](auto& h) { h.version = 2; }), kErrKrnVersion},
      {"version 0", with([](auto& h) { h.version = 0; }), kErrKrnVersion},
      {"zero bytes per pixel", with([](auto& h) { h.bytesPerPixel = 0; }), kErrKrnMagic},
      {"two bytes per pixel", with([](auto& h) { h.bytesPerPixel = 2; }), kErrKrnMagic},
      {"four bytes per pixel", with([](auto& h) { h.bytesPerPixel = 4; }), kErrKrnMagic},
      {"zero width", with([](auto& h) { h.width = 0; }), kErrKrnMagic},
      {"zero height", with([](auto& h) { h.height = 0; }), kErrKrnMagic},
      {"palette of 257", with([](auto& h) {
         h.bytesPerPixel = 1;
         h.paletteCount = 257;
       }),
       kErrKrnMagic},
      {"largest size, no rows", with([](auto& h) { h.width = h.height = 65535; }), kErrReadFile},
  };
  testpaths::ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written before the failing allocation is armed, so that the cipher schedule used for writing
    // does not take part in the count.
    WritePlain(dir.file("h.krn"), krnplain::Prefix(c.header));
    // Only the cipher schedule may be allocated before the header is checked.
    platform::FailNthBlockAllocationForTesting(2);
    KrnReader reader;
    reader.SetKey(KeyOf("p"));
    ASSERT_EQ(reader.Open(dir.file("h.krn")), kErrNone);
    ASSERT_EQ(reader.ReadMagicAndId(), kErrNone);
    const ImageError header = reader.ReadHeader();
    // Getting kErrNone while the second allocation is set to fail shows that even 65535 x 65535,
    // over four billion pixels, reserved no pixel memory in ReadHeader.
    if (header == kErrNone) {
      // A valid header over a file without rows: the rows are what is missing.
      EXPECT_EQ(c.expected, kErrReadFile);
    } else {
      EXPECT_EQ(header, c.expected);
    }
    // Zero switches the fault off; otherwise it could strike while the next case writes its file.
    platform::FailNthBlockAllocationForTesting(0);
  }
}

// Rows start where the header size field says, not right after the last palette entry. This keeps
// files readable whose header is longer than its known fields.
TEST(KrnDamagedFile, HeaderRoomAfterThePaletteIsSkipped) {
  testpaths::ScratchDir dir;
  krnplain::Header h;
  h.width = 40;
  h.height = 1;
  h.bytesPerPixel = 1;
  h.paletteCount = 3;  // odd: its last entry lies outside the whole blocks
  // 80 bytes of fixed fields, 3 entries of 4 bytes and 5 spare bytes make 97.
  h.headerSize = 80 + 12 + 5;
  auto plain = krnplain::Prefix(h);
  // All three colour bytes are equal, so the checks below do not depend on the channel order.
  for (std::uint8_t entry : {10, 20, 30}) plain.insert(plain.end(), {entry, entry, entry, 0});
  // If these bytes were not skipped, they would be taken for the start of the first row's lengths,
  // and that row would fail.
  plain.insert(plain.end(), 5, 0xEE);
  std::vector<std::uint8_t> row(40);
  for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<std::uint8_t>(i % 3);
  krnplain::AppendRow(plain, krnplain::Deflate(row));
  WritePlain(dir.file("extra.krn"), plain);
  const auto back = krnfiles::Read(dir.file("extra.krn"), KeyOf("p"));
  ASSERT_EQ(back.error, kErrNone);
  // The count comes back as stored: an odd number is accepted and not rounded up to 4.
  EXPECT_EQ(back.paletteCount, 3);
  EXPECT_EQ(back.image.palette[2].rgbGreen, 30);
  EXPECT_EQ(back.image.palette[3].rgbGreen, 0) << "entries the file does not hold stay zero";
  EXPECT_EQ(back.image.pixels, row);
}

// Twice the 30-byte row is 60, which rounds up to 64 in blocks of 8. A record of 64 therefore
// passes and 72, the next whole number of blocks, does not.
TEST(KrnDamagedFile, DamagedRowRecordsGive53) {
  constexpr int kWidth = 10;  // 30-byte rows, a work buffer of 64 bytes
  const auto row = RowOf(kWidth * 3, 1);
  const auto stream = krnplain::Deflate(row);
  // Both streams are sound in themselves and decode to 29 and 31 bytes. Only a check of the
  // decoded length against the row size can refuse them.
  auto shortStream = krnplain::Deflate(RowOf(kWidth * 3 - 1, 1));
  auto longStream = krnplain::Deflate(RowOf(kWidth * 3 + 1, 1));
  auto corrupt = stream;
  // XOR with a nonzero value always changes the byte, so the stream is sure to differ from the
  // good one.
  corrupt[stream.size() / 2] ^= 0x55;
  auto withTrailer = stream;
  withTrailer.insert(withTrailer.end(), {9, 9, 9});

  // The two lengths are kept apart from the data, so a case can state lengths that do not match
  // the bytes it stores.
  struct Case {
    const char* name;
    std::vector<std::uint8_t> data;
    std::uint32_t compressed, padded;
    ImageError expected;
  };
  const auto len = static_cast<std::uint32_t>(stream.size());
  const auto pad = static_cast<std::uint32_t>(krn::RoundUpToBlock(stream.size()));
  const Case cases[] = {
      {"good row", stream, len, pad, kErrNone},
      {"bytes after a finished stream", withTrailer, len + 3, pad + 8, kErrNone},
      {"largest record the reader takes", stream, len, 64, kErrNone},
      {"record larger than the work buffer", stream, len, 72, kErrKrnDecompress},
      {"huge record", stream, len, 0xFFFFFFF8u, kErrKrnDecompress},
      {"compressed length beyond the record", stream, pad + 1, pad, kErrKrnDecompress},
      {"stream cut short", stream, len - 4, pad, kErrKrnDecompress},
      {"empty stream", stream, 0, pad, kErrKrnDecompress},
      {"stream of a shorter row", shortStream, static_cast<std::uint32_t>(shortStream.size()),
       static_cast<std::uint32_t>(krn::RoundUpToBlock(shortStream.size())), kErrKrnDecompress},
      {"stream of a longer row", longStream, static_cast<std::uint32_t>(longStream.size()),
       static_cast<std::uint32_t>(krn::RoundUpToBlock(longStream.size())), kErrKrnDecompress},
      {"corrupt stream", corrupt, len, pad, kErrKrnDecompress},
  };
  testpaths::ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    krnplain::Header h;
    h.width = kWidth;
    h.height = 2;
    auto plain = krnplain::Prefix(h);
    // With a sound row in front, the reader must get through one record before it meets the case,
    // which also shows that it finds the second record's position.
    krnplain::AppendRow(plain, stream);  // a good first row
    // The stated length goes into the file unchanged, but at most 128 body bytes are stored. The
    // huge record would otherwise need a file of about 4 GB, while the 72-byte record is still
    // stored in full.
    krnplain::AppendRow(plain, c.data, c.compressed, c.padded,
                        std::min<std::size_t>(c.padded, 128));
    WritePlain(dir.file("rows.krn"), plain);
    const auto back = krnfiles::Read(dir.file("rows.krn"), KeyOf("p"));
    EXPECT_EQ(back.error, c.expected);
    if (c.expected == kErrNone) {
      // The second row starts at byte 30 of the pixels. Trailing bytes or a larger record must not
      // alter what it decodes to.
      EXPECT_TRUE(std::equal(row.begin(), row.end(), back.image.pixels.begin() + kWidth * 3));
    }
  }
}

}  // namespace
