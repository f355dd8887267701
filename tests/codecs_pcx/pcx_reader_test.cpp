/*
 * Builds small PCX files byte by byte and checks the pixels, the error code and the live block
 * count that ReadPCX leaves; corpus files are compared with references as well. Header makes the
 * 128 bytes at the front, SetHeaderColour fills the palette inside them, Append adds run-coded
 * data, DecodeBytes writes the file and reads it, and Pixel picks a colour out of the result. The
 * background, the progress callback and the failing allocation are library state that outlives a
 * decode, so the tests that set them put them back before their final checks.
 */
#include "imagelib/codecs/pcx/pcx_reader.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/core/codec_file.h"
#include "imagelib/core/library_call.h"
#include "imagelib/core/library_state.h"
#include "tests/support/codecs_bmp_pcx_tga_corpus.h"
#include "tests/support/test_paths.h"

namespace {

using bptcorpus::Decode;
using bptcorpus::Decoded;

// A 128-byte header of a width x height file; the pixel data is appended by
// the test.
std::vector<std::uint8_t> Header(int bitsPerPixel, int planes, int width, int height,
                                 int bytesPerLine, int version = 5) {
  std::vector<std::uint8_t> h(128, 0);
  h[0] = 10;
  h[1] = static_cast<std::uint8_t>(version);
  h[2] = 1;
  h[3] = static_cast<std::uint8_t>(bitsPerPixel);
  // The window stores its last column and row, not its size: 13 pixels wide gives xmax 12. The
  // minimum corner at bytes 4 to 7 stays zero.
  bptcorpus::PutLE16(h, 8, static_cast<unsigned>(width - 1));
  bptcorpus::PutLE16(h, 10, static_cast<unsigned>(height - 1));
  h[65] = static_cast<std::uint8_t>(planes);
  // This counts the bytes of one plane, so a stored row takes planes x bytesPerLine bytes.
  bptcorpus::PutLE16(h, 66, static_cast<unsigned>(bytesPerLine));
  return h;
}

// The header has room for 16 colours, bytes 16 to 63, so index must be 0 to 15; 16 would write
// into the fields that follow.
void SetHeaderColour(std::vector<std::uint8_t>& h, int index, std::uint8_t r, std::uint8_t g,
                     std::uint8_t b) {
  h[16 + index * 3] = r;
  h[17 + index * 3] = g;
  h[18 + index * 3] = b;
}

// Values go in as stored, with no run coding added: a data byte of 0xC0 or above is read as a run
// count, so the caller must write the run itself.
void Append(std::vector<std::uint8_t>& file, std::initializer_list<int> bytes) {
  for (int b : bytes) file.push_back(static_cast<std::uint8_t>(b));
}

Decoded DecodeBytes(const testpaths::ScratchDir& dir, const std::vector<std::uint8_t>& bytes) {
  const std::string path = dir.file("t.pcx");
  bptcorpus::WriteBytes(path, bytes);
  return Decode(ReadPCX, path);
}

// Rows are packed at 3 bytes per pixel with no padding. Call it after checking that the decode
// gave an image, since it indexes rgb without a range check.
std::vector<std::uint8_t> Pixel(const Decoded& d, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * d.width + x) * 3;
  return {d.rgb[at], d.rgb[at + 1], d.rgb[at + 2]};
}

using Rgb = std::vector<std::uint8_t>;

