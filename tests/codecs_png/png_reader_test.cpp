// ReadPNG: the transformations on crafted files, texts and resolution, the
// interlace passes with their progress, and the failures.
#include "imagelib/codecs/png/png_reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/codecs/png/png_chunk_bounds.h"
#include "imagelib/codecs/png/png_metadata.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/image_memory.h"
#include "platform/memory_block.h"
#include "tests/codecs_png/libpng_peer.h"
#include "tests/support/jpeg_png_tiff_image.h"
#include "tests/support/test_paths.h"

namespace {

using jpttest::Rgb;
using libpngpeer::EncodeOptions;

jpttest::Decoded ReadPng(const std::string& path) { return jpttest::Read(ReadPNG, path); }

// Takes over the block and frees it, so a getter's result can be passed straight in. The marker
// for null tells a missing text from an empty one.
std::string TextOf(platform::BlockHandle block) {
  if (block == nullptr) return "<no block>";
  std::string text(static_cast<const char*>(platform::BlockLock(block)));
  platform::BlockFree(block);
  return text;
}

// An 8-bit RGB picture of the given size as file rows.
EncodeOptions RgbFile(int width, int height) {
  EncodeOptions o;
  o.width = width;
  o.height = height;
  o.rows = jpttest::TestPicture(width, height);
  return o;
}

void Put16(std::vector<std::uint8_t>& rows, std::initializer_list<int> samples) {
  for (int s : samples) {
    // High byte first, as PNG stores 16-bit samples: 12850 is 0x3232 and becomes 0x32, 0x32.
    rows.push_back(static_cast<std::uint8_t>(s >> 8));
    rows.push_back(static_cast<std::uint8_t>(s & 0xFF));
  }
}

// The display gamma, the background and the texts are settings that outlast a read, so they are
// put in a known state before each test and again after it, or one test would change the next.
class PngReader : public ::testing::Test {
 protected:
  void SetUp() override {
    // A gamma of 2.9 is the starting point that tests build on: files without gAMA must come out
    // unchanged under it, and OptionSettersLeaveTheLastErrorAlone expects it as the previous
    // value.
    savedGamma_ = SetPNGScreenGamma(2.9);
    SetPNGBackground(0, 0, 0, 0, 0);
    ClearPNGTexts();
  }
  void TearDown() override {
    SetPNGScreenGamma(savedGamma_);
    SetPNGBackground(0, 0, 0, 0, 0);
    ClearPNGTexts();
  }
  std::string Write(const EncodeOptions& o, const std::string& name = "in.png") {
    const std::string path = dir_.file(name);
    // EXPECT and not ASSERT, because gtest's ASSERT macros can't be used in a function that
    // returns a value. Writing under the same name replaces the earlier file, so tests that need
    // two files at once name them.
    EXPECT_TRUE(libpngpeer::Encode(path, o));
    return path;
  }
  testpaths::ScratchDir dir_;
  double savedGamma_ = 0;
};

TEST_F(PngReader, SixteenBitAlphaCompositedOntoTheFilesBackground) {
  EncodeOptions o;
  // Height stays at its default of 1, so the four pixels below are the whole image.
  o.width = 4;
  o.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
  o.bitDepth = 16;
  Put16(o.rows, {65535, 0, 0, 65535});          // opaque red
  Put16(o.rows, {65535, 65535, 0, 0});          // fully transparent
  // Alpha 32896 / 65535 is about 0.502, which leaves green near 128 and lets blue through at about
  // 127; the checks below allow one step for rounding.
  Put16(o.rows, {0, 65535, 0, 32896});          // half transparent green
  // 8-bit values times 257, such as 50 * 257 = 12850, so they come back exactly when cut to 8
  // bits.
  Put16(o.rows, {12850, 25700, 38550, 65535});  // opaque (50, 100, 150)
  png_color_16 blue{};
  blue.blue = 65535;
  o.background = blue;
  // Also with a display background set: the file's own chunk wins. With a
  // display gamma other than 1 libpng would blend in linear light.
  SetPNGBackground(0, 200, 200, 200, 200);
  SetPNGScreenGamma(1.0);
  const auto d = ReadPng(Write(o));
  ASSERT_EQ(d.error, kErrNone);
  ASSERT_EQ(d.width, 4);
  // Three bytes per pixel: alpha is used up by the compositing and not returned.
  EXPECT_EQ(d.blockSize, 4u * 3);
  EXPECT_EQ(d.At(0, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(d.At(1, 0), (Rgb{0, 0, 255}));
  EXPECT_NEAR(d.At(2, 0).g, 128, 1);
  EXPECT_NEAR(d.At(2, 0).b, 127, 1);
  EXPECT_EQ(d.At(3, 0), (Rgb{50, 100, 150}));
}

TEST_F(PngReader, PaletteTransparencyWithoutBackgroundUsesTheCallersColour) {
  EncodeOptions o;
  o.width = 3;
  o.colourType = PNG_COLOR_TYPE_PALETTE;
  o.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  o.paletteAlpha = {255, 0};  // index 1 transparent, index 2 opaque by default
  o.rows = {0, 1, 2};
  const std::string path = Write(o);
  // The second to fourth arguments are red, green and blue; the transparent middle pixel must take
  // exactly this colour.
  SetPNGBackground(0, 10, 20, 30, 0);
  const auto d = ReadPng(path);
  ASSERT_EQ(d.error, kErrNone);
  EXPECT_EQ(d.At(0, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(d.At(1, 0), (Rgb{10, 20, 30}));
  EXPECT_EQ(d.At(2, 0), (Rgb{0, 0, 255}));
}

TEST_F(PngReader, GreyLevelsBecomeRgb) {
  struct Case {
    const char* name;
    int colourType, bitDepth;
    std::vector<std::uint8_t> row;
    std::vector<int> expected;
  };
  // Samples below 8 bits are packed from the top bit down and stretched to 0 to 255: the 2-bit
  // values 0, 1, 2, 3 are multiplied by 85. In the 1-bit row the lower four bits are padding. The
  // alpha samples are all 255, so the background has no part in the result.
  const std::vector<Case> cases = {
      {"1-bit grey", PNG_COLOR_TYPE_GRAY, 1, {0b10100000}, {255, 0, 255, 0}},
      {"2-bit grey", PNG_COLOR_TYPE_GRAY, 2, {0b00011011}, {0, 85, 170, 255}},
      {"8-bit grey", PNG_COLOR_TYPE_GRAY, 8, {0, 7, 128, 255}, {0, 7, 128, 255}},
      {"8-bit grey with opaque alpha",
       PNG_COLOR_TYPE_GRAY_ALPHA,
       8,
       {9, 255, 99, 255, 199, 255, 0, 255},
       {9, 99, 199, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EncodeOptions o;
    o.width = 4;
    o.colourType = c.colourType;
    o.bitDepth = c.bitDepth;
    o.rows = c.row;
    const auto d = ReadPng(Write(o));
    ASSERT_EQ(d.error, kErrNone);
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(d.At(x, 0), (Rgb{c.expected[x], c.expected[x], c.expected[x]})) << "x " << x;
    }
  }
}

TEST_F(PngReader, GammaOnlyWhereTheFileStatesOne) {
  EncodeOptions plain = RgbFile(16, 8);
  const std::string noChunk = Write(plain, "plain.png");
  EncodeOptions withGamma = plain;
  // The file gamma is the inverse of the display it was made for, so with a display gamma of 2.2
  // the product is 1 and nothing is corrected.
  withGamma.gamma = 1 / 2.2;
  const std::string gamma22 = Write(withGamma, "gamma.png");

  // No gAMA: the display gamma and the assumed file gamma cancel.
  SetPNGScreenGamma(2.9);
  EXPECT_EQ(ReadPng(noChunk).rgb, plain.rows);
  SetPNGScreenGamma(1.0);
  EXPECT_EQ(ReadPng(noChunk).rgb, plain.rows);
  // A file made for a 2.2 display, shown on one.
  SetPNGScreenGamma(2.2);
  EXPECT_EQ(ReadPng(gamma22).rgb, plain.rows);
  // Shown on a 2.9 display its middle tones get lighter, black and white stay.
  SetPNGScreenGamma(2.9);
  // The samples are raised to 1 / (2.9 / 2.2), about 0.76: a value of 128 would become about 151,
  // while 0 and 255 map to themselves.
  const auto corrected = ReadPng(gamma22);
  ASSERT_EQ(corrected.error, kErrNone);
  // The source rows are wrapped in a Decoded just to look up a pixel by its position with At().
  const Rgb original = jpttest::Decoded{kErrNone, true, 16, 8, 0, plain.rows}.At(8, 4);
  EXPECT_GT(corrected.At(8, 4).r, original.r);
  EXPECT_EQ(corrected.At(0, 0).r, 0);
  EXPECT_EQ(corrected.At(15, 0).r, 255);
}

TEST_F(PngReader, InterlacedFileReadsPassByPass) {
  // Larger than 4 in both directions, so that none of the seven Adam7 passes is empty, and no
  // multiple of 8, so that the passes end in partial blocks.
  EncodeOptions o = RgbFile(13, 11);
  const std::string plain = Write(o, "plain.png");
  o.interlaced = true;
  const std::string interlaced = Write(o, "adam7.png");

  // Collects the calls of both reads: the first 11 belong to the plain file, one per row, and the
  // interlaced file's start at index 11.
  jpttest::ScopedProgress progress;
  const auto a = ReadPng(plain);
  ASSERT_EQ(progress.calls().size(), 11u);
  const auto b = ReadPng(interlaced);
  ASSERT_EQ(b.error, kErrNone);
  EXPECT_EQ(b.rgb, a.rgb);
  EXPECT_EQ(a.rgb, o.rows);
  // Seven passes, each reporting every row.
  ASSERT_EQ(progress.calls().size(), 11u + 7 * 11);
  for (std::size_t i = 11; i < progress.calls().size(); ++i) {
    // The row number starts again with each pass: call 22 is row 0 of the second pass. The total
    // stays at 11 rows and does not count passes.
    EXPECT_EQ(progress.calls()[i], std::make_pair(static_cast<unsigned>((i - 11) % 11), 11));
  }
}

// What libpng allocates counts against the budget: a few kilobytes of
// compressed text that inflate to megabytes are refused where the budget has
// no room for them (as out of memory: libpng would pass over the text and
// the picture come without it), and read where it has.
TEST_F(PngReader, WhatLibpngAllocatesCountsAgainstTheBudget) {
  EncodeOptions o = RgbFile(4, 4);
  // Four megabytes of one letter deflate to very little, so the file is small while its text needs
  // 4 MB once inflated.
  o.textsBefore = {{"Comment", std::string(std::size_t{4} << 20, 'a'), true}};
  const std::string path = Write(o);
  const auto readWithin = [&path](std::size_t bytes) {
    ImageMemoryBudget budget(bytes, true);
    SetThreadImageMemoryBudget(&budget);
    const auto d = ReadPng(path);
    // The thread holds a pointer to the local budget, so it must be taken away before the lambda
    // returns and the budget is destroyed.
    SetThreadImageMemoryBudget(nullptr);
    return d.error;
  };
  // 1 MB can't hold the 4 MB text, and 16 MB leaves room for it together with libpng's working
  // memory.
  EXPECT_EQ(readWithin(std::size_t{1} << 20), kErrNoMemory);
  EXPECT_EQ(readWithin(std::size_t{16} << 20), kErrNone);
  EXPECT_EQ(ReadPng(path).error, kErrNone) << "without a budget";
  // The text of the last read is there, so that read did not succeed by dropping it.
  ASSERT_EQ(GetPNGTextCount(), 1);
}

TEST_F(PngReader, TextsBeforeAndAfterTheImageData) {
  EncodeOptions o = RgbFile(4, 4);
  // The texts are numbered in file order: the two in front of the image data get 0 and 1, the one
  // behind it gets 2. Reaching index 2 means the reader went on past the last row.
  o.textsBefore = {{"Title", "Before the data", false}, {"Author", "Compressed author", true}};
  o.textsAfter = {{"Comment", "After the data", false}};
  const auto d = ReadPng(Write(o));
  ASSERT_EQ(d.error, kErrNone);
  ASSERT_EQ(GetPNGTextCount(), 3);
  EXPECT_EQ(TextOf(GetPNGTextKey(0)), "Title");
  EXPECT_EQ(TextOf(GetPNGText(0)), "Before the data");
  EXPECT_EQ(TextOf(GetPNGTextKey(1)), "Author");
  EXPECT_EQ(TextOf(GetPNGText(1)), "Compressed author");
  EXPECT_EQ(TextOf(GetPNGTextKey(2)), "Comment");
  EXPECT_EQ(TextOf(GetPNGText(2)), "After the data");
  const auto& read = ThreadState().pngTextsRead;
  EXPECT_EQ(read[0].compression, 0);
  EXPECT_EQ(read[1].compression, 1) << "a zTXt chunk";

  // With three texts, 3 is the first index out of range; both getters answer with null and set the
  // error.
  EXPECT_EQ(GetPNGText(3), nullptr);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  EXPECT_EQ(GetPNGTextKey(3), nullptr);
  EXPECT_EQ(GetLastImageError(), kErrParameter);

  // The next read replaces them; clearing empties what was read, too.
  ASSERT_TRUE(ReadPng(Write(RgbFile(2, 2), "none.png")).gotImage);
  EXPECT_EQ(GetPNGTextCount(), 0);
  ASSERT_TRUE(ReadPng(Write(o)).gotImage);
  ClearPNGTexts();
  EXPECT_EQ(GetPNGTextCount(), 0);
}

TEST_F(PngReader, ResolutionOfTheLastReadAndItsDefaults) {
  EncodeOptions o = RgbFile(4, 4);
  // 300 / 0.0254 is 11811.02, rounded to a whole number.
  o.pixelsPerMetre = 11811;  // 300 per inch
  const std::string withPhys = Write(o, "phys.png");
  const std::string without = Write(RgbFile(4, 4), "nophys.png");
  const std::string broken = dir_.file("broken.png");
  // The PNG signature and two bytes, too short for even one chunk header.
  jpttest::WriteFileBytes(broken, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0});

  std::uint32_t x = 0, y = 0;
  // -1 differs from the units expected below, so a call that left the variable alone would be
  // noticed.
  std::int32_t unit = -1;
  ASSERT_TRUE(ReadPng(withPhys).gotImage);
  ASSERT_EQ(GetPNGResolution(&x, &y, &unit), 1);
  EXPECT_EQ(x, 11811u);
  EXPECT_EQ(y, 11811u);
  EXPECT_EQ(unit, 1);
  // A failed read leaves the values as they were.
  EXPECT_EQ(ReadPng(broken).error, kErrInvalidPng);
  GetPNGResolution(&x, &y, &unit);
  EXPECT_EQ(x, 11811u);
  // A file without the chunk leaves no stale density behind.
  ASSERT_TRUE(ReadPng(without).gotImage);
  GetPNGResolution(&x, &y, &unit);
  EXPECT_EQ(x, 1u);
  EXPECT_EQ(y, 1u);
  EXPECT_EQ(unit, 0);

  // A null for any one of the outputs is tried here with y; the call returns 0 and sets the
  // parameter error.
  EXPECT_EQ(GetPNGResolution(&x, nullptr, &unit), 0);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
}

TEST_F(PngReader, OptionSettersLeaveTheLastErrorAlone) {
  // The failed open leaves kErrOpenFile behind, the value that has to survive the setter calls
  // below.
  EXPECT_EQ(ReadPng(dir_.file("missing.png")).error, kErrOpenFile);
  // The setter returns the value it replaces: first 2.9 from SetUp, then the 1.7 just set.
  EXPECT_DOUBLE_EQ(SetPNGScreenGamma(1.7), 2.9);
  EXPECT_DOUBLE_EQ(SetPNGScreenGamma(2.9), 1.7);
  SetPNGBackground(1, 2, 3, 4, 5);
  EXPECT_EQ(GetLastImageError(), kErrOpenFile);
  // The fourth argument is blue; distinct numbers would show a mixed-up order.
  EXPECT_EQ(ThreadState().pngBackground.blue, 4);

  // An empty or null key is refused with 0 and nothing is queued for writing. Unlike the setters
  // above, the call does reset the last error.
  EXPECT_EQ(AddPNGText("", "Key", 0), 0);
  EXPECT_EQ(AddPNGText(nullptr, "Key", 0), 0);
  EXPECT_TRUE(ThreadState().pngTextsToWrite.empty());
  EXPECT_EQ(GetLastImageError(), kErrNone);
}

// A signature, one tEXt chunk declaring `declared` bytes with `stored` bytes
// after its header (then 4 for the CRC), and an IEND chunk.
std::vector<std::uint8_t> OneTextChunk(std::uint32_t declared, std::size_t stored) {
  std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (int shift = 24; shift >= 0; shift -= 8)
    b.push_back(static_cast<std::uint8_t>(declared >> shift));
  b.insert(b.end(), {'t', 'E', 'X', 't'});
  b.insert(b.end(), stored + 4, 'x');
  b.insert(b.end(), {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82});
  return b;
}

TEST_F(PngReader, ChunkLengthsAreBoundedByTheFileExactly) {
  // A chunk ends at 16 + length + 4 in the 42-byte file: length 22 ends at 42 and fits, 23 ends at
  // 43 and does not. Length 14 ends at 34 and leaves 8 bytes, fewer than the 12 of the smallest
  // chunk, and the file still counts as fitting.
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool fits;
  } cases[] = {
      {"a chunk and IEND that fill the file", OneTextChunk(10, 10), true},
      {"a chunk that reaches into IEND", OneTextChunk(14, 10), true},
      {"a chunk that takes IEND's place and ends at the file's end", OneTextChunk(22, 10), true},
      {"one byte past the file", OneTextChunk(23, 10), false},
      {"four bytes past the file", OneTextChunk(26, 10), false},
      {"a length with its top bit set", OneTextChunk(0x80000000u, 10), false},
  };
  for (const auto& c : cases) {
    const std::string path = dir_.file("chunks.png");
    jpttest::WriteFileBytes(path, c.bytes);
    CodecFile file;
    ASSERT_TRUE(file.Open(path.c_str(), "rb"));
    EXPECT_EQ(PngChunksFitFile(file, static_cast<long long>(c.bytes.size())), c.fits) << c.name;
    // The check has to leave the file at its start, or reading the signature afterwards would
    // begin in the wrong place.
    EXPECT_EQ(file.Tell(), 0) << c.name;
  }
}

TEST_F(PngReader, StopsAndFailures) {
  const std::string good = Write(RgbFile(32, 32), "good.png");
  const auto bytes = jpttest::ReadFileBytes(good);
  // Taken before the reads and compared at the very end, so a block left behind by any stopped or
  // failed read in between shows up.
  const long blocks = platform::LiveBlockCountForTesting();

  for (int stopAt : {1, 20}) {
    jpttest::ScopedProgress progress(stopAt);
    const auto d = ReadPng(good);
    EXPECT_EQ(d.error, kErrCancelled);
    EXPECT_FALSE(d.gotImage);
    EXPECT_EQ(d.width, 0);
  }

  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases = {
      {"empty", {}},
      {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
      {"signature only", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8)},
      {"cut in the header", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 20)},
      {"cut in the image data", std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 40)},
      {"no end chunk", std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 12)},
  };
  Case badCrc{"damaged image data", bytes};
  // The middle of this file lies in its image data. The changed byte no longer matches the CRC,
  // and as IDAT is a critical chunk, libpng fails instead of skipping it with a warning.
  badCrc.bytes[bytes.size() / 2] ^= 0x55;
  cases.push_back(badCrc);
  // A chunk whose length runs past the end of the file, before and after the
  // image data (libpng would allocate and clear that length first).
  const std::vector<std::uint8_t> hugeText = {0x7A, 0, 0, 0, 't', 'E', 'X', 't', 'T', 'i', 't'};
  Case textBeforeImage{"text longer than the file before the image", bytes};
  // 33 is the end of the header: 8 bytes of signature and 25 of IHDR, 13 of them data.
  textBeforeImage.bytes.insert(textBeforeImage.bytes.begin() + 33, hugeText.begin(),
                               hugeText.end());
  cases.push_back(textBeforeImage);
  Case textAfterImage{"text longer than the file after the image", bytes};
  // 12 bytes before the end is the start of IEND, so the chunk lands behind the image data.
  textAfterImage.bytes.insert(textAfterImage.bytes.end() - 12, hugeText.begin(), hugeText.end());
  cases.push_back(textAfterImage);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.file("bad.png");
    jpttest::WriteFileBytes(path, c.bytes);
    const auto d = ReadPng(path);
    EXPECT_EQ(d.error, kErrInvalidPng);
    EXPECT_FALSE(d.gotImage);
  }

  EXPECT_EQ(ReadPng(dir_.file("missing.png")).error, kErrOpenFile);
  EXPECT_EQ(ReadPng("").error, kErrOpenFile);
  int w = 0;
  // Without a place for the height the call returns null and reports the parameter error, although
  // the file itself is good.
  EXPECT_EQ(ReadPNG(good.c_str(), &w, nullptr), nullptr);
  EXPECT_EQ(GetLastImageError(), kErrParameter);

  // Makes the first block allocation from here on fail. The result is kept and the failure
  // switched off with 0 before anything is checked, so that it can't reach later allocations.
  platform::FailNthBlockAllocationForTesting(1);
  const auto noMemory = ReadPng(good);
  platform::FailNthBlockAllocationForTesting(0);
  EXPECT_EQ(noMemory.error, kErrNoMemory);
  EXPECT_EQ(platform::LiveBlockCountForTesting(), blocks);
}

}  // namespace
