/*
 * Exercises ReadTGA with corpus files and with tiny TGA images built byte by byte, then checks the
 * pixels or the error code that comes back. For the built images, a Header is edited, Make turns
 * it into the 18 header bytes, Append or insert adds ID field, colour map and pixel data in file
 * order, and DecodeBytes writes the result to a scratch file and decodes it. Pixel then picks
 * single RGB triples out of the decoded buffer. Background colour and progress callback are set
 * outside the reader, so the tests that change them put them back. Failure tests also compare the
 * count of live blocks before and after, so that a block kept on an error path shows up.
 */
#include "imagelib/codecs/tga/tga_reader.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/core/library_call.h"
#include "imagelib/core/library_state.h"
#include "tests/support/codecs_bmp_pcx_tga_corpus.h"
#include "tests/support/test_paths.h"

namespace {

using bptcorpus::Decode;
using bptcorpus::Decoded;
using Bytes = std::vector<std::uint8_t>;
using Rgb = std::vector<std::uint8_t>;

// The defaults describe a decodable 1 x 1 uncompressed 24-bit image that needs just three pixel
// bytes after the header. A test therefore sets only the fields it is about, and changing a
// default here changes the meaning of the tests that rely on it.
struct Header {
  int idLength = 0;
  int mapType = 0;
  // TGA image types used below: 1 colour-mapped, 2 true colour, 3 grey; adding 8 gives the
  // run-length form, so 10 is run-length true colour and 11 run-length grey.
  int type = 2;
  int mapFirst = 0;
  int mapLength = 0;
  int mapBits = 0;
  int width = 1;
  int height = 1;
  int bits = 24;
  // Bit 0x20 means the top row is stored first, 0x10 means rows run right to left, and the low
  // four bits count the attribute (alpha) bits. 0x28 is thus top row first with 8 attribute bits.
  int descriptor = 0;
};

// Bytes 8 to 11, the image origin, stay zero. Values are narrowed without a check, so a field has
// to fit its one or two bytes.
Bytes Make(const Header& h) {
  Bytes b(18, 0);
  b[0] = static_cast<std::uint8_t>(h.idLength);
  b[1] = static_cast<std::uint8_t>(h.mapType);
  b[2] = static_cast<std::uint8_t>(h.type);
  bptcorpus::PutLE16(b, 3, static_cast<unsigned>(h.mapFirst));
  bptcorpus::PutLE16(b, 5, static_cast<unsigned>(h.mapLength));
  b[7] = static_cast<std::uint8_t>(h.mapBits);
  bptcorpus::PutLE16(b, 12, static_cast<unsigned>(h.width));
  bptcorpus::PutLE16(b, 14, static_cast<unsigned>(h.height));
  b[16] = static_cast<std::uint8_t>(h.bits);
  b[17] = static_cast<std::uint8_t>(h.descriptor);
  return b;
}

void Append(Bytes& file, std::initializer_list<int> bytes) {
  for (int b : bytes) file.push_back(static_cast<std::uint8_t>(b));
}

// The same file name is used on each call, so a loop over cases replaces the previous file; a
// caller that needs two results keeps the Decoded values, not the files.
Decoded DecodeBytes(const testpaths::ScratchDir& dir, const Bytes& bytes) {
  const std::string path = dir.file("t.tga");
  bptcorpus::WriteBytes(path, bytes);
  return Decode(ReadTGA, path);
}

// Rows are packed without padding, top row first: with width 3, pixel (2, 1) starts at (1 x 3 + 2)
// x 3 = 15. There is no bounds check, so callers assert that an image came back before asking for
// a pixel.
Rgb Pixel(const Decoded& d, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * d.width + x) * 3;
  return {d.rgb[at], d.rgb[at + 1], d.rgb[at + 2]};
}

