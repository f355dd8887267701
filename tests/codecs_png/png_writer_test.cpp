// WritePNG24 and WritePNG8: the chunks of the files, their pixels as libpng
// reads them, the text queue, progress and stops, and writes that fail.
#include "imagelib/codecs/png/png_writer.h"

#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/codecs/png/png_metadata.h"
#include "imagelib/codecs/png/png_reader.h"
#include "tests/codecs_png/libpng_peer.h"
#include "tests/support/jpeg_png_tiff_image.h"
#include "tests/support/test_paths.h"

namespace {

using libpngpeer::BE32;
using libpngpeer::Chunks;
using libpngpeer::Find;

// Joins neighbouring IDAT chunks into one entry, because their number depends on how the data was
// divided. Other types are kept even when repeated, so two tEXt chunks in a row give two entries.
std::vector<std::string> Types(const std::vector<libpngpeer::Chunk>& chunks) {
  std::vector<std::string> types;
  for (const auto& c : chunks) {
    if (types.empty() || types.back() != c.type || c.type != "IDAT") types.push_back(c.type);
  }
  return types;
}

// Red equals the index, so all 256 entries differ. Blue wraps: entry 100 gets 700 - 512 = 188.
std::vector<RGBQUAD> TestPalette() {
  std::vector<RGBQUAD> p(256);
  for (int i = 0; i < 256; ++i) {
    p[i].rgbRed = static_cast<std::uint8_t>(i);
    p[i].rgbGreen = static_cast<std::uint8_t>(255 - i);
    p[i].rgbBlue = static_cast<std::uint8_t>(i * 7);
  }
  return p;
}

// The text queue and the background outlast a single write. Both are reset before each test, so a
// test may leave a background set.
class PngWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearPNGTexts();
    SetPNGBackground(0, 0, 0, 0, 0);
  }
  void TearDown() override { ClearPNGTexts(); }
  // The default gamma of 0 produces a file without a gAMA chunk.
  int Write24(const std::string& path, const std::vector<std::uint8_t>& rgb, int w, int h,
              double gamma = 0) {
    return WritePNG24(path.c_str(), rgb.data(), w, h, gamma);
  }
  testpaths::ScratchDir dir_;
};

TEST_F(PngWriter, TruecolourFileHoldsItsChunksAndPixels) {
  const int w = 37, h = 21;
  const auto rgb = jpttest::TestPicture(w, h);
  const std::string path = dir_.file("rgb.png");
  const std::time_t before = std::time(nullptr);
  ASSERT_EQ(Write24(path, rgb, w, h), 1);
  EXPECT_EQ(GetLastImageError(), kErrNone);

  const auto chunks = Chunks(path);
  EXPECT_EQ(Types(chunks),
            (std::vector<std::string>{"IHDR", "bKGD", "pHYs", "tIME", "IDAT", "IEND"}));
  // IHDR holds the width in bytes 0 to 3, the height in 4 to 7, then bit depth, colour type,
  // compression, filter and, in byte 12, the interlace method.
  const auto& ihdr = Find(chunks, "IHDR")->data;
  EXPECT_EQ(BE32(&ihdr[0]), static_cast<std::uint32_t>(w));
  EXPECT_EQ(BE32(&ihdr[4]), static_cast<std::uint32_t>(h));
  EXPECT_EQ(ihdr[8], 8) << "bit depth";
  EXPECT_EQ(ihdr[9], PNG_COLOR_TYPE_RGB);
  EXPECT_EQ(ihdr[12], PNG_INTERLACE_NONE);
  const auto& phys = Find(chunks, "pHYs")->data;
  // The writer is given no density here, and 1 x 1 without a unit is also what the reader reports
  // for a file that has no pHYs chunk.
  EXPECT_EQ(BE32(&phys[0]), 1u);
  EXPECT_EQ(BE32(&phys[4]), 1u);
  EXPECT_EQ(phys[8], 0) << "no unit";
  // For a truecolour file the chunk holds three 16-bit samples, six bytes in all, black as set in
  // SetUp.
  EXPECT_EQ(Find(chunks, "bKGD")->data, std::vector<std::uint8_t>(6, 0));
  // The time of writing, as universal time.
  const auto& t = Find(chunks, "tIME")->data;
  std::tm utc{};
  gmtime_r(&before, &utc);
  // The year takes two bytes, high byte first, and counts from 0, whereas tm_year counts from
  // 1900. The month runs from 1 in the file and from 0 in tm_mon.
  EXPECT_EQ((t[0] << 8) | t[1], utc.tm_year + 1900);
  EXPECT_EQ(t[1 + 1], utc.tm_mon + 1);

  const auto peer = libpngpeer::DecodeRgba(path);
  ASSERT_TRUE(peer.has_value());
  // The decoded pixels have four bytes and the source three, so the two offsets advance at
  // different rates.
  for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) {
    ASSERT_EQ(peer->rgba[i * 4], rgb[i * 3]) << i;
    ASSERT_EQ(peer->rgba[i * 4 + 1], rgb[i * 3 + 1]) << i;
    ASSERT_EQ(peer->rgba[i * 4 + 2], rgb[i * 3 + 2]) << i;
  }
}