TEST(ReadPCX, CorpusFilesMatchTheirReferences) {
  KORRIN_REQUIRE_TESTDATA();
  using bptcorpus::Against;
  // Files on which the reader and the reference decoder disagree, each with its reason. The Digest
  // entries also fix the expected result as a 64-bit value.
  static const bptcorpus::Different kDifferent[] = {
      {.file = "kde-dice_rgba.pcx",
       .against = Against::Upstream,
       .reason = "the reference decoder composites alpha one level off"},
      {.file = "kde-mono.pcx",
       .against = Against::Upstream,
       .reason = "zero header colours read as black on white; the reference inverts them"},
      {.file = "kde-ccbug_463951.pcx",
       .against = Against::Upstream,
       .reason = "the reference decoder's palette is up to 7 off the file's own"},
      {.file = "kryptan-tiny.pcx",
       .against = Against::Upstream,
       .reason = "the header's colours of a version-3 file, as the source renders them"},
      {.file = "kryptan-CGA_BW.pcx",
       .against = Against::Digest,
       .digest = 0x1292acf26752dc24,
       .reason = "the header's colours give red on black; the reference shows black on white"},
      {.file = "pillow-p_4_planes.pcx",
       .against = Against::Digest,
       .digest = 0xf921091be4163e9e,
       .reason = "planes start every bytes-per-line bytes; the reference ignores the padding"},
      {.file = "twelvemonkeys-rose.pcx",
       .against = Against::Digest,
       .digest = 0x4e6b8f8dc70f6c91,
       .reason = "planes start every bytes-per-line bytes; the reference ignores the padding"},
  };
  bptcorpus::CheckCorpusFolder(testpaths::TestData() / "pcx", ReadPCX, {}, kDifferent);
}

// Files of the wider layouts written by other encoders read as the
// pictures they were made from.
TEST(ReadPCX, LayoutsWrittenByOtherEncoders) {
  bptcorpus::CheckLayoutFixtures(ReadPCX, ".pcx", {});
}

TEST(ReadPCX, MalformedCorpusFilesGiveAnErrorOrAnImage) {
  KORRIN_REQUIRE_TESTDATA();
  bptcorpus::CheckBadFiles(ReadPCX, ".pcx");
  const auto bad = testpaths::TestData() / "bad";
  struct Case {
    const char* file;
    ImageError code;
  } const cases[] = {
      {"pillow-01r_00.pcx", kErrInvalidPcx},       // pixel data ends early
      {"pillow-pcx_overrun.pcx", kErrInvalidPcx},  // lines shorter than the width
      {"pillow-pcx_overrun2.pcx", kErrInvalidPcx},
      {"pillow-ossfuzz-4836216264589312.pcx", kErrInvalidPcx},
  };
  // The sweep above accepts an error or an image; these files must give no image and exactly this
  // code.
  for (const auto& c : cases) {
    const Decoded d = Decode(ReadPCX, (bad / c.file).string());
    EXPECT_FALSE(d.image) << c.file;
    EXPECT_EQ(d.error, c.code) << c.file;
  }
}

TEST(ReadPCX, MonochromeRowsDecodeEveryPixelOfAnOddWidth) {
  testpaths::ScratchDir dir;
  // 13 pixels: two bytes per line; the last three bits of the second byte are
  // not part of the picture.
  auto file = Header(1, 1, 13, 2, 2);
  SetHeaderColour(file, 0, 10, 20, 30);
  SetHeaderColour(file, 1, 200, 210, 220);
  // These bytes are below 0xC0 and so stand for themselves. Row 0 has its three unused bits set
  // (0xAF ends in 111) and row 1 has them clear.
  Append(file, {0xAA, 0xAF, 0x55, 0x50});
  const Decoded d = DecodeBytes(dir, file);
  ASSERT_TRUE(d.image) << d.error;
  ASSERT_EQ(d.width, 13);
  const Rgb zero{10, 20, 30}, one{200, 210, 220};
  for (int x = 0; x < 13; ++x) {
    // The highest bit is the leftmost pixel: x = 9 takes bit 6 of 0xAF, which is 0.
    const bool bit0 = ((x < 8 ? 0xAA : 0xAF) >> (7 - x % 8)) & 1;
    const bool bit1 = ((x < 8 ? 0x55 : 0x50) >> (7 - x % 8)) & 1;
    EXPECT_EQ(Pixel(d, x, 0), bit0 ? one : zero) << x;
    EXPECT_EQ(Pixel(d, x, 1), bit1 ? one : zero) << x;
  }
}