TEST(ReadTGA, CorpusFilesMatchTheirReferences) {
  KORRIN_REQUIRE_TESTDATA();
  using bptcorpus::Against;
  static constexpr const char* kWidened =
      "5-bit channels widen as c << 3; the reference widens as c x 255 / 31";
  static constexpr const char* kOrigin =
      "the reference decoder ignores the origin bits of these run-length files";
  // Tolerance 7 is the largest gap between the two ways of widening: the full value 31 gives 31 <<
  // 3 = 248 here and 31 x 255 / 31 = 255 in the reference, and the gap shrinks for smaller values.
  static const bptcorpus::Different kDifferent[] = {
      {.file = "imager-alpha16.tga", .tolerance = 7, .reason = kWidened},
      {.file = "imagers-b5-attrib.tga", .tolerance = 7, .reason = kWidened},
      {.file = "imagers-b5-noattrib.tga", .tolerance = 7, .reason = kWidened},
      {.file = "kde-rgb16.tga", .tolerance = 7, .reason = kWidened},
      {.file = "pillow-p_16.tga", .tolerance = 7, .reason = kWidened},
      {.file = "pillow-rgba16.tga", .tolerance = 7, .reason = kWidened},
      {.file = "tinytga-type10_16bpp_bl.tga", .tolerance = 7, .reason = kWidened},
      {.file = "tinytga-type1_16bpp_bl.tga", .tolerance = 7, .reason = kWidened},
      {.file = "tinytga-type2_16bpp_tl.tga", .tolerance = 7, .reason = kWidened},
      {.file = "tinytga-type9_16bpp_bl.tga", .tolerance = 7, .reason = kWidened},
      {.file = "truevision-ccm8.tga", .tolerance = 7, .reason = kWidened},
      {.file = "truevision-ucm8.tga", .tolerance = 7, .reason = kWidened},
      {.file = "truevision-utc16.tga", .tolerance = 7, .reason = kWidened},
      {.file = "twelvemonkeys-CTC16.tga", .tolerance = 7, .reason = kWidened},
      {.file = "twelvemonkeys-FLAG_B16.tga", .tolerance = 7, .reason = kWidened},
      {.file = "twelvemonkeys-FLAG_T16.tga", .tolerance = 7, .reason = kWidened},
      {.file = "twelvemonkeys-XING_B16.tga", .tolerance = 7, .reason = kWidened},
      {.file = "imagers-b5-cmap.tga",
       .against = Against::Upstream,
       .tolerance = 7,
       .reason = "the reference decoder misreads 15-bit colour maps"},
      {.file = "imagers-b5-unused-cmap.tga",
       .against = Against::Upstream,
       .tolerance = 7,
       .reason = "the reference decoder applies the map of a true-colour file"},
      {.file = "imagers-bottom_left.tga", .against = Against::Upstream, .reason = kOrigin},
      {.file = "imagers-top_left.tga", .against = Against::Upstream, .reason = kOrigin},
      {.file = "imagers-bottom_right.tga", .against = Against::Upstream, .reason = kOrigin},
      {.file = "imagers-top_right.tga", .against = Against::Upstream, .reason = kOrigin},
  };
  bptcorpus::CheckCorpusFolder(testpaths::TestData() / "tga", ReadTGA, {}, kDifferent);
}

// Files of the wider layouts written by other encoders read as the
// pictures they were made from.
TEST(ReadTGA, LayoutsWrittenByOtherEncoders) {
  bptcorpus::CheckLayoutFixtures(ReadTGA, ".tga", {});
}

TEST(ReadTGA, MalformedCorpusFilesGiveAnErrorOrAnImage) {
  KORRIN_REQUIRE_TESTDATA();
  bptcorpus::CheckBadFiles(ReadTGA, ".tga");
  const auto bad = testpaths::TestData() / "bad";
  struct Case {
    const char* file;
    ImageError code;
  } const cases[] = {
      {"tinytga-error_color_map.tga", kErrInvalidTga},           // 65535 map entries
      {"tinytga-error_no_image_data.tga", kErrReadFile},         // no pixels at all
      {"tinytga-error_truncated_image_data.tga", kErrReadFile},  // ends in the pixels
      {"pillow-cross_scan_line_truncated.tga", kErrReadFile},    // ends in a packet
      {"imagers-orientation-zero-width.tga", kErrInvalidTga},    // image type 0
      {"imagers-slice-copy-length.tga", kErrReadFile},           // no map, no pixels
  };
  // These files are also pinned to an exact code: a header that cannot be accepted gives
  // kErrInvalidTga, while data that ends too early gives kErrReadFile.
  for (const auto& c : cases) {
    const Decoded d = Decode(ReadTGA, (bad / c.file).string());
    EXPECT_FALSE(d.image) << c.file;
    EXPECT_EQ(d.error, c.code) << c.file;
  }
}

