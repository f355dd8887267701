#include "imagelib/codecs/bmp/bmp_reader.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/core/library_call.h"
#include "platform/colour_types.h"
#include "tests/support/codecs_bmp_pcx_tga_corpus.h"
#include "tests/support/test_paths.h"

namespace {

using bptcorpus::Decode;
using bptcorpus::Decoded;
using Bytes = std::vector<std::uint8_t>;
using Rgb = std::vector<std::uint8_t>;

// A BMP file: the two headers (an info header of `infoSize` bytes), the
// colour table and the pixel data, with bfOffBits pointing at the data.
struct BmpSpec {
  int width = 1;
  int height = 1;
  int bits = 24;
  std::uint32_t compression = 0;
  std::uint32_t colorsUsed = 0;
  std::uint32_t infoSize = 40;
  std::vector<RGBQUAD> table;
  Bytes data;
};

Bytes Make(const BmpSpec& s) {
  Bytes b(14 + s.infoSize, 0);
  b[0] = 'B';
  b[1] = 'M';
  const auto offBits = static_cast<std::uint32_t>(14 + s.infoSize + 4 * s.table.size());
  bptcorpus::PutLE32(b, 2, offBits + static_cast<std::uint32_t>(s.data.size()));
  bptcorpus::PutLE32(b, 10, offBits);
  bptcorpus::PutLE32(b, 14, s.infoSize);
  if (s.infoSize >= 40) {
    bptcorpus::PutLE32(b, 18, static_cast<std::uint32_t>(s.width));
    bptcorpus::PutLE32(b, 22, static_cast<std::uint32_t>(s.height));
    bptcorpus::PutLE16(b, 26, 1);
    bptcorpus::PutLE16(b, 28, static_cast<unsigned>(s.bits));
    bptcorpus::PutLE32(b, 30, s.compression);
    bptcorpus::PutLE32(b, 46, s.colorsUsed);
  }
  for (const RGBQUAD& q : s.table) {
    b.insert(b.end(), {q.rgbBlue, q.rgbGreen, q.rgbRed, 0});
  }
  b.insert(b.end(), s.data.begin(), s.data.end());
  return b;
}

Decoded DecodeBytes(const testpaths::ScratchDir& dir, const Bytes& bytes) {
  const std::string path = dir.file("t.bmp");
  bptcorpus::WriteBytes(path, bytes);
  return Decode(ReadBMP, path);
}

Rgb Pixel(const Decoded& d, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * d.width + x) * 3;
  return {d.rgb[at], d.rgb[at + 1], d.rgb[at + 2]};
}

// Colours 0 to 15: red 10 x i, green 100 + i, blue i.
std::vector<RGBQUAD> Table(int entries) {
  std::vector<RGBQUAD> t;
  for (int i = 0; i < entries; ++i) {
    t.push_back(RGBQUAD{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(100 + i),
                        static_cast<std::uint8_t>(10 * i), 0});
  }
  return t;
}

Rgb Colour(int i) {
  return {static_cast<std::uint8_t>(10 * i), static_cast<std::uint8_t>(100 + i),
          static_cast<std::uint8_t>(i)};
}