TEST_F(PngWriter, GammaChunkOnlyForAPositiveGamma) {
  const auto rgb = jpttest::TestPicture(4, 4);
  const std::string path = dir_.file("g.png");
  ASSERT_EQ(Write24(path, rgb, 4, 4, 1 / 2.2), 1);
  const auto chunks = Chunks(path);
  const auto* gama = Find(chunks, "gAMA");
  ASSERT_NE(gama, nullptr);
  // The chunk stores gamma times 100000 as a whole number: 100000 / 2.2 = 45454.5, rounded up.
  EXPECT_EQ(BE32(gama->data.data()), 45455u);
  for (double none : {0.0, -1.0}) {
    ASSERT_EQ(Write24(path, rgb, 4, 4, none), 1);
    EXPECT_EQ(Find(Chunks(path), "gAMA"), nullptr) << none;
  }
}

TEST_F(PngWriter, PaletteFileHoldsTheCallersColours) {
  const auto palette = TestPalette();
  // 16 x 16 pixels use each of the 256 indices once.
  std::vector<std::uint8_t> indices(16 * 16);
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i);
  const std::string path = dir_.file("p.png");
  SetPNGBackground(3, 0, 0, 0, 0);
  ASSERT_EQ(WritePNG8(path.c_str(), indices.data(), 16, 16, 256, palette.data(), 0), 1);
  const auto chunks = Chunks(path);
  EXPECT_EQ(Find(chunks, "IHDR")->data[9], PNG_COLOR_TYPE_PALETTE);
  const auto& plte = Find(chunks, "PLTE")->data;
  ASSERT_EQ(plte.size(), 256u * 3);
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(plte[i * 3], palette[i].rgbRed) << i;
    ASSERT_EQ(plte[i * 3 + 1], palette[i].rgbGreen) << i;
    ASSERT_EQ(plte[i * 3 + 2], palette[i].rgbBlue) << i;
  }
  // In a palette file the background is a single byte, the index, and the colour values passed
  // with it are not stored.
  EXPECT_EQ(Find(chunks, "bKGD")->data, std::vector<std::uint8_t>{3}) << "the background index";

  // A shorter table holds only the entries given.
  std::vector<std::uint8_t> few = {0, 1, 2, 3, 3, 2, 1, 0};
  ASSERT_EQ(WritePNG8(path.c_str(), few.data(), 4, 2, 4, palette.data(), 0), 1);
  EXPECT_EQ(Find(Chunks(path), "PLTE")->data.size(), 4u * 3);
  // The reader uses the same background setting as the writer, so it is reset before the file is
  // read back.
  SetPNGBackground(0, 0, 0, 0, 0);
  const auto back = jpttest::Read(ReadPNG, path);
  ASSERT_EQ(back.error, kErrNone);
  // Column 1 of row 1 is few[1 * 4 + 1] = 2, and entry 2 is (2, 255 - 2, 2 * 7).
  EXPECT_EQ(back.At(1, 1), (jpttest::Rgb{2, 253, 14}));
}

TEST_F(PngWriter, QueuedTextsAreWrittenInOrderThenDropped) {
  ASSERT_EQ(AddPNGText("Plain text", "Title", 0), 1);
  ASSERT_EQ(AddPNGText("Squeezed text", "Description", 1), 1);
  const auto rgb = jpttest::TestPicture(4, 4);
  const std::string path = dir_.file("t.png");
  ASSERT_EQ(Write24(path, rgb, 4, 4), 1);
  const auto chunks = Chunks(path);
  const auto types = Types(chunks);
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "bKGD", "pHYs", "tIME", "tEXt", "zTXt", "IDAT",
                                             "IEND"}));
  const auto& text = Find(chunks, "tEXt")->data;
  // A tEXt chunk is the key, a zero byte and the text. The length is passed explicitly, 5 + 1 + 10
  // = 16, because the string would otherwise end at the zero.
  EXPECT_EQ(std::string(text.begin(), text.end()), std::string("Title\0Plain text", 16));
  const auto& ztxt = Find(chunks, "zTXt")->data;
  // Only the key and its zero are compared. What follows is a method byte and deflated data.
  EXPECT_EQ(std::string(ztxt.begin(), ztxt.begin() + 12), std::string("Description\0", 12));
  // A successful write empties the queue, so the next file does not get the same texts.
  EXPECT_TRUE(ThreadState().pngTextsToWrite.empty());

  // Read back, keys and texts in their order.
  ASSERT_TRUE(jpttest::Read(ReadPNG, path).gotImage);
  ASSERT_EQ(GetPNGTextCount(), 2);
  EXPECT_EQ(ThreadState().pngTextsRead[1].text, "Squeezed text");
  EXPECT_EQ(ThreadState().pngTextsRead[1].compression, 1);

  // A write that fails keeps the queue for the next attempt.
  AddPNGText("Kept", "Title", 0);
  // On Linux, /dev/full can be opened but refuses written data with a disk-full error.
  EXPECT_EQ(Write24("/dev/full", rgb, 4, 4), 0);
  EXPECT_EQ(ThreadState().pngTextsToWrite.size(), 1u);
}