TEST(ReadTGA, BottomFirstAndTopFirstRowsGiveTheSameImage) {
  testpaths::ScratchDir dir;
  Header h;
  h.width = 2;
  h.height = 2;
  auto bottomUp = Make(h);
  Append(bottomUp, {1, 2, 3, 4, 5, 6, /* top: */ 7, 8, 9, 10, 11, 12});
  // Only the origin bit changes; the same two rows are then appended in the opposite order, so
  // both files describe one picture.
  h.descriptor = 0x20;
  auto topDown = Make(h);
  Append(topDown, {7, 8, 9, 10, 11, 12, /* bottom: */ 1, 2, 3, 4, 5, 6});
  const Decoded a = DecodeBytes(dir, bottomUp);
  const Decoded b = DecodeBytes(dir, topDown);
  ASSERT_TRUE(a.image && b.image);
  EXPECT_EQ(a.rgb, b.rgb);
  // Comparing the two results alone would also pass if both came out upside down, so two corners
  // are checked against known values.
  EXPECT_EQ(Pixel(a, 0, 0), (Rgb{9, 8, 7}));  // stored blue, green, red
  EXPECT_EQ(Pixel(a, 1, 1), (Rgb{6, 5, 4}));
}

TEST(ReadTGA, PixelValuesOfEachSize) {
  testpaths::ScratchDir dir;
  // Two-byte pixels are little-endian with five bits per channel, red highest. FF 7F is 0x7FFF, so
  // each channel is 31 and widens to 248; 1F 7C is 0x7C1F, so red and blue are 31 and green is 0.
  struct Case {
    const char* what;
    int type;
    int bits;
    Bytes stored;
    Rgb expected;
  } const cases[] = {
      {"15/16 bits: white without the low bits", 2, 16, {0xFF, 0x7F}, {248, 248, 248}},
      {"16 bits: the top bit is ignored", 2, 16, {0x00, 0x80}, {0, 0, 0}},
      {"16 bits: 5-5-5 order", 2, 15, {0x1F, 0x7C}, {248, 0, 248}},
      {"32 bits: the fourth byte is dropped", 2, 32, {10, 20, 30, 255}, {30, 20, 10}},
      {"8-bit true colour is grey", 2, 8, {77}, {77, 77, 77}},
      {"8-bit grey", 3, 8, {200}, {200, 200, 200}},
      {"16-bit grey holds grey and alpha bytes", 3, 16, {90, 128}, {90, 90, 90}},
  };
  for (const auto& c : cases) {
    Header h;
    h.type = c.type;
    h.bits = c.bits;
    auto file = Make(h);
    file.insert(file.end(), c.stored.begin(), c.stored.end());
    const Decoded d = DecodeBytes(dir, file);
    ASSERT_TRUE(d.image) << c.what << ": error " << d.error;
    EXPECT_EQ(Pixel(d, 0, 0), c.expected) << c.what;
  }
}

// Descriptor bit 4: the pixels of each row are stored right to left.
TEST(ReadTGA, RowsStoredRightToLeftComeOutTheRightWayRound) {
  testpaths::ScratchDir dir;
  // The same layout is tried uncompressed and run-length coded, because mirroring has to hold when
  // a packet crosses from one row into the next.
  for (int type : {2, 10}) {
    Header h;
    h.type = type;
    h.width = 3;
    h.height = 2;
    h.descriptor = 0x30;  // top row first, right to left
    auto file = Make(h);
    if (type == 2) {
      // Each pixel is blue, green, red with only blue set, so the number serves as a label. The
      // stored order 3 2 1 / 6 5 4 must come out as 1 2 3 / 4 5 6.
      Append(file, {3, 0, 0, 2, 0, 0, 1, 0, 0, 6, 0, 0, 5, 0, 0, 4, 0, 0});
    } else {
      // One raw packet of 4 pixels across the rows, then a run of 2.
      Append(file, {0x03, 3, 0, 0, 2, 0, 0, 1, 0, 0, 6, 0, 0, 0x81, 5, 0, 0});
    }
    const Decoded d = DecodeBytes(dir, file);
    ASSERT_TRUE(d.image) << type << ": error " << d.error;
    const std::vector<Rgb> top{{0, 0, 1}, {0, 0, 2}, {0, 0, 3}};
    // In the run-length file the raw packet ends with 6, the first stored pixel of the second row,
    // and the run supplies 5 twice. Mirrored, that row reads 5 5 6 instead of 4 5 6.
    const std::vector<Rgb> bottom = type == 2 ? std::vector<Rgb>{{0, 0, 4}, {0, 0, 5}, {0, 0, 6}}
                                              : std::vector<Rgb>{{0, 0, 5}, {0, 0, 5}, {0, 0, 6}};
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(Pixel(d, x, 0), top[x]) << type << " top " << x;
      EXPECT_EQ(Pixel(d, x, 1), bottom[x]) << type << " bottom " << x;
    }
  }
}

