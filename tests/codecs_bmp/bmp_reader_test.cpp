/*
 * Tests ReadBMP by decoding BMP files and comparing the pixels or the error code with what each
 * case expects. The synthetic cases fill in a BmpSpec, which Make turns into bytes and DecodeBytes
 * writes to a scratch file and reads back; Pixel then picks out one pixel to hold against a
 * literal or against Colour, the counterpart of Table. Other tests run stored corpora through the
 * bptcorpus helpers, with tables of the differences expected there. The read background and the
 * progress callback outlive a single decode, so the tests that set them put them back. Several
 * failure cases also compare the live block count before and after, to show that a failed read
 * frees what it allocated.
 */
#include "imagelib/codecs/bmp/bmp_reader.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/core/library_call.h"
#include "imagelib/core/library_state.h"
#include "platform/colour_types.h"
#include "tests/support/codecs_bmp_pcx_tga_corpus.h"
#include "tests/support/test_paths.h"

namespace {

using bptcorpus::Decode;
using bptcorpus::Decoded;
using Bytes = std::vector<std::uint8_t>;
using Rgb = std::vector<std::uint8_t>;

// A BMP file: the two headers (an info header of `infoSize` bytes), the
// masks, the colour table and the pixel data, with bfOffBits pointing at the
// data. A 12-byte core header has 16-bit sizes and 3-byte colour entries;
// masks go after a 40-byte header and into longer ones.
struct BmpSpec {
  int width = 1;
  // Positive means the bottom row is stored first, negative means the top row is; the decoded
  // height is positive either way.
  int height = 1;
  int bits = 24;
  // 0 is plain rows, 1 runs of 8-bit pixels, 2 runs of 4-bit pixels, 3 bit fields and 6 bit fields
  // with alpha. Make stores it only in headers of 40 bytes or more.
  std::uint32_t compression = 0;
  // 0 stands for the full 2^bits entries, so an 8-bit spec with a shorter table has to give its
  // count here.
  std::uint32_t coloursUsed = 0;
  std::uint32_t infoSize = 40;
  // In the order red, green, blue, alpha.
  std::vector<std::uint32_t> masks;
  std::vector<RGBQUAD> table;
  // Copied as it stands: rows must already be padded to a multiple of 4 bytes and be in stored
  // order.
  Bytes data;
};

// Lays the parts out in file order and fills in the two offsets last, once the size of everything
// before the pixels is known. It checks nothing, so that a spec can describe a broken file. An
// info size of 14 fits neither header layout and leaves the dimensions zero.
Bytes Make(const BmpSpec& s) {
  Bytes b(14 + s.infoSize, 0);
  b[0] = 'B';
  b[1] = 'M';
  bptcorpus::PutLE32(b, 14, s.infoSize);
  if (s.infoSize == 12) {
    bptcorpus::PutLE16(b, 18, static_cast<unsigned>(s.width));
    bptcorpus::PutLE16(b, 20, static_cast<unsigned>(s.height));
    bptcorpus::PutLE16(b, 22, 1);
    bptcorpus::PutLE16(b, 24, static_cast<unsigned>(s.bits));
  } else if (s.infoSize >= 16) {
    bptcorpus::PutLE32(b, 18, static_cast<std::uint32_t>(s.width));
    bptcorpus::PutLE32(b, 22, static_cast<std::uint32_t>(s.height));
    bptcorpus::PutLE16(b, 26, 1);
    bptcorpus::PutLE16(b, 28, static_cast<unsigned>(s.bits));
  }
  // The fields at 30 and 46 lie outside a 16-byte header, which ends at 30, so the short headers
  // leave out both values even when the spec sets them.
  if (s.infoSize >= 40) {
    bptcorpus::PutLE32(b, 30, s.compression);
    bptcorpus::PutLE32(b, 46, s.coloursUsed);
  }
  // Offset 54 is the end of a 40-byte header, so the file has to grow there to take the masks. In
  // longer headers the same offset is inside the header: one of 52 bytes ends at 66 and holds
  // three masks, one of 56 bytes ends at 70 and holds four.
  if (s.infoSize == 40) b.resize(b.size() + 4 * s.masks.size(), 0);
  for (std::size_t i = 0; i < s.masks.size(); ++i) bptcorpus::PutLE32(b, 54 + 4 * i, s.masks[i]);
  for (const RGBQUAD& q : s.table) {
    b.insert(b.end(), {q.rgbBlue, q.rgbGreen, q.rgbRed});
    if (s.infoSize != 12) b.push_back(0);
  }
  // Taken before the pixels are appended, so it is the offset of the first pixel byte: 54 for a
  // 40-byte header with neither masks nor table.
  const auto offBits = static_cast<std::uint32_t>(b.size());
  bptcorpus::PutLE32(b, 2, offBits + static_cast<std::uint32_t>(s.data.size()));
  bptcorpus::PutLE32(b, 10, offBits);
  b.insert(b.end(), s.data.begin(), s.data.end());
  return b;
}

// Uses one file name for all calls, so a single scratch directory serves a whole table of cases
// decoded in turn.
Decoded DecodeBytes(const testpaths::ScratchDir& dir, const Bytes& bytes) {
  const std::string path = dir.file("t.bmp");
  bptcorpus::WriteBytes(path, bytes);
  return Decode(ReadBMP, path);
}

// Row 0 is the top of the picture, and rows are packed without padding. The index is not checked,
// so a test must first assert that there is an image.
Rgb Pixel(const Decoded& d, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * d.width + x) * 3;
  return {d.rgb[at], d.rgb[at + 1], d.rgb[at + 2]};
}

