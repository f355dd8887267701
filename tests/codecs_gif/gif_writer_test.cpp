// WriteGIF and its run-length encoder: the file layout, the code stream, and
// every written file decoded by giflib as well as by our own reader.
#include "imagelib/codecs/gif/gif_writer.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/codecs/gif/gif_reader.h"
#include "imagelib/codecs/gif/gif_run_encoder.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/library_state.h"
#include "tests/codecs_gif/gif_code_analysis.h"
#include "tests/codecs_gif/gif_read_helper.h"
#include "tests/codecs_gif/giflib_peer.h"

namespace {

using giftest::ReadFileBytes;

// Offset of the first block after the global colour table: signature, 7-byte screen descriptor and
// 256 entries of 3 bytes, 781 in all. It holds only while the writer emits a full 256-entry table.
constexpr std::size_t kHeaderBytes = 6 + 7 + 768;
// The 0x2C separator, four 16-bit fields and the flags byte. The minimum code size byte follows
// directly.
constexpr std::size_t kDescriptorBytes = 10;

// Red equals the index, so no two entries share a colour, and none is black because green is 255
// where red is 0. A wrong index or a pixel the reader left black therefore shows up as a wrong
// colour.
std::vector<RGBQUAD> TestPalette() {
  std::vector<RGBQUAD> p(256);
  for (int i = 0; i < 256; ++i) {
    p[i].rgbRed = static_cast<std::uint8_t>(i);
    p[i].rgbGreen = static_cast<std::uint8_t>(255 - i);
    // Wraps past 255: index 37 gives 259, stored as 3. Blue thus differs from red for nearly every
    // index, which exposes swapped channels; index 3 is (3, 252, 21).
    p[i].rgbBlue = static_cast<std::uint8_t>((i * 7) & 0xFF);
    p[i].rgbReserved = 0;
  }
  return p;
}

// Pixels are palette indices stored row by row. The vector must hold width * height of them,
// because WriteGIF gets only a pointer and the two sizes.
struct Image {
  int width;
  int height;
  std::vector<std::uint8_t> pixels;
};

// The colour count must lie in 1 to 256. A plain remainder on mt19937 gives the same pixels with
// every standard library for a given seed, which the standard distributions do not promise.
Image Random(int width, int height, int colours, unsigned seed) {
  std::mt19937 rng(seed);
  Image img{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
  for (auto& p : img.pixels) p = static_cast<std::uint8_t>(rng() % static_cast<unsigned>(colours));
  return img;
}

// Runs of random pixels with random lengths up to `longest`.
Image Runs(int width, int height, std::size_t longest, unsigned seed) {
  std::mt19937 rng(seed);
  Image img{width, height, {}};
  const std::size_t total = static_cast<std::size_t>(width) * height;
  while (img.pixels.size() < total) {
    // Only six values occur, so neighbouring runs often share one and merge into a run longer than
    // `longest`.
    const auto value = static_cast<std::uint8_t>(rng() % 6);
    // The length is 1 to `longest`, which must not be zero, cut to the space left so that the loop
    // ends at exactly `total` pixels.
    const std::size_t length =
        std::min<std::size_t>(1 + rng() % longest, total - img.pixels.size());
    img.pixels.insert(img.pixels.end(), length, value);
  }
  return img;
}

// Writes the image, decodes it with giflib and with ReadGIF, and checks both
// against the indices; returns the file's bytes.
std::vector<std::uint8_t> WriteAndCheck(const Image& img, const std::string& name,
                                        int transparent = -1) {
  testpaths::ScratchDir dir;
  const std::string path = dir.file("out.gif");
  const auto palette = TestPalette();
  // The checks here are EXPECT because gtest's ASSERT macros cannot be used in a function that
  // returns a value. That is why each later use of a result sits behind its own condition.
  EXPECT_EQ(WriteGIF(path.c_str(), img.pixels.data(), img.width, img.height, 0, transparent,
                     palette.data()),
            1)
      << name;
  EXPECT_EQ(GetLastImageError(), kErrNone) << name;

  std::string why;
  const auto peer = giflibpeer::DecodeFirstFrame(path, &why);
  EXPECT_TRUE(peer.has_value()) << name << ": giflib refused the file: " << why;
  if (peer) {
    EXPECT_EQ(peer->width, img.width) << name;
    EXPECT_EQ(peer->height, img.height) << name;
    EXPECT_TRUE(peer->indices == img.pixels) << name << ": giflib decodes other indices";
    // Without a transparent index both sides are -1, so this also checks that giflib finds none in
    // a plain file.
    EXPECT_EQ(peer->transparentIndex, transparent) << name;
  }

  const auto ours = giftest::ReadGifFile(path);
  EXPECT_EQ(ours.error, kErrNone) << name;
  if (ours.gotImage) {
    // Mismatches are counted and reported once; an expectation per pixel could print millions of
    // failures for the largest pictures.
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < img.pixels.size(); ++i) {
      const RGBQUAD& c = palette[img.pixels[i]];
      if (ours.rgb[i * 3] != c.rgbRed || ours.rgb[i * 3 + 1] != c.rgbGreen ||
          ours.rgb[i * 3 + 2] != c.rgbBlue) {
        ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0u) << name << ": our reader disagrees";
  }
  // The last two bytes must be the empty sub-block that ends the image data and the GIF trailer.
  auto bytes = ReadFileBytes(path);
  EXPECT_GE(bytes.size(), 2u);
  if (bytes.size() >= 2) {
    EXPECT_EQ(bytes[bytes.size() - 2], 0x00) << name;
    EXPECT_EQ(bytes[bytes.size() - 1], 0x3B) << name;
  }
  return bytes;
}

// The code stream starts at the minimum code size byte: offset 791, or 799 when the 8-byte
// transparency extension is present. `transparent` must therefore match the value the file was
// written with.
giftest::CodeStreamFacts Analyze(const std::vector<std::uint8_t>& bytes, int transparent = -1) {
  const std::size_t dataStart = kHeaderBytes + (transparent >= 0 ? 8 : 0) + kDescriptorBytes;
  auto facts = giftest::AnalyzeCodeStream(bytes, dataStart);
  EXPECT_TRUE(facts.has_value());
  return facts.value_or(giftest::CodeStreamFacts{});
}

TEST(GifWriterLayout, OnePixelIsClearPixelEndInOneSubBlock) {
  testpaths::ScratchDir dir;
  const std::string path = dir.file("one.gif");
  const std::uint8_t pixel = 7;
  const auto palette = TestPalette();
  ASSERT_EQ(WriteGIF(path.c_str(), &pixel, 1, 1, 0x1234, -1, palette.data()), 1);
  const auto bytes = ReadFileBytes(path);

  // The flags byte 0xF7 has the global table bit set and size code 7, which means 2 << 7 = 256
  // entries. Of the background argument 0x1234 only the low byte 0x34 reaches the file.
  std::vector<std::uint8_t> want = {'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0xF7, 0x34, 0};
  for (const RGBQUAD& c : palette) want.insert(want.end(), {c.rgbRed, c.rgbGreen, c.rgbBlue});
  // The final 8 is the minimum code size, so codes start at 9 bits. Code 256 sets bit 8, code 7
  // sets bits 9 to 11, and 257 sets bits 18 and 26. That gives the bytes 00 0F 04 04, preceded by
  // their count and followed by the terminator and trailer.
  want.insert(want.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x00, 8});
  // 256, 7 and 257 at 9 bits each, least significant bit first.
  want.insert(want.end(), {4, 0x00, 0x0F, 0x04, 0x04, 0x00, 0x3B});
  EXPECT_EQ(bytes, want);
}

TEST(GifWriterLayout, ATransparentIndexMakesAGif89aWithItsExtension) {
  // Both sizes exceed 255 and differ, so a lost high byte or swapped width and height would show:
  // 300 is 2C 01 and 260 is 04 01.
  const Image img = Random(300, 260, 256, 1);
  const auto bytes = WriteAndCheck(img, "transparent 3", 3);
  ASSERT_GT(bytes.size(), kHeaderBytes + 8);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
  const std::vector<std::uint8_t> extension(bytes.begin() + kHeaderBytes,
                                            bytes.begin() + kHeaderBytes + 8);
  EXPECT_EQ(extension, (std::vector<std::uint8_t>{0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x03, 0x00}));
  EXPECT_EQ(bytes[kHeaderBytes + 8], 0x2C);

  const auto plain = WriteAndCheck(img, "no transparency");
  EXPECT_EQ(std::string(plain.begin(), plain.begin() + 6), "GIF87a");
  EXPECT_EQ(plain[kHeaderBytes], 0x2C) << "no extension without a transparent index";
  // Sizes above 255 as two bytes, low byte first, in the screen and the image.
  EXPECT_EQ(std::vector<std::uint8_t>(plain.begin() + 6, plain.begin() + 10),
            (std::vector<std::uint8_t>{0x2C, 0x01, 0x04, 0x01}));
  // Skips the separator and the 16-bit left and top positions to reach the image's width and
  // height.
  EXPECT_EQ(
      std::vector<std::uint8_t>(plain.begin() + kHeaderBytes + 5, plain.begin() + kHeaderBytes + 9),
      (std::vector<std::uint8_t>{0x2C, 0x01, 0x04, 0x01}));

  // The reader reports transparency as a colour, not an index, so index 3 is looked up in the
  // palette before comparing.
  const auto reread = giftest::ReadGifBytes(bytes);
  const RGBQUAD c = TestPalette()[3];
  EXPECT_EQ(reread.transparent, MakeColorRef(c.rgbRed, c.rgbGreen, c.rgbBlue));
}

// The cases that stress the encoder's counters, each decoded by giflib.
TEST(GifWriterEncoding, EveryEdgeCaseDecodesWithGiflib) {
  struct Case {
    const char* name;
    Image image;
  };
  Image equal{1000, 1, std::vector<std::uint8_t>(1000, 0)};
  Image alternating{700, 3, {}};
  for (int i = 0; i < 2100; ++i) alternating.pixels.push_back(i % 2 == 0 ? 17 : 200);
  // With table entries growing by one pixel per code, 3837 codes cover 1 + 2 + ... + 3837 =
  // 7363203 pixels. Nine million equal pixels go beyond that.
  Image hugeRun{3000, 3000, std::vector<std::uint8_t>(9000000, 42)};
  // One long run learnt from a clear, then runs of it sent with the table,
  // long enough to run into the most codes allowed between clears.
  Image tableRuns{4000, 1000, {}};
  for (std::size_t run : {3u, 1u, 40000u, 1u, 3000000u, 2u, 5u, 900000u}) {
    tableRuns.pixels.insert(tableRuns.pixels.end(), run, 9);
    tableRuns.pixels.push_back(1);
  }
  // The runs and their eight separators make 3940020 pixels; this fills the remaining 59980 with
  // one more run of 9.
  tableRuns.pixels.resize(4000u * 1000u, 9);
  const std::vector<Case> cases = {
      {"1x1", {1, 1, {7}}},
      {"1000 equal pixels", equal},
      {"alternating pixels", alternating},
      {"long random data", Random(1024, 1024, 256, 2)},
      {"few colours, short runs", Runs(997, 601, 12, 3)},
      {"long runs across forced clears", Runs(2048, 1500, 100000, 4)},
      {"one run longer than a clear can teach", hugeRun},
      {"runs sent with the table", tableRuns},
      {"sizes above 255", Random(256, 300, 4, 5)},
      {"a single column", Runs(1, 5000, 40, 6)},
  };
  for (const Case& c : cases) {
    const auto bytes = WriteAndCheck(c.image, c.name);
    const auto facts = Analyze(bytes);
    EXPECT_EQ(facts.minimumCodeSize, 8) << c.name;
    EXPECT_EQ(facts.codes.front(), 256) << c.name << ": starts with a clear code";
    EXPECT_TRUE(facts.endCodeSeen) << c.name;
    EXPECT_LT(facts.largestTable, 4095) << c.name << ": the decoder's table never fills";
    // Written as i + 1 < size so that the last sub-block, which may be shorter, is skipped and an
    // empty list does not wrap around.
    for (std::size_t i = 0; i + 1 < facts.subBlockLengths.size(); ++i) {
      ASSERT_EQ(facts.subBlockLengths[i], 255u) << c.name << ": full sub-blocks but the last";
    }
  }
}

// The encoder with a small minimum code size, its sub-blocks collected as
// image data (the size byte, the sub-blocks, the terminator).
class CollectingSink : public GifSubBlockSink {
 public:
  // The size byte goes first so that the collected bytes can be analysed from offset 0, like image
  // data inside a file.
  explicit CollectingSink(int minimumCodeSize) {
    bytes.push_back(static_cast<std::uint8_t>(minimumCodeSize));
  }
  // The length is stored in one byte, so a sub-block may hold at most 255 bytes. The terminating
  // empty block does not come through here; the test appends it after encoding.
  void WriteSubBlock(const std::uint8_t* data, std::size_t length) override {
    bytes.push_back(static_cast<std::uint8_t>(length));
    bytes.insert(bytes.end(), data, data + length);
  }
  [[nodiscard]] bool Failed() const override { return false; }
  std::vector<std::uint8_t> bytes;
};

// Minimum code size 2 makes 4 the clear code, 5 the end code and 6 the first free entry, with
// codes starting at 3 bits. The third pixel code after a clear brings the next entry to 8 and the
// width to 4. The eleventh would bring it to 16 and the width to 5, so clearing after nine keeps
// every code within 4 bits.
TEST(GifRunEncoderSmallCodes, FourColoursWithoutRunsClearAfterEveryNineCodes) {
  std::vector<std::uint8_t> pixels;
  for (int i = 0; i < 100; ++i) pixels.push_back(static_cast<std::uint8_t>(i % 4));
  CollectingSink sink(2);
  GifRunEncoder encoder(sink, 3);
  ASSERT_EQ(encoder.Encode(pixels.data(), pixels.size(), 1), GifRunEncoder::Outcome::Complete);
  sink.bytes.push_back(0);
  const auto facts = giftest::AnalyzeCodeStream(sink.bytes, 0);
  ASSERT_TRUE(facts.has_value());
  EXPECT_TRUE(facts->endCodeSeen);
  // A clear opens the stream and follows every ninth pixel code.
  std::vector<int> expected;
  // Clears fall before pixels 0, 9, ... 99, twelve in all, so the last one is followed by a single
  // pixel and the end code.
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (i % 9 == 0) expected.push_back(4);
    expected.push_back(pixels[i]);
  }
  expected.push_back(5);
  EXPECT_EQ(facts->codes, expected);
  EXPECT_EQ(facts->longestClearGap, 9);
  for (int w : facts->widths) EXPECT_LE(w, 4);
}

TEST(GifWriterEncoding, RunsNeedFewCodesAndRunlessDataStaysAtNineBits) {
  {
    const auto facts =
        Analyze(WriteAndCheck({1000, 1, std::vector<std::uint8_t>(1000, 0)}, "equal"));
    // RunCost puts 1000 equal pixels at 45 codes; a clear and an end code make 47, which leaves
    // the bound some room.
    EXPECT_LT(facts.codes.size(), 60u) << "1000 equal pixels in far fewer codes";
  }
  Image alternating{2000, 1, {}};
  for (int i = 0; i < 2000; ++i) alternating.pixels.push_back(i % 2 == 0 ? 3 : 4);
  const auto facts = Analyze(WriteAndCheck(alternating, "alternating"));
  for (int w : facts.widths) ASSERT_EQ(w, 9);
  // The first free entry is 258 and the first code after a clear adds none, so after 254 codes the
  // next entry is 511. One more code would reach 512 and widen the codes to 10 bits.
  EXPECT_EQ(facts.longestClearGap, 254) << "a clear after every 254 codes";
  // 2000 / 254 is 7 in whole numbers. The extra 2 are the opening clear and the end code, 2009
  // codes in total.
  EXPECT_EQ(facts.codes.size(), 2000u + 2000u / 254 + 2) << "one code per pixel, clears, end";

  // Equal neighbours turn up by chance in random pixels, so the number of codes is not fixed and
  // only bounds are checked.
  const auto random = Analyze(WriteAndCheck(Random(640, 480, 256, 7), "random"));
  EXPECT_GT(random.clearCount, 0);
  EXPECT_LE(random.longestClearGap, 254);
}

TEST(GifRunEncoderMath, IntegerSquareRootIsWithinOneOfTheTrueRoot) {
  for (std::uint64_t x = 0; x < 200000; ++x) {
    // The values are unsigned, so the smaller is subtracted from the larger; a plain difference
    // would wrap when the result is one too low.
    const auto r = GifRunEncoder::IntegerSqrt(x);
    const auto exact = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(x)));
    ASSERT_LE(r > exact ? r - exact : exact - r, 1u) << x;
  }
  // Larger values around notable roots: just below 65536 squared, exactly 65535 squared, the
  // pixels covered by 3837 growing pieces, and a power of two with root 1048576.
  for (std::uint64_t x : {0xFFFFFFFFull, 4294836225ull, 7363203ull, 1ull << 40}) {
    const auto r = GifRunEncoder::IntegerSqrt(x);
    const auto exact = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(x)));
    EXPECT_LE(r > exact ? r - exact : exact - r, 1u) << x;
  }
}