TEST(ReadBMP, CorpusFilesMatchTheirReferences) {
  KORRIN_REQUIRE_TESTDATA();
  static constexpr const char* kCoreHeader =
      "the 12- and 16-byte core headers lay their fields out differently";
  static constexpr const char* kBitFields = "bit-field files are refused";
  static const bptcorpus::Refused kRefused[] = {
      {"bmpsuite-g-pal8os2.bmp", kErrInvalidBmp, kCoreHeader},
      {"bmpsuite-q-pal8os2-hs.bmp", kErrInvalidBmp, kCoreHeader},
      {"bmpsuite-q-pal8os2-sz.bmp", kErrInvalidBmp, kCoreHeader},
      {"bmpsuite-q-pal8os2sp.bmp", kErrInvalidBmp, kCoreHeader},
      {"bmpsuite-q-pal8os2v2-16.bmp", kErrInvalidBmp, kCoreHeader},
      {"imager-os2rle.bmp", kErrInvalidBmp, kCoreHeader},
      {"imager-os2rle8.bmp", kErrInvalidBmp, kCoreHeader},
      {"imagers-Core_1_Bit.bmp", kErrInvalidBmp, kCoreHeader},
      {"imagers-Core_4_Bit.bmp", kErrInvalidBmp, kCoreHeader},
      {"imagers-Core_8_Bit.bmp", kErrInvalidBmp, kCoreHeader},
      {"libtiff-palette-1c-8b.bmp", kErrInvalidBmp, kCoreHeader},
      {"libtiff-rgb-3c-8b.bmp", kErrInvalidBmp, kCoreHeader},
      {"bmpsuite-g-rgb16-565.bmp", kErrInvalidBmp, kBitFields},
      {"bmpsuite-g-rgb16-565pal.bmp", kErrInvalidBmp, kBitFields},
      {"bmpsuite-g-rgb16bfdef.bmp", kErrInvalidBmp, kBitFields},
      {"bmpsuite-g-rgb32bf.bmp", kErrInvalidBmp, kBitFields},
      {"bmpsuite-g-rgb32bfdef.bmp", kErrInvalidBmp, kBitFields},
      {"bmpsuite-q-rgb16-231.bmp", kErrInvalidBmp, kBitFields},
      {"bmpsuite-q-rgb16-3103.bmp", kErrInvalidBmp, kBitFields},
      {"bmpsuite-q-rgb32-111110.bmp", kErrInvalidBmp, kBitFields},
      {"bmpsuite-q-rgb32-7187.bmp", kErrInvalidBmp, kBitFields},
      {"bmpsuite-q-rgb32-xbgr.bmp", kErrInvalidBmp, kBitFields},
      {"bmpsuite-q-rgb32h52.bmp", kErrInvalidBmp, kBitFields},
      {"bmpsuite-q-rgba16-1924.bmp", kErrInvalidBmp, kBitFields},
      {"bmpsuite-q-rgba16-4444.bmp", kErrInvalidBmp, kBitFields},
      {"bmpsuite-q-rgba16-5551.bmp", kErrInvalidBmp, kBitFields},
      {"bmpsuite-q-rgba32-1.bmp", kErrInvalidBmp, kBitFields},
      {"bmpsuite-q-rgba32-1010102.bmp", kErrInvalidBmp, kBitFields},
      {"bmpsuite-q-rgba32-2.bmp", kErrInvalidBmp, kBitFields},
      {"bmpsuite-q-rgba32-61754.bmp", kErrInvalidBmp, kBitFields},
      {"bmpsuite-q-rgba32-81284.bmp", kErrInvalidBmp, kBitFields},
      {"bmpsuite-q-rgba32h56.bmp", kErrInvalidBmp, kBitFields},
      {"imagers-V3_A1_R5_G5_B5.bmp", kErrInvalidBmp, kBitFields},
      {"imagers-V3_A1_R5_G5_B5_Top_Down.bmp", kErrInvalidBmp, kBitFields},
      {"imagers-V3_A4_R4_G4_B4.bmp", kErrInvalidBmp, kBitFields},
      {"imagers-V3_A4_R4_G4_B4_Top_Down.bmp", kErrInvalidBmp, kBitFields},
      {"imagers-V3_R5_G6_B5.bmp", kErrInvalidBmp, kBitFields},
      {"imagers-V3_R5_G6_B5_Top_Down.bmp", kErrInvalidBmp, kBitFields},
      {"imagers-V3_X4_R4_G4_B4.bmp", kErrInvalidBmp, kBitFields},
      {"imagers-V3_X4_R4_G4_B4_Top_Down.bmp", kErrInvalidBmp, kBitFields},
      {"imagers-V3_X8_R8_G8_B8.bmp", kErrInvalidBmp, kBitFields},
      {"imagers-V3_X8_R8_G8_B8_Top_Down.bmp", kErrInvalidBmp, kBitFields},
      {"imagers-V4_A8_R8_G8_B8.bmp", kErrInvalidBmp, kBitFields},
      {"imagers-V4_R5_G6_B5.bmp", kErrInvalidBmp, kBitFields},
      {"imagers-V5_A1_R5_G5_B5.bmp", kErrInvalidBmp, kBitFields},
      {"pillow-rgb32bf-abgr.bmp", kErrInvalidBmp, kBitFields},
      {"pillow-rgb32bf-rgba.bmp", kErrInvalidBmp, kBitFields},
      {"bmpsuite-q-pal1huffmsb.bmp", kErrInvalidBmp,
       "compression 3 at 1 bit (Huffman) is not read"},
      {"bmpsuite-q-rgb24jpeg.bmp", kErrInvalidBmp, "embedded JPEG data is not read"},
      {"bmpsuite-q-rgb24png.bmp", kErrInvalidBmp, "embedded PNG data is not read"},
      {"bmpsuite-q-rgb24rle24.bmp", kErrInvalidBmp, "24-bit run-length data is not read"},
      {"bmpsuite-q-rgba32abf.bmp", kErrInvalidBmp, "alpha bit fields are not read"},
      {"bmpsuite-q-pal2.bmp", kErrInvalidBmp, "2-bit pixels are not read"},
      {"bmpsuite-q-pal2color.bmp", kErrInvalidBmp, "2-bit pixels are not read"},
      {"bmpsuite-q-rgba64.bmp", kErrInvalidBmp, "64-bit pixels are not read"},
      {"bmpsuite-x-ba-bm.bmp", kErrInvalidBmp, "type bytes \"BA\", not \"BM\""},
      {"imagers-imagemagick_invalid_run_length_issue_2321.bmp", kErrInvalidBmp,
       "a run reaches past the end of its row"},
  };
  using bptcorpus::Against;
  static constexpr const char* kWidened =
      "5-bit channels widen as (c << 3) | 7; the reference widens as c x 255 / 31";
  static constexpr const char* kSkipped =
      "pixels the runs skip stay black, as the source renders them";
  static const bptcorpus::Different kDifferent[] = {
      {.file = "bmpsuite-g-rgb16.bmp", .tolerance = 7, .reason = kWidened},
      {.file = "bmpsuite-q-rgb16faketrns.bmp", .tolerance = 7, .reason = kWidened},
      {.file = "imagers-Info_X1_R5_G5_B5.bmp", .tolerance = 7, .reason = kWidened},
      {.file = "imagers-Info_X1_R5_G5_B5_Top_Down.bmp", .tolerance = 7, .reason = kWidened},
      {.file = "bmpsuite-g-pal4rle.bmp",
       .sibling = "bmpsuite-g-pal4.bmp",
       .reason = "the reference decoder garbles 4-bit runs; the picture is that of pal4.bmp"},
      {.file = "bmpsuite-q-pal4rlecut.bmp", .against = Against::Upstream, .reason = kSkipped},
      {.file = "bmpsuite-q-pal4rletrns.bmp", .against = Against::Upstream, .reason = kSkipped},
      {.file = "bmpsuite-q-pal8rlecut.bmp", .against = Against::Upstream, .reason = kSkipped},
      {.file = "bmpsuite-q-pal8rletrns.bmp", .against = Against::Upstream, .reason = kSkipped},
  };
  bptcorpus::CheckCorpusFolder(testpaths::TestData() / "bmp", ReadBMP, kRefused, kDifferent);
}