// Colours 0 to 15: red 10 x i, green 100 + i, blue i.
std::vector<RGBQUAD> Table(int entries) {
  // RGBQUAD starts with blue, hence the order of the values. Red stays within a byte up to entry
  // 25; the tests ask for 16 at most.
  std::vector<RGBQUAD> t;
  for (int i = 0; i < entries; ++i) {
    t.push_back(RGBQUAD{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(100 + i),
                        static_cast<std::uint8_t>(10 * i), 0});
  }
  return t;
}

// What a pixel of index i must decode to with Table's colours: Colour(3) is {30, 103, 3}. From
// entry 1 on the three channels differ, so swapped channels show up as well as wrong indices.
Rgb Colour(int i) {
  return {static_cast<std::uint8_t>(10 * i), static_cast<std::uint8_t>(100 + i),
          static_cast<std::uint8_t>(i)};
}

// Run-length files: a 4 x 3 image, bottom row first.
BmpSpec RunLength(int bits, Bytes data) {
  BmpSpec s;
  s.width = 4;
  s.height = 3;
  s.bits = bits;
  s.compression = bits == 8 ? 1 : 2;
  s.table = Table(16);
  // Without this count an 8-bit file would claim 256 entries, while only 16 are written.
  s.coloursUsed = 16;
  s.data = std::move(data);
  return s;
}