// Pieces of 1, 2, 3, ... cover k(k+1)/2 pixels with k codes, so the cost is the smallest k that
// covers the count. Ten pixels take 4 codes and 11 take 5. Past the limit the pieces start again
// at 1: one pixel more than kPerClear costs one extra code, and three full rounds plus 6 pixels
// cost 3 * kLimit + 3.
TEST(GifRunEncoderMath, RunCostCountsPiecesOfOneTwoThree) {
  constexpr std::uint64_t kLimit = 3837;
  constexpr std::uint64_t kPerClear = kLimit * (kLimit + 1) / 2;
  struct Case {
    std::uint64_t count;
    std::uint64_t cost;
  };
  const Case cases[] = {{0, 0},
                        {1, 1},
                        {2, 2},
                        {3, 2},
                        {4, 3},
                        {6, 3},
                        {7, 4},
                        {10, 4},
                        {11, 5},
                        {1000, 45},
                        {kPerClear, kLimit},
                        {kPerClear + 1, kLimit + 1},
                        {3 * kPerClear + 6, 3 * kLimit + 3}};
  for (const Case& c : cases) EXPECT_EQ(GifRunEncoder::RunCost(c.count, kLimit), c.cost) << c.count;
}

// --- progress and failures ---------------------------------------------------

std::vector<unsigned> g_rows;
// The number of the call that asks for a stop; -1 never matches a count, so recording runs to the
// end.
int g_stopAt = -1;