TEST(ReadBMP, MalformedCorpusFilesGiveAnErrorOrAnImage) {
  KORRIN_REQUIRE_TESTDATA();
  bptcorpus::CheckBadFiles(ReadBMP, ".bmp");
  const auto bad = testpaths::TestData() / "bad";
  struct Case {
    const char* file;
    ImageError code;
  } const cases[] = {
      {"bmpsuite-b-badbitcount.bmp", kErrInvalidBmp},
      {"bmpsuite-b-badwidth.bmp", kErrInvalidBmp},    // negative width
      {"bmpsuite-b-reallybig.bmp", kErrReadFile},     // 3000000 x 2000000 in 24630 bytes
      {"bmpsuite-b-rletopdown.bmp", kErrInvalidBmp},  // run-length data stored top first
      {"bmpsuite-b-shortfile.bmp", kErrReadFile},
      {"imagers-Bad_height.bmp", kErrReadFile},      // 6 x 2147483647 in 128 bytes
      {"imagers-rle_overflow.bmp", kErrInvalidBmp},  // a run past the row
      {"imager-bad4oflow.bmp", kErrReadFile},        // 65536 x 65556 in 358 bytes
      {"pillow-l2rgb_read.bmp", kErrReadFile},       // pixel data far past the end
  };
  for (const auto& c : cases) {
    const Decoded d = Decode(ReadBMP, (bad / c.file).string());
    EXPECT_FALSE(d.image) << c.file;
    EXPECT_EQ(d.error, c.code) << c.file;
  }
}