TEST(ReadBMP, CorpusFilesMatchTheirReferences) {
  KORRIN_REQUIRE_TESTDATA();
  static const bptcorpus::Refused kRefused[] = {
      {"bmpsuite-q-pal1huffmsb.bmp", kErrInvalidBmp,
       "compression 3 in an OS/2 header (Huffman) is not read"},
      {"bmpsuite-q-rgb24jpeg.bmp", kErrInvalidBmp, "embedded JPEG data is not read"},
      {"bmpsuite-q-rgb24png.bmp", kErrInvalidBmp, "embedded PNG data is not read"},
      {"bmpsuite-q-rgb24rle24.bmp", kErrInvalidBmp, "24-bit run-length data is not read"},
      {"bmpsuite-q-rgba64.bmp", kErrInvalidBmp, "64-bit pixels are not read"},
      {"bmpsuite-x-ba-bm.bmp", kErrInvalidBmp, "type bytes \"BA\", not \"BM\""},
  };
  using bptcorpus::Against;
  // The gap is widest at c = 0, where one side gives 7 and the other 0; that is where the
  // tolerance of 7 comes from.
  static constexpr const char* kWidened =
      "5-bit channels widen as (c << 3) | 7; the reference widens as c x 255 / 31";
  // Rounding and truncating the same quotient differ by at most 1: for a 5-bit channel of 3, 765 /
  // 31 is 24.7, giving 25 or 24.
  static constexpr const char* kTruncated =
      "bit-field channels widen as c x 255 / max rounded; the reference truncates";
  static constexpr const char* kMisread =
      "the reference decoder misreads these masks; the source's rendering is exact";
  // A source that mixes both ways of rounding can't be matched exactly by either, so these entries
  // combine the upstream rendering with a tolerance of 1.
  static constexpr const char* kRounded =
      "the source's rendering widens some channels truncating, some rounding";
  static constexpr const char* kAlphaDropped =
      "the reference drops the alpha that this reader composites onto black";
  static constexpr const char* kSkipped =
      "pixels the runs skip stay black, as the source renders them";
  // Each entry says how its file departs from a plain comparison: a tolerance, the upstream
  // rendering, a sibling file showing the same picture, or dropped alpha. The initializers must
  // keep the order in which the fields are declared.
  static const bptcorpus::Different kDifferent[] = {
      {.file = "bmpsuite-g-rgb16.bmp", .tolerance = 7, .reason = kWidened},
      {.file = "bmpsuite-q-rgb16faketrns.bmp", .tolerance = 7, .reason = kWidened},
      {.file = "imagers-Info_X1_R5_G5_B5.bmp", .tolerance = 7, .reason = kWidened},
      {.file = "imagers-Info_X1_R5_G5_B5_Top_Down.bmp", .tolerance = 7, .reason = kWidened},
      {.file = "bmpsuite-g-rgb16-565.bmp", .against = Against::Upstream, .reason = kTruncated},
      {.file = "bmpsuite-g-rgb16-565pal.bmp", .tolerance = 1, .reason = kTruncated},
      {.file = "bmpsuite-g-rgb16bfdef.bmp", .tolerance = 1, .reason = kTruncated},
      {.file = "bmpsuite-q-rgb32-111110.bmp", .tolerance = 1, .reason = kTruncated},
      {.file = "imagers-V4_R5_G6_B5.bmp", .against = Against::Upstream, .reason = kTruncated},
      {.file = "bmpsuite-q-rgb16-231.bmp", .against = Against::Upstream, .reason = kMisread},
      {.file = "bmpsuite-q-rgb16-3103.bmp", .against = Against::Upstream, .reason = kMisread},
      {.file = "bmpsuite-q-rgba16-1924.bmp", .against = Against::Upstream, .reason = kMisread},
      {.file = "bmpsuite-q-rgba16-4444.bmp", .against = Against::Upstream, .reason = kMisread},
      {.file = "bmpsuite-q-rgba16-5551.bmp", .against = Against::Upstream, .reason = kMisread},
      {.file = "bmpsuite-q-rgba32-1010102.bmp", .against = Against::Upstream, .reason = kMisread},
      {.file = "imagers-V3_X4_R4_G4_B4.bmp", .against = Against::Upstream, .reason = kMisread},
      {.file = "imagers-V3_X4_R4_G4_B4_Top_Down.bmp",
       .against = Against::Upstream,
       .reason = kMisread},
      {.file = "imagers-V5_A1_R5_G5_B5.bmp", .against = Against::Upstream, .reason = kMisread},
      {.file = "bmpsuite-q-rgb32-7187.bmp",
       .against = Against::Upstream,
       .tolerance = 1,
       .reason = kRounded},
      {.file = "bmpsuite-q-rgba32-61754.bmp",
       .against = Against::Upstream,
       .tolerance = 1,
       .reason = kRounded},
      {.file = "bmpsuite-q-rgba32-81284.bmp",
       .against = Against::Upstream,
       .tolerance = 1,
       .reason = kRounded},
      {.file = "imagers-V5_A8_R8_G8_B8_Rgb.bmp",
       .against = Against::Upstream,
       .reason = "32-bit pixels whose fourth bytes are set carry alpha, as the source renders"},
      {.file = "bmpsuite-q-rgb32fakealpha.bmp", .alphaDropped = true, .reason = kAlphaDropped},
      {.file = "bmpsuite-q-rgba32abf.bmp",
       .sibling = "bmpsuite-q-rgba32-2.bmp",
       .reason = "no reference decoder reads alpha bit fields; the picture is that of rgba32-2"},
      {.file = "bmpsuite-g-pal4rle.bmp",
       .sibling = "bmpsuite-g-pal4.bmp",
       .reason = "the reference decoder garbles 4-bit runs; the picture is that of pal4.bmp"},
      {.file = "bmpsuite-q-pal4rlecut.bmp", .against = Against::Upstream, .reason = kSkipped},
      {.file = "bmpsuite-q-pal4rletrns.bmp", .against = Against::Upstream, .reason = kSkipped},
      {.file = "bmpsuite-q-pal8rlecut.bmp", .against = Against::Upstream, .reason = kSkipped},
      {.file = "bmpsuite-q-pal8rletrns.bmp", .against = Against::Upstream, .reason = kSkipped},
      {.file = "bmpsuite-q-pal2.bmp",
       .against = Against::Upstream,
       .reason = "no reference decoder reads 2-bit pixels"},
      {.file = "bmpsuite-q-pal2color.bmp",
       .against = Against::Upstream,
       .reason = "no reference decoder reads 2-bit pixels"},
  };
  bptcorpus::CheckCorpusFolder(testpaths::TestData() / "bmp", ReadBMP, kRefused, kDifferent);
}