TEST(ReadPCX, MonochromeWithoutHeaderColoursReadsBlackOnWhite) {
  testpaths::ScratchDir dir;
  // The header colours stay zero, so using them would make both pixel values black. In 0x0F the
  // first four pixels are 0 and the last four are 1, which must come out black and white.
  auto file = Header(1, 1, 8, 1, 2, 3);
  Append(file, {0x0F, 0x00});
  const Decoded d = DecodeBytes(dir, file);
  ASSERT_TRUE(d.image) << d.error;
  EXPECT_EQ(Pixel(d, 0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(Pixel(d, 7, 0), (Rgb{255, 255, 255}));
}

TEST(ReadPCX, PlanarSixteenColoursTakePlaneZeroAsTheLowestBit) {
  testpaths::ScratchDir dir;
  auto file = Header(1, 4, 4, 1, 2);
  for (int i = 0; i < 16; ++i) {
    // Red and blue both carry the index, so a wrong bit order shows in the colour: index 8 is
    // (128, 0, 8), while index 1 is (16, 0, 1).
    SetHeaderColour(file, i, static_cast<std::uint8_t>(i * 16), 0, static_cast<std::uint8_t>(i));
  }
  // Pixel 0 only in plane 0 (index 1), pixel 1 only in plane 3 (index 8),
  // pixel 2 in all planes (15), pixel 3 in none.
  Append(file, {0xA0, 0x00, 0x20, 0x00, 0x20, 0x00, 0x60, 0x00});
  // Each plane takes two bytes, the second one padding. The first bytes 0xA0, 0x20, 0x20 and 0x60
  // have the top bits 1010, 0010, 0010 and 0110; read downwards, plane 0 lowest, they give 1, 8,
  // 15 and 0.
  const Decoded d = DecodeBytes(dir, file);
  ASSERT_TRUE(d.image) << d.error;
  EXPECT_EQ(Pixel(d, 0, 0), (Rgb{16, 0, 1}));
  EXPECT_EQ(Pixel(d, 1, 0), (Rgb{128, 0, 8}));
  EXPECT_EQ(Pixel(d, 2, 0), (Rgb{240, 0, 15}));
  EXPECT_EQ(Pixel(d, 3, 0), (Rgb{0, 0, 0}));
}

// Two and three bit planes index the first 4 and 8 of the header's colours,
// plane 0 the lowest bit; two-bit pixels (CGA) the first 4, high bits first.
TEST(ReadPCX, FewerPlanesAndTwoBitPixelsUseTheHeaderColours) {
  testpaths::ScratchDir dir;
  struct Case {
    const char* what;
    int bits, planes, version;
    std::initializer_list<int> line;
    std::vector<int> indices;
  } const cases[] = {
      {"1 bit x 2 planes", 1, 2, 5, {0xA0, 0x00, 0x60, 0x00}, {1, 2, 3, 0}},
      {"1 bit x 3 planes, version 4", 1, 3, 4, {0x80, 0x00, 0x40, 0x00, 0x30, 0x00}, {1, 2, 4, 4}},
      {"2 bits x 1 plane", 2, 1, 5, {0x1B, 0x00}, {0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    auto file = Header(c.bits, c.planes, 4, 1, 2, c.version);
    for (int i = 0; i < 16; ++i) {
      // The constant green of 7 tells index 0 of this palette, (0, 7, 0), from plain black.
      SetHeaderColour(file, i, static_cast<std::uint8_t>(i * 16), 7, static_cast<std::uint8_t>(i));
    }
    // With two planes, 0xA0 and 0x60 have the top bits 1010 and 0110, which give 1, 2, 3, 0. In
    // the two-bit case 0x1B is 00 01 10 11, which gives 0, 1, 2, 3.
    Append(file, c.line);
    const Decoded d = DecodeBytes(dir, file);
    ASSERT_TRUE(d.image) << c.what << ": error " << d.error;
    for (int x = 0; x < 4; ++x) {
      const int i = c.indices[static_cast<std::size_t>(x)];
      EXPECT_EQ(Pixel(d, x, 0),
                (Rgb{static_cast<std::uint8_t>(i * 16), 7, static_cast<std::uint8_t>(i)}))
          << c.what << " x " << x;
    }
  }
}

// Four 8-bit planes are red, green, blue and alpha; alpha is composited onto
// the read background.
TEST(ReadPCX, FourEightBitPlanesCarryAlpha) {
  testpaths::ScratchDir dir;
  ThreadState().pngBackground = PngColour16{0, 10, 20, 30, 0};
  auto file = Header(8, 4, 3, 1, 4);
  // Values of 0xC0 and above are stored as runs of one.
  Append(file, {0xC3, 200, 0, 100, 100, 100, 0, 0, 0, 0, 0, 0xC1, 255, 0, 128, 0});
  // The row is 4 planes of 4 bytes, the fourth of each being padding. Pixel 2 has alpha 128 over
  // the background (10, 20, 30): red is 10 + 190 x 128 / 255 = 105.4, read as 105, and blue is 30
  // - 30 x 128 / 255 = 14.9, read as 15.
  const Decoded d = DecodeBytes(dir, file);
  // Reset before the ASSERT, which would leave the test and carry the background into later ones.
  ThreadState().pngBackground = PngColour16{};
  ASSERT_TRUE(d.image) << d.error;
  EXPECT_EQ(Pixel(d, 0, 0), (Rgb{200, 100, 0}));
  EXPECT_EQ(Pixel(d, 1, 0), (Rgb{10, 20, 30}));
  EXPECT_EQ(Pixel(d, 2, 0), (Rgb{105, 60, 15}));
}

TEST(ReadPCX, EightBitPaletteComesFromTheEndBlockOrIsAGreyRamp) {
  testpaths::ScratchDir dir;
  // A marker byte and 256 colours of 3 bytes make 769. Only entry 7 is filled, and both pixels use
  // it: the block gives (1, 2, 3), the grey ramp (7, 7, 7).
  std::vector<std::uint8_t> block(769, 0);
  block[0] = 12;
  block[1 + 7 * 3] = 1;
  block[2 + 7 * 3] = 2;
  block[3 + 7 * 3] = 3;
  struct Case {
    const char* what;
    int version;
    std::uint8_t marker;
    Rgb expected;
  } const cases[] = {
      {"version 5 with the block", 5, 12, {1, 2, 3}},
      {"version 5, marker not 12", 5, 11, {7, 7, 7}},
      {"version 3 never has the block", 3, 12, {7, 7, 7}},
  };
  for (const auto& c : cases) {
    auto file = Header(8, 1, 2, 1, 2, c.version);
    Append(file, {7, 7});
    block[0] = c.marker;
    // The block is appended in each case, so version and marker alone decide whether it is used.
    file.insert(file.end(), block.begin(), block.end());
    const Decoded d = DecodeBytes(dir, file);
    ASSERT_TRUE(d.image) << c.what << ": " << d.error;
    EXPECT_EQ(Pixel(d, 0, 0), c.expected) << c.what;
  }
}

TEST(ReadPCX, RunsAreCutAtTheLineEndAndCountZeroStoresNothing) {
  testpaths::ScratchDir dir;
  // Two pixels in three planes make 6 bytes per row. The low six bits of 0xCA are a count of 10,
  // so without the cut 4 bytes of the first run would spill into row 1.
  auto file = Header(8, 3, 2, 3, 2);
  // Row 0: a run of 10 covers the whole line (6 bytes) and is cut there.
  // Row 1: 0xC0 stores nothing and eats the byte after it.
  // Row 2: a run of 10 that starts two bytes into the line is cut to the four
  // bytes left (the sanitizer build sees a write past the line otherwise).
  Append(file, {0xCA, 50, 0xC0, 99, 1, 2, 3, 4, 5, 6, 7, 8, 0xCA, 60});
  const Decoded d = DecodeBytes(dir, file);
  ASSERT_TRUE(d.image) << d.error;
  EXPECT_EQ(Pixel(d, 0, 0), (Rgb{50, 50, 50}));
  EXPECT_EQ(Pixel(d, 1, 0), (Rgb{50, 50, 50}));
  // Row 1 holds the planes 1 2, 3 4 and 5 6, so pixel 0 takes the first byte of each.
  EXPECT_EQ(Pixel(d, 0, 1), (Rgb{1, 3, 5}));
  EXPECT_EQ(Pixel(d, 1, 1), (Rgb{2, 4, 6}));
  EXPECT_EQ(Pixel(d, 0, 2), (Rgb{7, 60, 60}));
  EXPECT_EQ(Pixel(d, 1, 2), (Rgb{8, 60, 60}));
}

TEST(ReadPCX, HeadersItCannotDecodeAndShortFilesGive22) {
  testpaths::ScratchDir dir;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  auto wrongMaker = Header(8, 1, 2, 1, 2);
  wrongMaker[0] = 11;
  auto emptyWindow = Header(8, 1, 2, 1, 2);
  bptcorpus::PutLE16(emptyWindow, 4, 1);
  bptcorpus::PutLE16(emptyWindow, 8, 0);  // xmax below xmin: width wraps to 0
  // The run fills row 0 with four bytes, and row 1 then gets one byte of its four.
  auto truncated = Header(8, 1, 4, 2, 4);
  Append(truncated, {0xC4, 1, 2});
  const Case cases[] = {
      {"short header", std::vector<std::uint8_t>(100, 10)},
      {"manufacturer", wrongMaker},
      {"version 1", Header(8, 1, 2, 1, 2, 1)},
      {"2 bits x 2 planes", Header(2, 2, 4, 1, 2)},
      {"1 bit x 5 planes", Header(1, 5, 4, 1, 2)},
      {"8 bits x 2 planes", Header(8, 2, 2, 1, 2)},
      {"line shorter than the width", Header(8, 1, 5, 1, 4)},
      {"empty window", emptyWindow},
      {"pixel data ends early", truncated},
  };
  for (const auto& c : cases) {
    // The count must be the same after the refusal, whether it came from the header or after pixel
    // data had been read.
    const long blocks = platform::LiveBlockCountForTesting();
    const Decoded d = DecodeBytes(dir, c.bytes);
    EXPECT_FALSE(d.image) << c.what;
    EXPECT_EQ(d.error, kErrInvalidPcx) << c.what;
    EXPECT_EQ(platform::LiveBlockCountForTesting(), blocks) << c.what;
  }
}

TEST(ReadPCX, MissingArgumentsAndFiles) {
  int w = 0, h = 0;
  EXPECT_EQ(ReadPCX(nullptr, &w, &h), nullptr);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  EXPECT_EQ(ReadPCX("/nonexistent/a.pcx", &w, &h), nullptr);
  EXPECT_EQ(GetLastImageError(), kErrOpenFile);
}

TEST(ReadPCX, StopFromTheCallbackFreesTheImage) {
  testpaths::ScratchDir dir;
  auto file = Header(8, 1, 2, 3, 2);
  Append(file, {1, 2, 3, 4, 5, 6});
  // A lambda without captures can serve as a plain function pointer but cannot reach ordinary
  // locals, so the counter is static. The assignment below resets it when the test is run again in
  // one process.
  static int calls;
  calls = 0;
  SetImageProgressCallback([](unsigned current, int total) {
    EXPECT_EQ(total, 3);
    EXPECT_EQ(current, static_cast<unsigned>(calls));
    // The first call, for row 0, returns 1 and goes on; the second returns 0 and stops, so row 2
    // is not reported.
    return ++calls < 2 ? 1 : 0;
  });
  const long blocks = platform::LiveBlockCountForTesting();
  const Decoded d = DecodeBytes(dir, file);
  // Removed before the checks so that later decodes do not run this callback with its fixed total
  // of 3.
  SetImageProgressCallback(nullptr);
  EXPECT_FALSE(d.image);
  EXPECT_EQ(d.error, kErrCancelled);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(platform::LiveBlockCountForTesting(), blocks);
}

TEST(ReadPCX, OutOfMemoryGives1) {
  testpaths::ScratchDir dir;
  auto file = Header(8, 1, 2, 1, 2);
  Append(file, {1, 2});
  // The file is complete and valid, so the failing allocation is the one reason for an error.
  // Setting 0 after the decode turns the failure off again.
  platform::FailNthBlockAllocationForTesting(1);
  const Decoded d = DecodeBytes(dir, file);
  platform::FailNthBlockAllocationForTesting(0);
  EXPECT_FALSE(d.image);
  EXPECT_EQ(d.error, kErrNoMemory);
}

}  // namespace