TEST(ReadBMP, BottomFirstAndTopFirstRowsGiveTheSameImage) {
  testpaths::ScratchDir dir;
  BmpSpec s;
  s.width = 2;
  s.height = 2;
  // Rows of 6 bytes padded to 8: blue, green, red per pixel.
  const Bytes bottom{1, 2, 3, 4, 5, 6, 0, 0}, top{7, 8, 9, 10, 11, 12, 0, 0};
  s.data = bottom;
  s.data.insert(s.data.end(), top.begin(), top.end());
  const Decoded a = DecodeBytes(dir, Make(s));
  s.height = -2;
  s.data = top;
  s.data.insert(s.data.end(), bottom.begin(), bottom.end());
  const Decoded b = DecodeBytes(dir, Make(s));
  ASSERT_TRUE(a.image && b.image) << a.error << " " << b.error;
  EXPECT_EQ(a.height, 2);
  EXPECT_EQ(b.height, 2);
  EXPECT_EQ(a.rgb, b.rgb);
  EXPECT_EQ(Pixel(a, 0, 0), (Rgb{9, 8, 7}));
  EXPECT_EQ(Pixel(a, 1, 1), (Rgb{6, 5, 4}));
}

TEST(ReadBMP, PixelsOfEachDepth) {
  testpaths::ScratchDir dir;
  struct Case {
    const char* what;
    int bits;
    std::uint32_t colorsUsed;
    int tableEntries;
    Bytes row;
    std::vector<Rgb> expected;
  } const cases[] = {
      {"1 bit, first pixel in the top bit",
       1,
       0,
       2,
       {0x40, 0, 0, 0},
       {Colour(0), Colour(1), Colour(0)}},
      {"4 bits, high nibble first",
       4,
       0,
       16,
       {0x3C, 0x50, 0, 0},
       {Colour(3), Colour(12), Colour(5)}},
      {"8 bits with biClrUsed 6", 8, 6, 6, {5, 0, 1, 0}, {Colour(5), Colour(0), Colour(1)}},
      {"8 bits with biClrUsed 300 reads no table",
       8,
       300,
       0,
       {5, 0, 1, 0},
       {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
      {"16 bits 5-5-5 widened as (c << 3) | 7",
       16,
       0,
       0,
       {0xFF, 0x7F, 0x00, 0x00, 0x1F, 0x7C, 0, 0},
       {{255, 255, 255}, {7, 7, 7}, {255, 7, 255}}},
      {"32 bits drop the fourth byte",
       32,
       0,
       0,
       {10, 20, 30, 40, 1, 2, 3, 4, 0, 0, 0, 0},
       {{30, 20, 10}, {3, 2, 1}, {0, 0, 0}}},
  };
  for (const auto& c : cases) {
    BmpSpec s;
    s.width = 3;
    s.bits = c.bits;
    s.colorsUsed = c.colorsUsed;
    s.table = Table(c.tableEntries);
    s.data = c.row;
    const Decoded d = DecodeBytes(dir, Make(s));
    ASSERT_TRUE(d.image) << c.what << ": error " << d.error;
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Pixel(d, x, 0), c.expected[x]) << c.what << " x " << x;
  }
}

// Files of the longer info headers (108 and 124 bytes) keep their colour table
// after the header, not at offset 54.
TEST(ReadBMP, ColourTableFollowsTheInfoHeaderWhateverItsSize) {
  testpaths::ScratchDir dir;
  for (std::uint32_t infoSize : {40u, 64u, 108u, 124u}) {
    BmpSpec s;
    s.infoSize = infoSize;
    s.width = 2;
    s.bits = 8;
    s.colorsUsed = 4;
    s.table = Table(4);
    s.data = {3, 1, 0, 0};
    const Decoded d = DecodeBytes(dir, Make(s));
    ASSERT_TRUE(d.image) << infoSize << ": error " << d.error;
    EXPECT_EQ(Pixel(d, 0, 0), Colour(3)) << infoSize;
    EXPECT_EQ(Pixel(d, 1, 0), Colour(1)) << infoSize;
  }
}

TEST(ReadBMP, FilesItRefuses) {
  testpaths::ScratchDir dir;
  struct Case {
    const char* what;
    BmpSpec spec;
    std::size_t cutTo;  // 0: whole file
    ImageError code;
  };
  auto with = [](auto change) {
    BmpSpec s;
    s.data = {0, 0, 0, 0};
    change(s);
    return s;
  };
  const Case cases[] = {
      {"core header of 12 bytes", with([](BmpSpec& s) { s.infoSize = 12; }), 0, kErrInvalidBmp},
      {"width 0", with([](BmpSpec& s) { s.width = 0; }), 0, kErrInvalidBmp},
      {"negative width", with([](BmpSpec& s) { s.width = -3; }), 0, kErrInvalidBmp},
      {"height 0", with([](BmpSpec& s) { s.height = 0; }), 0, kErrInvalidBmp},
      {"bit fields", with([](BmpSpec& s) { s.compression = 3; }), 0, kErrInvalidBmp},
      {"run-length 8 at 4 bits", with([](BmpSpec& s) { s.compression = 1, s.bits = 4; }), 0,
       kErrInvalidBmp},
      {"2-bit pixels", with([](BmpSpec& s) { s.bits = 2; }), 0, kErrInvalidBmp},
      {"file header cut short", BmpSpec{}, 10, kErrReadFile},
      {"info header cut short", BmpSpec{}, 40, kErrReadFile},
      {"colour table cut short", with([](BmpSpec& s) { s.bits = 8, s.table = Table(4); }), 60,
       kErrReadFile},
      {"row cut short", with([](BmpSpec& s) { s.height = 2; }), 58, kErrReadFile},
  };
  for (const auto& c : cases) {
    Bytes file = Make(c.spec);
    if (c.cutTo != 0) file.resize(c.cutTo);
    const long blocks = platform::LiveBlockCountForTesting();
    const Decoded d = DecodeBytes(dir, file);
    EXPECT_FALSE(d.image) << c.what;
    EXPECT_EQ(d.error, c.code) << c.what;
    EXPECT_EQ(platform::LiveBlockCountForTesting(), blocks) << c.what;
  }
  Bytes wrongType = Make(BmpSpec{});
  wrongType[1] = 'A';
  EXPECT_EQ(DecodeBytes(dir, wrongType).error, kErrInvalidBmp);
}

// Run-length files: a 4 x 3 image, bottom row first.
BmpSpec RunLength(int bits, Bytes data) {
  BmpSpec s;
  s.width = 4;
  s.height = 3;
  s.bits = bits;
  s.compression = bits == 8 ? 1 : 2;
  s.table = Table(16);
  s.colorsUsed = 16;
  s.data = std::move(data);
  return s;
}

TEST(ReadBMP, RunLengthEscapesAndRuns) {
  testpaths::ScratchDir dir;
  const Rgb k{0, 0, 0};  // never reached
  struct Case {
    const char* what;
    int bits;
    Bytes data;
    std::vector<Rgb> top, middle, bottom;
  } const cases[] = {
      {"8 bits: runs, end of line, absolute run with its alignment byte",
       8,
       {3, 7, 1, 2, 0, 0, 0, 3, 4, 5, 6, 0, 0, 0, 4, 9, 0, 1},
       {Colour(9), Colour(9), Colour(9), Colour(9)},
       {Colour(4), Colour(5), Colour(6), k},
       {Colour(7), Colour(7), Colour(7), Colour(2)}},
      {"4 bits: a run alternates its two nibbles; an absolute run of 3 pixels",
       4,
       {4, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 0, 0, 1},
       {k, k, k, k},
       {Colour(3), Colour(4), Colour(5), k},
       {Colour(1), Colour(2), Colour(1), Colour(2)}},
      {"delta moves right and up; the skipped pixels stay black",
       8,
       {0, 2, 2, 1, 1, 8, 0, 1},
       {k, k, k, k},
       {k, k, Colour(8), k},
       {k, k, k, k}},
      {"an end of line after the top row, then the end of the bitmap",
       8,
       {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0, 0, 1},
       {Colour(3), Colour(3), Colour(3), Colour(3)},
       {Colour(2), Colour(2), Colour(2), Colour(2)},
       {Colour(1), Colour(1), Colour(1), Colour(1)}},
  };
  for (const auto& c : cases) {
    const Decoded d = DecodeBytes(dir, Make(RunLength(c.bits, c.data)));
    ASSERT_TRUE(d.image) << c.what << ": error " << d.error;
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(Pixel(d, x, 0), c.top[x]) << c.what << " top " << x;
      EXPECT_EQ(Pixel(d, x, 1), c.middle[x]) << c.what << " middle " << x;
      EXPECT_EQ(Pixel(d, x, 2), c.bottom[x]) << c.what << " bottom " << x;
    }
  }
}