// A TGA 2.0 footer pointing at an extension area whose attributes type is
// `attributesType`.
void AppendExtension(Bytes& file, int attributesType) {
  // The current size becomes the extension's offset in the footer, so this has to be called after
  // the pixels are in place and nothing may be added afterwards: the footer is found at the end of
  // the file.
  const auto at = static_cast<std::uint32_t>(file.size());
  Bytes extension(495, 0);
  bptcorpus::PutLE16(extension, 0, 495);
  extension[494] = static_cast<std::uint8_t>(attributesType);
  file.insert(file.end(), extension.begin(), extension.end());
  Bytes footer(26, 0);
  bptcorpus::PutLE32(footer, 0, at);
  const char signature[] = "TRUEVISION-XFILE.";
  // sizeof counts the terminating zero, which belongs to the signature: 8 + 18 bytes fill the
  // 26-byte footer exactly.
  std::copy(signature, signature + sizeof signature, footer.begin() + 8);
  file.insert(file.end(), footer.begin(), footer.end());
}

// Alpha of 32-bit colours and 16-bit grey is composited onto the read
// background when the descriptor gives attribute bits and no extension area
// says they are not alpha; without an extension area, alpha that is 0
// everywhere is an opaque picture's unset byte.
TEST(ReadTGA, AlphaIsCompositedOntoTheReadBackground) {
  testpaths::ScratchDir dir;
  // A different value per channel makes a swap of channels visible. With alpha 128 over this
  // background, stored blue 200, green 100, red 0 gives red 10 x 127 / 255 = 4.98, rounded to 5,
  // green 15340 / 255 = 60 and blue 29410 / 255 = 115.
  ThreadState().pngBackground = PngColour16{0, 10, 20, 30, 0};
  const Rgb bg{10, 20, 30};
  struct Case {
    const char* what;
    int type;
    int bits;
    int descriptor;
    int attributesType;  // -1: no extension area
    Bytes pixels;        // two pixels, top row first
    std::vector<Rgb> expected;
  } const cases[] = {
      {"32 bits with 8 attribute bits",
       2,
       32,
       0x28,
       -1,
       {200, 100, 0, 255, 200, 100, 0, 128},
       {{0, 100, 200}, {5, 60, 115}}},
      {"run-length 32 bits", 10, 32, 0x28, -1, {0x81, 200, 100, 0, 64}, {{7, 40, 73}, {7, 40, 73}}},
      {"16-bit grey and alpha", 3, 16, 0x28, -1, {90, 255, 90, 0}, {{90, 90, 90}, bg}},
      {"no attribute bits: the fourth byte is not alpha",
       2,
       32,
       0x20,
       -1,
       {200, 100, 0, 0, 200, 100, 0, 7},
       {{0, 100, 200}, {0, 100, 200}}},
      {"alpha 0 everywhere and no extension area",
       2,
       32,
       0x28,
       -1,
       {200, 100, 0, 0, 1, 2, 3, 0},
       {{0, 100, 200}, {3, 2, 1}}},
      {"extension area: alpha is useful, even when 0 everywhere",
       2,
       32,
       0x28,
       3,
       {200, 100, 0, 0, 1, 2, 3, 0},
       {bg, bg}},
      {"extension area: attribute bits undefined",
       2,
       32,
       0x28,
       2,
       {200, 100, 0, 0, 1, 2, 3, 9},
       {{0, 100, 200}, {3, 2, 1}}},
      {"extension area: no alpha", 3, 16, 0x28, 0, {90, 0, 91, 7}, {{90, 90, 90}, {91, 91, 91}}},
  };
  for (const auto& c : cases) {
    Header h;
    h.type = c.type;
    h.bits = c.bits;
    h.width = 2;
    h.descriptor = c.descriptor;
    auto file = Make(h);
    file.insert(file.end(), c.pixels.begin(), c.pixels.end());
    if (c.attributesType >= 0) AppendExtension(file, c.attributesType);
    const Decoded d = DecodeBytes(dir, file);
    ASSERT_TRUE(d.image) << c.what << ": error " << d.error;
    for (int x = 0; x < 2; ++x) EXPECT_EQ(Pixel(d, x, 0), c.expected[x]) << c.what << " x " << x;
  }
  // The background is not local to this test, so a default one goes back for later decodes.
  ThreadState().pngBackground = PngColour16{};
}