TEST_F(PngWriter, ProgressAfterEachRowAndStop) {
  const auto rgb = jpttest::TestPicture(10, 9);
  const std::string path = dir_.file("rows.png");
  {
    // The inner scope removes this recorder before the stopping one is installed below.
    jpttest::ScopedProgress progress;
    ASSERT_EQ(Write24(path, rgb, 10, 9), 1);
    ASSERT_EQ(progress.calls().size(), 9u);
    // Rows are counted from 0, so the last call reports row 8 of 9.
    for (unsigned i = 0; i < 9; ++i) EXPECT_EQ(progress.calls()[i], std::make_pair(i, 9));
  }
  AddPNGText("Text", "Key", 0);
  jpttest::ScopedProgress stop(3);
  EXPECT_EQ(Write24(path, rgb, 10, 9), 0);
  EXPECT_EQ(GetLastImageError(), kErrCancelled);
  EXPECT_EQ(Find(Chunks(path), "IEND"), nullptr) << "the stopped file has no end";
  // A stop counts as a failed write here, so the queued text is still there for another attempt.
  EXPECT_EQ(ThreadState().pngTextsToWrite.size(), 1u);
}

TEST_F(PngWriter, ArgumentsAndFilesThatCannotBeCreated) {
  const auto rgb = jpttest::TestPicture(4, 4);
  const auto palette = TestPalette();
  const std::string path = dir_.file("keep.png");
  // A valid file is put in place first, so that a refused call that opened the path for writing
  // would be caught by the comparison of bytes below.
  ASSERT_EQ(Write24(path, rgb, 4, 4), 1);
  const auto before = jpttest::ReadFileBytes(path);

  // Refused arguments leave an existing file as it was.
  EXPECT_EQ(WritePNG24(path.c_str(), nullptr, 4, 4, 0), 0);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  EXPECT_EQ(WritePNG8(path.c_str(), rgb.data(), 4, 4, 256, nullptr, 0), 0);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  // The two counts just outside the permitted range of 1 to 256.
  for (int count : {0, 257}) {
    EXPECT_EQ(WritePNG8(path.c_str(), rgb.data(), 4, 4, count, palette.data(), 0), 0);
    EXPECT_EQ(GetLastImageError(), kErrParameter) << count;
  }
  EXPECT_EQ(jpttest::ReadFileBytes(path), before);

  // The folder does not exist, and the writer does not create it.
  EXPECT_EQ(Write24(dir_.file("no/folder.png"), rgb, 4, 4), 0);
  EXPECT_EQ(GetLastImageError(), kErrOpenFile);
  // libpng refuses sizes it cannot code.
  EXPECT_EQ(Write24(path, rgb, 0, 4), 0);
  EXPECT_EQ(GetLastImageError(), kErrPngCreate);
  EXPECT_EQ(Write24(path, rgb, 4, -2), 0);
  EXPECT_EQ(GetLastImageError(), kErrPngCreate);
}

// A full disk, wherever the first refused byte falls: in the header, in the
// rows, or only when the stream is flushed at the close.
TEST_F(PngWriter, FailedWritesAreNeverSuccess) {
  const auto small = jpttest::TestPicture(8, 8);
  // Noise hardly compresses, so this file is far larger than a stream buffer and the disk refuses
  // data while rows are still being written.
  std::vector<std::uint8_t> noise(300 * 200 * 3);
  unsigned seed = 12345;
  // The seed advances inside the expression, and bits 16 to 23 of each new value become the
  // sample.
  for (auto& b : noise) b = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
  // A file this small reaches the disk only when the stream is flushed, so the result must take
  // the outcome of the close into account.
  EXPECT_EQ(Write24("/dev/full", small, 8, 8), 0) << "all of it waits in the stream buffer";
  EXPECT_EQ(GetLastImageError(), kErrWriteFile);
  EXPECT_EQ(Write24("/dev/full", noise, 300, 200), 0);
  EXPECT_EQ(GetLastImageError(), kErrWriteFile);

  const std::string path = dir_.file("full.png");
  ASSERT_EQ(Write24(path, noise, 300, 200), 1);
  const long long total = static_cast<long long>(jpttest::ReadFileBytes(path).size());
  // A budget of 0 fails at the first byte and 30 within the 33 bytes of signature and IHDR. 9000
  // and half the size fall in the image data, and total - 1 lacks only the last byte of IEND.
  for (long long budget : {0LL, 30LL, 9000LL, total / 2, total - 1}) {
    SCOPED_TRACE(budget);
    // The fault ends with each pass of the loop, so every budget starts afresh.
    jpttest::ScopedWriteFault fault(budget);
    EXPECT_EQ(Write24(path, noise, 300, 200), 0);
    EXPECT_EQ(GetLastImageError(), kErrWriteFile);
  }
  // The exact size must be enough. This relies on the same pixels giving a file of the same length
  // again; only the time in tIME may differ, and that chunk has a fixed size.
  jpttest::ScopedWriteFault roomEnough(total);
  EXPECT_EQ(Write24(path, noise, 300, 200), 1);
}

}  // namespace