TEST(ReadBMP, AFourBitAbsoluteRunOfFivePixelsKeepsItsAlignment) {
  testpaths::ScratchDir dir;
  BmpSpec s = RunLength(4, {0, 5, 0x12, 0x34, 0x50, 0, 0, 1});
  s.width = 5;
  s.height = 1;
  const Decoded d = DecodeBytes(dir, Make(s));
  ASSERT_TRUE(d.image) << d.error;
  for (int x = 0; x < 5; ++x) EXPECT_EQ(Pixel(d, x, 0), Colour(x + 1)) << x;
}

TEST(ReadBMP, RunLengthDataThatLeavesTheImage) {
  testpaths::ScratchDir dir;
  struct Case {
    const char* what;
    Bytes data;
    ImageError code;
  } const cases[] = {
      {"a run past the end of the row", {5, 1, 0, 1}, kErrInvalidBmp},
      {"an absolute run past the end of the row", {2, 1, 0, 3, 1, 2, 3, 0}, kErrInvalidBmp},
      {"pixels above the top row", {0, 0, 0, 0, 0, 0, 1, 1, 0, 1}, kErrInvalidBmp},
      {"a delta far beyond the row", {0, 2, 9, 0, 0, 1}, kErrInvalidBmp},
      {"data that ends before the end of the bitmap", {4, 1, 0, 0}, kErrReadFile},
  };
  for (const auto& c : cases) {
    const long blocks = platform::LiveBlockCountForTesting();
    const Decoded d = DecodeBytes(dir, Make(RunLength(8, c.data)));
    EXPECT_FALSE(d.image) << c.what;
    EXPECT_EQ(d.error, c.code) << c.what;
    EXPECT_EQ(platform::LiveBlockCountForTesting(), blocks) << c.what;
  }
  BmpSpec topFirst = RunLength(8, {4, 1, 0, 1});
  topFirst.height = -3;
  EXPECT_EQ(DecodeBytes(dir, Make(topFirst)).error, kErrInvalidBmp);
}