TEST(ReadTGA, ColourMapsStartAtTheirFirstIndex) {
  testpaths::ScratchDir dir;
  Header h;
  h.mapType = 1;
  h.type = 1;
  h.mapFirst = 16;
  h.mapLength = 2;
  h.mapBits = 24;
  h.width = 3;
  h.bits = 8;
  h.idLength = 3;
  auto file = Make(h);
  // Three ID bytes lie between header and map. If they were not skipped, they would be taken for
  // slot 16 and the colours below would be wrong.
  Append(file, {'a', 'b', 'c'});
  Append(file, {1, 2, 3, 4, 5, 6});  // slots 16 and 17, blue first
  Append(file, {16, 17, 0});
  const Decoded d = DecodeBytes(dir, file);
  ASSERT_TRUE(d.image) << d.error;
  EXPECT_EQ(Pixel(d, 0, 0), (Rgb{3, 2, 1}));
  EXPECT_EQ(Pixel(d, 1, 0), (Rgb{6, 5, 4}));
  EXPECT_EQ(Pixel(d, 2, 0), (Rgb{0, 0, 0})) << "a slot the map does not fill is black";
}

TEST(ReadTGA, MapsOfTrueColourFilesAreReadPastAndIgnored) {
  testpaths::ScratchDir dir;
  Header h;
  h.mapType = 1;
  h.mapFirst = 250;
  h.mapLength = 300;  // would not fit the map, but it is not used
  h.mapBits = 16;
  auto file = Make(h);
  // 300 entries of 16 bits take 600 bytes. The filler differs from the pixel bytes, so a wrong
  // skip length shows in the decoded colour.
  file.insert(file.end(), 600, 0xEE);
  Append(file, {1, 2, 3});
  const Decoded d = DecodeBytes(dir, file);
  ASSERT_TRUE(d.image) << d.error;
  EXPECT_EQ(Pixel(d, 0, 0), (Rgb{3, 2, 1}));
}

TEST(ReadTGA, RunLengthPacketsRunAcrossRows) {
  testpaths::ScratchDir dir;
  Header h;
  h.type = 11;
  h.bits = 8;
  h.width = 3;
  h.height = 2;
  h.descriptor = 0x20;
  auto file = Make(h);
  // A run of 4 (covers row 0 and the start of row 1), then a raw packet of 2.
  Append(file, {0x83, 9, 0x01, 20, 30});
  const Decoded d = DecodeBytes(dir, file);
  ASSERT_TRUE(d.image) << d.error;
  const Bytes grey{9, 9, 9, 9, 20, 30};
  // The parentheses matter: Rgb(3, v) is three copies of v, whereas braces would make a
  // two-element vector.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Pixel(d, i % 3, i / 3), Rgb(3, grey[i])) << i;
}