// Files of the wider layouts written by other encoders read as the
// pictures they were made from.
TEST(ReadBMP, LayoutsWrittenByOtherEncoders) {
  static const bptcorpus::Tolerated kTolerated[] = {
      {"bmp-rgb555.bmp", 1, "the expected picture widens 5-bit channels rounding the other way"},
      {"bmp-rgb565.bmp", 1,
       "the expected picture widens 5- and 6-bit channels rounding the other way"},
  };
  bptcorpus::CheckLayoutFixtures(ReadBMP, ".bmp", kTolerated);
}

TEST(ReadBMP, MalformedCorpusFilesGiveAnErrorOrAnImage) {
  KORRIN_REQUIRE_TESTDATA();
  bptcorpus::CheckBadFiles(ReadBMP, ".bmp");
  const auto bad = testpaths::TestData() / "bad";
  struct Case {
    const char* file;
    // kErrInvalidBmp marks headers that can't be right, kErrReadFile files with fewer bytes than
    // their headers call for. The huge sizes also guard the arithmetic: 65536 x 65556 is 2^32 +
    // 1310720 pixels, which a 32-bit product would turn into a believable 1310720.
    ImageError code;
  } const cases[] = {
      {"bmpsuite-b-badbitcount.bmp", kErrInvalidBmp},
      {"bmpsuite-b-badwidth.bmp", kErrInvalidBmp},    // negative width
      {"bmpsuite-b-reallybig.bmp", kErrReadFile},     // 3000000 x 2000000 in 24630 bytes
      {"bmpsuite-b-rletopdown.bmp", kErrInvalidBmp},  // run-length data stored top first
      {"bmpsuite-b-shortfile.bmp", kErrReadFile},
      {"imagers-Bad_height.bmp", kErrReadFile},  // 6 x 2147483647 in 128 bytes
      {"imager-bad4oflow.bmp", kErrReadFile},    // 65536 x 65556 in 358 bytes
      {"pillow-l2rgb_read.bmp", kErrReadFile},   // pixel data far past the end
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
  // Negating the height and swapping the stored rows cancel out, so the picture must not change.
  s.height = -2;
  s.data = top;
  s.data.insert(s.data.end(), bottom.begin(), bottom.end());
  const Decoded b = DecodeBytes(dir, Make(s));
  ASSERT_TRUE(a.image && b.image) << a.error << " " << b.error;
  EXPECT_EQ(a.height, 2);
  EXPECT_EQ(b.height, 2);
  EXPECT_EQ(a.rgb, b.rgb);
  // The top row begins with the bytes 7, 8, 9, stored blue first, hence red 9. Likewise the last
  // pixel of the bottom row, 4, 5, 6, becomes {6, 5, 4}.
  EXPECT_EQ(Pixel(a, 0, 0), (Rgb{9, 8, 7}));
  EXPECT_EQ(Pixel(a, 1, 1), (Rgb{6, 5, 4}));
}

TEST(ReadBMP, PixelsOfEachDepth) {
  testpaths::ScratchDir dir;
  struct Case {
    const char* what;
    int bits;
    std::uint32_t coloursUsed;
    int tableEntries;
    // One row of three pixels, padded to 4 bytes. 0x40 is the bits 0, 1, 0; 0x3C 0x50 the nibbles
    // 3, 12, 5; 0x6C the pairs 1, 2, 3. At 16 bits 0x1F 0x7C is the word 0x7C1F: red and blue 31,
    // green 0, so {255, 7, 255}.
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
      {"2 bits, first pixel in the top two bits",
       2,
       0,
       4,
       {0x6C, 0, 0, 0},
       {Colour(1), Colour(2), Colour(3)}},
      {"32 bits whose fourth bytes are all 0 are opaque",
       32,
       0,
       0,
       {10, 20, 30, 0, 1, 2, 3, 0, 0, 0, 0, 0},
       {{30, 20, 10}, {3, 2, 1}, {0, 0, 0}}},
  };
  for (const auto& c : cases) {
    BmpSpec s;
    s.width = 3;
    s.bits = c.bits;
    s.coloursUsed = c.coloursUsed;
    // Zero entries for the direct colour depths, and for the 300-colour case, whose indices must
    // then all come out black.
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
  // The tables start at 26, 54, 78, 122 and 138. The 12-byte header has no field for the count of
  // 4, so there an image is expected although only 4 of the 256 possible entries lie before the
  // pixels.
  for (std::uint32_t infoSize : {12u, 40u, 64u, 108u, 124u}) {
    BmpSpec s;
    s.infoSize = infoSize;
    s.width = 2;
    s.bits = 8;
    s.coloursUsed = 4;
    s.table = Table(4);
    s.data = {3, 1, 0, 0};
    const Decoded d = DecodeBytes(dir, Make(s));
    ASSERT_TRUE(d.image) << infoSize << ": error " << d.error;
    EXPECT_EQ(Pixel(d, 0, 0), Colour(3)) << infoSize;
    EXPECT_EQ(Pixel(d, 1, 0), Colour(1)) << infoSize;
  }
}

// The OS/2 2.x headers of 16 to 64 bytes start with the fields of the 40-byte
// header; the short one has no colour count, so the table holds 2^bits entries.
TEST(ReadBMP, OS2HeadersOfEveryLength) {
  testpaths::ScratchDir dir;
  for (std::uint32_t infoSize : {16u, 20u, 64u}) {
    BmpSpec s;
    s.infoSize = infoSize;
    s.width = 2;
    s.height = 2;
    s.bits = 8;
    s.table = Table(16);
    // Fills entries 16 to 255 with a colour of their own, so that index 200 below shows whether
    // the table was read past the first 16.
    s.table.resize(256, RGBQUAD{9, 9, 9, 0});
    s.data = {3, 1, 0, 0, 15, 200, 0, 0};
    const Decoded d = DecodeBytes(dir, Make(s));
    ASSERT_TRUE(d.image) << infoSize << ": error " << d.error;
    EXPECT_EQ(Pixel(d, 0, 1), Colour(3)) << infoSize;
    EXPECT_EQ(Pixel(d, 1, 1), Colour(1)) << infoSize;
    EXPECT_EQ(Pixel(d, 0, 0), Colour(15)) << infoSize;
    EXPECT_EQ(Pixel(d, 1, 0), (Rgb{9, 9, 9})) << infoSize;
  }
  // The 64-byte header has room for the compression and the colour count, so runs work there too:
  // four pixels of colour 2 at the bottom, four of 3 in the middle, two of 5 at the top, then the
  // end of the bitmap.
  BmpSpec runs = RunLength(8, {4, 2, 0, 0, 4, 3, 0, 0, 2, 5, 0, 1});
  runs.infoSize = 64;
  const Decoded d = DecodeBytes(dir, Make(runs));
  ASSERT_TRUE(d.image) << d.error;
  EXPECT_EQ(Pixel(d, 3, 2), Colour(2));
  EXPECT_EQ(Pixel(d, 1, 0), Colour(5));
}

// Bit-field channels widen as v x 255 / max, rounded, whatever their width;
// the masks follow a 40-byte header or sit inside the longer ones.
TEST(ReadBMP, BitFieldPixels) {
  testpaths::ScratchDir dir;
  struct Case {
    const char* what;
    std::uint32_t infoSize;
    std::uint32_t compression;
    int bits;
    std::vector<std::uint32_t> masks;
    std::vector<std::uint32_t> pixels;
    // Worked values: a 5-bit red of 16 is 16 x 255 / 31 = 131.6, so 132; a 6-bit green of 1 is 4;
    // a 10-bit red of 512 is 127.6, so 128. Alpha scales the widened channel: 8 of 15 is 136 of
    // 255, so full red becomes 136, and 1 of 3 leaves 85.
    std::vector<Rgb> expected;  // composited onto black
  } const cases[] = {
      {"5-6-5 after a 40-byte header",
       40,
       3,
       16,
       {0xF800, 0x07E0, 0x001F},
       {0xFFFF, 0xF800, 0x07E0, 0x8000, 0x0020},
       {{255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {132, 0, 0}, {0, 4, 0}}},
      {"5-5-5 masks widen like any other mask, not as (c << 3) | 7",
       40,
       3,
       16,
       {0x7C00, 0x03E0, 0x001F},
       {0x0001, 0x7FFF, 0x0000},
       {{0, 0, 8}, {255, 255, 255}, {0, 0, 0}}},
      {"4-4-4-4 in a 56-byte header, alpha composited",
       56,
       3,
       16,
       {0x0F00, 0x00F0, 0x000F, 0xF000},
       {0xF00F, 0x8F00, 0x0FFF},
       {{0, 0, 255}, {136, 0, 0}, {0, 0, 0}}},
      {"1-5-5-5 in a 124-byte header: the top bit is all or nothing",
       124,
       3,
       16,
       {0x7C00, 0x03E0, 0x001F, 0x8000},
       {0xFC00, 0x7C00},
       {{255, 0, 0}, {0, 0, 0}}},
      {"10-10-10-2 in a 108-byte header",
       108,
       3,
       32,
       {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},
       {0xC0000000u | (512u << 20) | (1023u << 10) | 1u, 0x40000000u | (1023u << 20)},
       {{128, 255, 0}, {85, 0, 0}}},
      {"X8-8-8-8 in a 56-byte header ignores the unused byte",
       56,
       3,
       32,
       {0x00FF0000, 0x0000FF00, 0x000000FF, 0},
       {0x631E140A},
       {{30, 20, 10}}},
      {"masks in the high bits in a 52-byte header",
       52,
       3,
       32,
       {0xFF000000, 0x00FF0000, 0x0000FF00},
       {0x0A141E00},
       {{10, 20, 30}}},
      {"alpha bit fields after a 40-byte header",
       40,
       6,
       32,
       {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
       {0xFF0A141E, 0x80FF0000},
       {{10, 20, 30}, {128, 0, 0}}},
  };
  for (const auto& c : cases) {
    BmpSpec s;
    s.infoSize = c.infoSize;
    s.compression = c.compression;
    s.bits = c.bits;
    s.masks = c.masks;
    s.width = static_cast<int>(c.pixels.size());
    for (std::uint32_t p : c.pixels) {
      // Low byte first, as BMP stores its words: 0xF800 goes in as 0x00, 0xF8.
      for (int i = 0; i < c.bits / 8; ++i)
        s.data.push_back(static_cast<std::uint8_t>(p >> (8 * i)));
    }
    // Rounds the row up to a multiple of 4 bytes: five 16-bit pixels take 10 bytes and are stored
    // in 12.
    s.data.resize((s.data.size() + 3) / 4 * 4, 0);
    const Decoded d = DecodeBytes(dir, Make(s));
    ASSERT_TRUE(d.image) << c.what << ": error " << d.error;
    for (int x = 0; x < s.width; ++x)
      EXPECT_EQ(Pixel(d, x, 0), c.expected[x]) << c.what << " x " << x;
  }
}

// A 32-bit file without masks carries alpha in its fourth bytes once any of
// them is set; the rows before the first such pixel are wholly transparent.
TEST(ReadBMP, ThirtyTwoBitAlphaIsCompositedOntoTheReadBackground) {
  testpaths::ScratchDir dir;
  // Red 10, green 20, blue 300. The blue is past what 8 bits hold, and the expected background has
  // it limited to 255.
  ThreadState().pngBackground = PngColour16{0, 10, 20, 300, 0};
  BmpSpec s;
  s.width = 3;
  s.height = 2;
  s.bits = 32;
  // Bottom row first: all alpha 0; then the top row with alphas 255, 0, 128.
  s.data = {1,   2,   3,   0,   4,   5,   6,   0, 7, 8, 9,   0,
            100, 100, 100, 255, 100, 100, 100, 0, 0, 0, 255, 128};
  const Decoded d = DecodeBytes(dir, Make(s));
  // Put back before the first ASSERT, which leaves the test on failure and would otherwise hand
  // this background on to later tests in the thread.
  ThreadState().pngBackground = PngColour16{};
  ASSERT_TRUE(d.image) << d.error;
  const Rgb background{10, 20, 255};
  EXPECT_EQ(Pixel(d, 0, 0), (Rgb{100, 100, 100}));
  EXPECT_EQ(Pixel(d, 1, 0), background);
  // Alpha 128 of 255 over the background: red (255 x 128 + 10 x 127) / 255 = 133, green 20 x 127 /
  // 255 = 10, blue 127.
  EXPECT_EQ(Pixel(d, 2, 0), (Rgb{133, 10, 127}));
  for (int x = 0; x < 3; ++x) EXPECT_EQ(Pixel(d, x, 1), background) << x;
}

TEST(ReadBMP, FilesItRefuses) {
  testpaths::ScratchDir dir;
  struct Case {
    const char* what;
    BmpSpec spec;
    // The cuts fall inside the part they name: 20 within a core header ending at 26, 60 within a
    // table running from 54 to 70. The 58 of the cut row is the file's full length; two rows would
    // need 62.
    std::size_t cutTo;  // 0: whole file
    ImageError code;
  };
  // Starts from a sound 24-bit image of one pixel, its row padded to 4 bytes, so that the change
  // made by a case is the reason for the refusal.
  auto with = [](auto change) {
    BmpSpec s;
    s.data = {0, 0, 0, 0};
    change(s);
    return s;
  };
  const Case cases[] = {
      {"info header of 14 bytes", with([](BmpSpec& s) { s.infoSize = 14; }), 0, kErrInvalidBmp},
      {"core header cut short", with([](BmpSpec& s) { s.infoSize = 12; }), 20, kErrReadFile},
      {"width 0", with([](BmpSpec& s) { s.width = 0; }), 0, kErrInvalidBmp},
      {"negative width", with([](BmpSpec& s) { s.width = -3; }), 0, kErrInvalidBmp},
      {"height 0", with([](BmpSpec& s) { s.height = 0; }), 0, kErrInvalidBmp},
      {"bit fields at 24 bits", with([](BmpSpec& s) {
         s.compression = 3, s.masks = {0xFF0000, 0xFF00, 0xFF};
       }),
       0, kErrInvalidBmp},
      {"bit fields with a mask of split bits", with([](BmpSpec& s) {
         // 0xF0F000 has a gap between its set bits, so it doesn't describe one contiguous channel.
         s.bits = 32, s.compression = 3, s.masks = {0xF0F000, 0xFF00, 0xFF};
       }),
       0, kErrInvalidBmp},
      {"16-bit bit fields with a mask past 16 bits", with([](BmpSpec& s) {
         // 0x1F0000 covers bits 16 to 20, which a 16-bit pixel doesn't have.
         s.bits = 16, s.compression = 3, s.masks = {0x1F0000, 0x3E0, 0x1F};
       }),
       0, kErrInvalidBmp},
      {"bit fields without colour masks", with([](BmpSpec& s) {
         s.bits = 16, s.compression = 3, s.masks = {0, 0, 0};
       }),
       0, kErrInvalidBmp},
      {"bit-field masks cut short", with([](BmpSpec& s) { s.bits = 16, s.compression = 3; }), 0,
       kErrReadFile},
      {"Huffman compression in an OS/2 header",
       with([](BmpSpec& s) { s.infoSize = 64, s.bits = 1, s.compression = 3; }), 0, kErrInvalidBmp},
      {"run-length 8 at 4 bits", with([](BmpSpec& s) { s.compression = 1, s.bits = 4; }), 0,
       kErrInvalidBmp},
      {"3-bit pixels", with([](BmpSpec& s) { s.bits = 3; }), 0, kErrInvalidBmp},
      {"file header cut short", BmpSpec{}, 10, kErrReadFile},
      {"info header cut short", BmpSpec{}, 40, kErrReadFile},
      {"colour table cut short", with([](BmpSpec& s) { s.bits = 8, s.table = Table(4); }), 60,
       kErrReadFile},
      {"row cut short", with([](BmpSpec& s) { s.height = 2; }), 58, kErrReadFile},
  };
  for (const auto& c : cases) {
    Bytes file = Make(c.spec);
    if (c.cutTo != 0) file.resize(c.cutTo);
    // Counted anew for each case, just before the decode, so that a leak is pinned on the file
    // that caused it.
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

TEST(ReadBMP, RunLengthEscapesAndRuns) {
  testpaths::ScratchDir dir;
  const Rgb k{0, 0, 0};  // never reached
  struct Case {
    const char* what;
    int bits;
    // Pairs of bytes: a count and a value make a run. After a 0 byte, 0 ends the line, 1 ends the
    // bitmap, 2 is a delta with its steps right and up, and 3 or more counts literal pixels,
    // padded to an even number of bytes. So 0, 3, 4, 5, 6, 0 is three literals and a filler, and
    // 0, 2, 2, 1 moves two right and one up.
    Bytes data;
    // In picture order, the reverse of the data, which starts with the bottom row.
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
  // Five nibbles take three bytes, an odd number, so a filler 0 follows 0x50. A reader that didn't
  // skip it would take it and the next 0 for an end of line and never see the end code 0, 1.
  BmpSpec s = RunLength(4, {0, 5, 0x12, 0x34, 0x50, 0, 0, 1});
  s.width = 5;
  s.height = 1;
  const Decoded d = DecodeBytes(dir, Make(s));
  ASSERT_TRUE(d.image) << d.error;
  for (int x = 0; x < 5; ++x) EXPECT_EQ(Pixel(d, x, 0), Colour(x + 1)) << x;
}

// Common encoders let the last run of a row reach into the row's padding;
// what lies past the end of the row is dropped, and decoding goes on.
TEST(ReadBMP, RunsPastTheEndOfARowAreClippedThere) {
  testpaths::ScratchDir dir;
  const Rgb k{0, 0, 0};
  struct Case {
    const char* what;
    int bits;
    // Dropped pixels still use up their bytes. In the second case 4 and 5 land in columns 2 and 3
    // and 6 is dropped, yet its byte and the filler must be passed over for the following 0, 0 to
    // be read as the end of the line.
    Bytes data;
    std::vector<Rgb> middle, bottom;
  } const cases[] = {
      {"a run of 5 in a row of 4, then more runs on the same row",
       8,
       {5, 1, 2, 2, 0, 0, 1, 3, 0, 1},
       {Colour(3), k, k, k},
       {Colour(1), Colour(1), Colour(1), Colour(1)}},
      {"an absolute run past the end of the row",
       8,
       {2, 1, 0, 3, 4, 5, 6, 0, 0, 0, 1, 7, 0, 1},
       {Colour(7), k, k, k},
       {Colour(1), Colour(1), Colour(4), Colour(5)}},
      {"a 4-bit absolute run of 5 pixels from column 1",
       4,
       {1, 0x90, 0, 5, 0x12, 0x34, 0x50, 0, 0, 1},
       {k, k, k, k},
       {Colour(9), Colour(1), Colour(2), Colour(3)}},
  };
  for (const auto& c : cases) {
    const Decoded d = DecodeBytes(dir, Make(RunLength(c.bits, c.data)));
    ASSERT_TRUE(d.image) << c.what << ": error " << d.error;
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(Pixel(d, x, 1), c.middle[x]) << c.what << " middle " << x;
      EXPECT_EQ(Pixel(d, x, 2), c.bottom[x]) << c.what << " bottom " << x;
    }
  }
}

TEST(ReadBMP, RunLengthDataThatLeavesTheImage) {
  testpaths::ScratchDir dir;
  struct Case {
    const char* what;
    // Three line ends move past the top of a 3-row image, which is harmless until the run 1, 1
    // tries to draw there. A delta of 9 in a row of 4 is an error, unlike a run that is too long,
    // which is clipped.
    Bytes data;
    ImageError code;
  } const cases[] = {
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
  // Run-length data has to be stored bottom row first, so a negative height is refused.
  topFirst.height = -3;
  EXPECT_EQ(DecodeBytes(dir, Make(topFirst)).error, kErrInvalidBmp);
}

TEST(ReadBMP, RunLengthFileDeclaringMoreThan256ColoursReadsTheFirst256) {
  testpaths::ScratchDir dir;
  BmpSpec s = RunLength(8, {});
  // Taken at its word, this count would mean a table of 400000 bytes, far beyond the end of the
  // file; 8-bit indices reach 256 entries at most.
  s.coloursUsed = 100000;
  s.table = Table(16);
  s.table.resize(256, RGBQUAD{1, 2, 3, 0});
  // The pixel data starts where the declared table would have gone on.
  s.data = {4, 200, 0, 0, 4, 15, 0, 0, 4, 0, 0, 1};
  const Decoded d = DecodeBytes(dir, Make(s));
  ASSERT_TRUE(d.image) << d.error;
  // Index 200 is one of the filler entries, stored as blue 1, green 2, red 3.
  EXPECT_EQ(Pixel(d, 0, 2), (Rgb{3, 2, 1}));
  EXPECT_EQ(Pixel(d, 0, 1), Colour(15));
}

TEST(ReadBMP, MissingArgumentsAndFiles) {
  // Values other than 0, so that the check on w shows that a refused call clears it.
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
  // Static, so that the callback below can reach it without a capture; cleared because it would
  // keep its contents if the test ran again in the same process.
  static std::vector<unsigned> seen;
  seen.clear();
  SetImageProgressCallback([](unsigned current, int total) {
    EXPECT_EQ(total, 3);
    seen.push_back(current);
    return 1;
  });
  EXPECT_TRUE(DecodeBytes(dir, Make(s)).image);
  EXPECT_EQ(seen, (std::vector<unsigned>{0, 1, 2}));

  // Returning 0 asks the reader to stop. Row 0 passes and row 1 stops the read, so the image is
  // already partly decoded when it has to be freed.
  SetImageProgressCallback([](unsigned current, int) { return current < 1 ? 1 : 0; });
  const long blocks = platform::LiveBlockCountForTesting();
  for (const BmpSpec& spec : {s, RunLength(8, {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 1})}) {
    const Decoded d = DecodeBytes(dir, Make(spec));
    EXPECT_FALSE(d.image);
    EXPECT_EQ(d.error, kErrCancelled);
  }
  // The callback stays installed between reads, and would cancel those of later tests.
  SetImageProgressCallback(nullptr);
  EXPECT_EQ(platform::LiveBlockCountForTesting(), blocks);
}

}  // namespace