// Returning 0 asks the writer to stop. The row is recorded before the comparison, so the stopping
// call is in g_rows too. The total is fixed at 9, so a picture written under this callback must
// have nine rows.
int RecordRows(unsigned current, int total) {
  EXPECT_EQ(total, 9);
  g_rows.push_back(current);
  return static_cast<int>(g_rows.size()) == g_stopAt ? 0 : 1;
}

// The callback and the two globals outlive a single test. SetUp resets them, and TearDown removes
// the callback even after a failed assertion, so later tests with other heights do not reach
// RecordRows.
class GifWriterProgress : public ::testing::Test {
 protected:
  void SetUp() override {
    g_rows.clear();
    g_stopAt = -1;
    SetImageProgressCallback(RecordRows);
  }
  void TearDown() override { SetImageProgressCallback(nullptr); }
};

TEST_F(GifWriterProgress, OneCallPerRow) {
  const Image img = Random(13, 9, 256, 8);
  testpaths::ScratchDir dir;
  const auto palette = TestPalette();
  ASSERT_EQ(WriteGIF(dir.file("a.gif").c_str(), img.pixels.data(), 13, 9, 0, -1, palette.data()),
            1);
  EXPECT_EQ(g_rows, (std::vector<unsigned>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(GifWriterProgress, AStopStillGivesAWellFormedShorterFile) {
  g_stopAt = 4;
  const Image img = Random(13, 9, 256, 9);
  testpaths::ScratchDir dir;
  const std::string path = dir.file("a.gif");
  const auto palette = TestPalette();
  // A stop still returns 1; only the error code tells it from a complete write.
  EXPECT_EQ(WriteGIF(path.c_str(), img.pixels.data(), 13, 9, 0, -1, palette.data()), 1);
  EXPECT_EQ(GetLastImageError(), kErrCancelled);
  SetImageProgressCallback(nullptr);

  const auto bytes = ReadFileBytes(path);
  const auto facts = Analyze(bytes);
  EXPECT_TRUE(facts.endCodeSeen);
  EXPECT_EQ(bytes.back(), 0x3B);
  // The pixel whose hand-out was stopped (the last of row 4) and all after it
  // are missing; our reader leaves them black.
  const auto r = giftest::ReadGifFile(path);
  ASSERT_EQ(r.error, kErrNone);
  // The fourth call comes with the last pixel of the fourth row, index 51, which is not sent.
  // Pixels 0 to 50 are in the file, and the other 66 of 117 are missing.
  const std::size_t sent = 3 * 13 + 12;
  for (std::size_t i = 0; i < img.pixels.size(); ++i) {
    const RGBQUAD& c = palette[img.pixels[i]];
    const giftest::Rgb want =
        i < sent ? giftest::Rgb{c.rgbRed, c.rgbGreen, c.rgbBlue} : giftest::Rgb{0, 0, 0};
    ASSERT_EQ(r.At(static_cast<int>(i % 13), static_cast<int>(i / 13)), want) << "pixel " << i;
  }
}

TEST(GifWriterErrors, BadArgumentsWriteNothing) {
  testpaths::ScratchDir dir;
  const std::string path = dir.file("a.gif");
  const auto palette = TestPalette();
  // Large enough for the 65536 x 1 case, so that case is wrong only in its width, one more than a
  // 16-bit field can hold.
  const std::vector<std::uint8_t> pixels(70000, 1);
  struct Case {
    const char* name;
    const std::uint8_t* pixels;
    int width, height;
    const RGBQUAD* palette;
  };
  const Case cases[] = {
      {"no pixels", nullptr, 2, 2, palette.data()},
      {"no palette", pixels.data(), 2, 2, nullptr},
      {"zero width", pixels.data(), 0, 2, palette.data()},
      {"negative height", pixels.data(), 2, -1, palette.data()},
      {"width beyond 16 bits", pixels.data(), 65536, 1, palette.data()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WriteGIF(path.c_str(), c.pixels, c.width, c.height, 0, -1, c.palette), 0) << c.name;
    EXPECT_EQ(GetLastImageError(), kErrParameter) << c.name;
    // The arguments must be refused before the output file is created. The cases share one path,
    // so a file left by any of them would be noticed.
    EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
  }
  // These arguments are valid, so the call gets as far as opening the file and reports a different
  // error.
  EXPECT_EQ(
      WriteGIF(dir.file("no/such/folder.gif").c_str(), pixels.data(), 2, 2, 0, -1, palette.data()),
      0);
  EXPECT_EQ(GetLastImageError(), kErrOpenFile);
}

// A full disk is never reported as success: whether it shows at a write (a
// large file), only at the close (a file small enough to sit in the stream's
// buffer), or part-way through the file.
TEST(GifWriterErrors, WriteFailuresGiveError4) {
  const auto palette = TestPalette();
  const Image big = Random(1000, 1000, 256, 10);
  const std::uint8_t one = 5;

  // On Linux /dev/full opens normally but refuses written data for lack of space, so the failure
  // comes after the open.
  EXPECT_EQ(WriteGIF("/dev/full", big.pixels.data(), 1000, 1000, 0, -1, palette.data()), 0);
  EXPECT_EQ(GetLastImageError(), kErrWriteFile) << "fails at a write";

  EXPECT_EQ(WriteGIF("/dev/full", &one, 1, 1, 0, 2, palette.data()), 0);
  EXPECT_EQ(GetLastImageError(), kErrWriteFile) << "fails only at the close";

  testpaths::ScratchDir dir;
  SetCodecFileFaultForTesting(CodecFileFault::Write, 5000);
  const int result =
      WriteGIF(dir.file("cut.gif").c_str(), big.pixels.data(), 1000, 1000, 0, -1, palette.data());
  // The fault is cleared before the results are checked, so that it cannot affect any later write.
  ClearCodecFileFaultForTesting();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(GetLastImageError(), kErrWriteFile) << "fails part-way";
}

int StopAtOnce(unsigned, int) { return 0; }

// On its own a stop returns 1 with kErrCancelled. Here the device fails as well, and the caller
// must see 0 and the write error, since no usable file exists.
TEST(GifWriterErrors, AWriteFailureOutranksAStop) {
  const auto palette = TestPalette();
  const std::uint8_t one = 5;
  SetImageProgressCallback(StopAtOnce);
  const int result = WriteGIF("/dev/full", &one, 1, 1, 0, -1, palette.data());
  SetImageProgressCallback(nullptr);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(GetLastImageError(), kErrWriteFile);
}

}  // namespace