TEST(ReadTGA, HeadersItCannotDecode) {
  testpaths::ScratchDir dir;
  struct Case {
    const char* what;
    Header header;
    Bytes rest;
    ImageError code;
  };
  // Starts from the valid default header and applies one edit, so each table entry shows just what
  // makes it undecodable.
  auto with = [](auto change) {
    Header h;
    change(h);
    return h;
  };
  const Case cases[] = {
      {"image type 4", with([](Header& h) { h.type = 4; }), {0, 0, 0}, kErrInvalidTga},
      {"depth above 32", with([](Header& h) { h.bits = 33; }), {0, 0, 0, 0, 0}, kErrInvalidTga},
      {"depth below 8", with([](Header& h) { h.bits = 4; }), {0}, kErrInvalidTga},
      {"depth 12 passes the first check only",
       with([](Header& h) { h.bits = 12; }),
       {0, 0},
       kErrInvalidTga},
      {"width 0", with([](Header& h) { h.width = 0; }), {}, kErrInvalidTga},
      {"height 0", with([](Header& h) { h.height = 0; }), {}, kErrInvalidTga},
      {"map beyond 256 slots", with([](Header& h) {
         // 200 + 57 = 257 is one slot past the limit. The map and the one pixel are present in
         // full, so the range is the only cause of failure.
         h.type = 1, h.mapType = 1, h.mapFirst = 200, h.mapLength = 57, h.mapBits = 24, h.bits = 8;
       }),
       Bytes(57 * 3 + 1), kErrInvalidTga},
      {"map entries of 12 bits", with([](Header& h) {
         h.type = 1, h.mapType = 1, h.mapLength = 2, h.mapBits = 12, h.bits = 8;
       }),
       Bytes(5), kErrInvalidTga},
      {"16-bit index of 256",
       with([](Header& h) {
         // The map holds one slot, byte 7; the pixel 00 01 is little-endian 256, one past the last
         // possible slot.
         h.type = 1, h.mapType = 1, h.mapLength = 1, h.mapBits = 8, h.bits = 16;
       }),
       {7, 0x00, 0x01},
       kErrInvalidTga},
      {"ID field cut short", with([](Header& h) { h.idLength = 10; }), {1, 2}, kErrReadFile},
      {"colour map cut short", with([](Header& h) {
         // Four 24-bit entries need 12 bytes and 5 follow, so the data ends inside the map.
         h.type = 1, h.mapType = 1, h.mapLength = 4, h.mapBits = 24, h.bits = 8;
       }),
       Bytes(5), kErrReadFile},
      {"pixels cut short", with([](Header& h) { h.width = 4; }), Bytes(11), kErrReadFile},
      {"header cut short", Header{}, {}, kErrReadFile},
  };
  for (const auto& c : cases) {
    Bytes file = Make(c.header);
    // A Header cannot express a short header, so this case is picked by its label; renaming the
    // label in the table without this line would leave a full 18-byte header.
    if (std::string(c.what) == "header cut short") file.resize(17);
    file.insert(file.end(), c.rest.begin(), c.rest.end());
    // Taken before the decode, so a block left behind by a failing case shows up as a higher
    // count.
    const long blocks = platform::LiveBlockCountForTesting();
    const Decoded d = DecodeBytes(dir, file);
    EXPECT_FALSE(d.image) << c.what;
    EXPECT_EQ(d.error, c.code) << c.what;
    EXPECT_EQ(d.width, 0) << c.what;
    EXPECT_EQ(platform::LiveBlockCountForTesting(), blocks) << c.what;
  }
}

TEST(ReadTGA, MissingArgumentsAndFiles) {
  // Nonzero starting values let the check for 0 prove that ReadTGA writes the width even when the
  // path is null.
  int w = 5, h = 5;
  EXPECT_EQ(ReadTGA(nullptr, &w, &h), nullptr);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(ReadTGA("/nonexistent/a.tga", &w, &h), nullptr);
  EXPECT_EQ(GetLastImageError(), kErrOpenFile);
}

TEST(ReadTGA, StopFromTheCallbackFreesTheImage) {
  testpaths::ScratchDir dir;
  Header h;
  h.height = 3;
  auto file = Make(h);
  // Three rows of one 3-byte pixel: the file is complete, so the failure can come only from the
  // callback.
  file.insert(file.end(), 9, 1);
  // Returning 0 asks the reader to stop. It does so only when the reported total equals the height
  // of 3; with another total the decode would finish and the checks below would fail.
  SetImageProgressCallback([](unsigned, int total) { return total == 3 ? 0 : 1; });
  const long blocks = platform::LiveBlockCountForTesting();
  const Decoded d = DecodeBytes(dir, file);
  // Removed before the checks, so that no later decode is stopped by it.
  SetImageProgressCallback(nullptr);
  EXPECT_FALSE(d.image);
  EXPECT_EQ(d.error, kErrCancelled);
  EXPECT_EQ(platform::LiveBlockCountForTesting(), blocks);
}

}  // namespace