TEST(ReadBMP, RunLengthFileDeclaringMoreThan256ColoursReadsTheFirst256) {
  testpaths::ScratchDir dir;
  BmpSpec s = RunLength(8, {});
  s.colorsUsed = 100000;
  s.table = Table(16);
  s.table.resize(256, RGBQUAD{1, 2, 3, 0});
  // The pixel data starts where the declared table would have gone on.
  s.data = {4, 200, 0, 0, 4, 15, 0, 0, 4, 0, 0, 1};
  const Decoded d = DecodeBytes(dir, Make(s));
  ASSERT_TRUE(d.image) << d.error;
  EXPECT_EQ(Pixel(d, 0, 2), (Rgb{3, 2, 1}));
  EXPECT_EQ(Pixel(d, 0, 1), Colour(15));
}

TEST(ReadBMP, MissingArgumentsAndFiles) {
  int w = 9, h = 9;
  EXPECT_EQ(ReadBMP(nullptr, &w, &h), nullptr);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(ReadBMP("/nonexistent/a.bmp", &w, &h), nullptr);
  EXPECT_EQ(GetLastImageError(), kErrOpenFile);
}

TEST(ReadBMP, ProgressCountsStoredRowsAndAStopFreesTheImage) {
  testpaths::ScratchDir dir;
  BmpSpec s;
  s.height = -3;
  s.data = Bytes(12, 5);
  static std::vector<unsigned> seen;
  seen.clear();
  SetImageProgressCallback([](unsigned current, int total) {
    EXPECT_EQ(total, 3);
    seen.push_back(current);
    return 1;
  });
  EXPECT_TRUE(DecodeBytes(dir, Make(s)).image);
  EXPECT_EQ(seen, (std::vector<unsigned>{0, 1, 2}));

  SetImageProgressCallback([](unsigned current, int) { return current < 1 ? 1 : 0; });
  const long blocks = platform::LiveBlockCountForTesting();
  for (const BmpSpec& spec : {s, RunLength(8, {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 1})}) {
    const Decoded d = DecodeBytes(dir, Make(spec));
    EXPECT_FALSE(d.image);
    EXPECT_EQ(d.error, kErrCancelled);
  }
  SetImageProgressCallback(nullptr);
  EXPECT_EQ(platform::LiveBlockCountForTesting(), blocks);
}

}  // namespace
