// ReadGIF on crafted files: the file structure and its errors, transparency,
// first frames, interlacing, the LZW decoding rules, damaged data, progress.
#include "imagelib/codecs/gif/gif_reader.h"

#include <algorithm>

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/codecs/gif/lzw_decoder.h"
#include "imagelib/core/library_state.h"
#include "platform/memory_block.h"
#include "tests/codecs_gif/gif_read_helper.h"
#include "tests/codecs_gif/gif_test_builder.h"

namespace {

using giftest::CodeStream;
using giftest::GifBuilder;
using giftest::IndexColour;
using giftest::IndexColourTable;
using giftest::ReadGifBytes;
using giftest::Rgb;

// The colour expected where the reader stored nothing. IndexColour gives blue 128 for every index,
// so no stored pixel can be mistaken for it; index 0, for instance, is (0, 255, 128).
constexpr Rgb kBlack{0, 0, 0};

// Repeatable noise: the same seed gives the same indices on every run, so a failure can be
// reproduced. `colours` must be from 1 to 256, because it is the divisor and the result has to fit
// a byte.
std::vector<std::uint8_t> RandomIndices(std::size_t count, int colours, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> v(count);
  for (auto& i : v) i = static_cast<std::uint8_t>(rng() % static_cast<unsigned>(colours));
  return v;
}

// A plain single-image file of the given indices.
GifBuilder PlainFile(int width, int height, const std::vector<std::uint8_t>& indices,
                     const char* version = "87a") {
  // With a minimum code size of 8, LiteralStream puts a clear before every 254 literals, so the
  // codes stay 9 bits wide. Tests built on this file exercise the structure and the row handling
  // rather than the growth of the LZW table.
  GifBuilder b;
  b.Header(version, width, height, IndexColourTable(256))
      .ImageDescriptor(width, height, false)
      .ImageData(giftest::LiteralStream(indices, 8))
      .Trailer();
  return b;
}

// A failed ASSERT leaves this helper but not the test that called it, so a caller goes on with its
// next statement.
void ExpectPixelsAre(const giftest::ReadResult& r, const std::vector<std::uint8_t>& indices) {
  // The size must be settled first, because At indexes `rgb` without a bounds check.
  ASSERT_EQ(r.rgb.size(), indices.size() * 3);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const Rgb want = IndexColour(indices[i]);
    ASSERT_EQ(r.At(static_cast<int>(i % r.width), static_cast<int>(i / r.width)), want)
        << "pixel " << i;
  }
}

// A null or an empty name is a parameter error, whereas a proper name that leads to no file is an
// open error.
TEST(GifReaderFile, MissingNameAndMissingFile) {
  int w = 0, h = 0;
  EXPECT_EQ(ReadGIF(nullptr, &w, &h, nullptr), nullptr);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  EXPECT_EQ(ReadGIF("", &w, &h, nullptr), nullptr);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  EXPECT_EQ(ReadGIF("/nonexistent/folder/a.gif", &w, &h, nullptr), nullptr);
  EXPECT_EQ(GetLastImageError(), kErrOpenFile);
}

TEST(GifReaderFile, StructureErrorsGiveTheirCodesAndNoImage) {
  const auto table = IndexColourTable(4);
  const std::vector<std::uint8_t> pixels = {0, 1, 2, 3};
  GifBuilder good;
  good.Header("89a", 2, 2, table)
      .ImageDescriptor(2, 2, false)
      .ImageData(giftest::LiteralStream(pixels, 2))
      .Trailer();
  // Offset of the image descriptor: 6 bytes of signature and version, 7 of screen descriptor and 4
  // table entries of 3 bytes make 25. From there the width lies at +5, the height at +7 and the
  // minimum code size at +10, which the cases below rely on. Changing the table size moves them
  // all.
  const std::size_t afterTable = 6 + 7 + 12;

  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    ImageError error;
  };
  // Overwrites bytes in a copy of the good file without changing its length, so `at` plus the
  // number of new bytes must stay inside the file. For example, replace(30, {0, 0}) makes the
  // image width zero.
  auto replace = [&](std::size_t at, std::initializer_list<std::uint8_t> with) {
    auto bytes = good.bytes();
    std::size_t i = at;
    for (std::uint8_t b : with) bytes[i++] = b;
    return bytes;
  };
  // Bad or cut headers, colour tables and sizes give kErrInvalidGif, while a file that runs out
  // where a block, a descriptor or the code size should come gives kErrReadFile. The last case has
  // no global table, so its cut keeps 13 header bytes, 10 descriptor bytes and 5 of the 12 local
  // table bytes.
  const std::vector<Case> cases = {
      {"empty file", {}, kErrInvalidGif},
      {"not a GIF signature", replace(0, {'P', 'N', 'G'}), kErrInvalidGif},
      {"unknown version 88a", replace(3, {'8', '8', 'a'}), kErrInvalidGif},
      {"screen descriptor cut", good.Cut(10), kErrInvalidGif},
      {"global table cut", good.Cut(afterTable - 1), kErrInvalidGif},
      {"no block after the table", good.Cut(afterTable), kErrReadFile},
      {"trailer before any image", GifBuilder().Header("87a", 2, 2, table).Trailer().bytes(),
       kErrReadFile},
      {"extension label missing", GifBuilder().Header("87a", 2, 2, table).Raw({0x21}).bytes(),
       kErrReadFile},
      {"image descriptor cut", good.Cut(afterTable + 5), kErrReadFile},
      {"minimum code size missing", good.Cut(afterTable + 10), kErrReadFile},
      {"zero width", replace(afterTable + 5, {0, 0}), kErrInvalidGif},
      {"zero height", replace(afterTable + 7, {0, 0}), kErrInvalidGif},
      {"minimum code size 12", replace(afterTable + 10, {12}), kErrInvalidGif},
      {"local table cut",
       GifBuilder().Header("87a", 2, 2, {}).ImageDescriptor(2, 2, false, table).Cut(6 + 7 + 10 + 5),
       kErrInvalidGif},
  };
  // Compared again after the loop, to show that none of the refused files left a memory block
  // behind.
  const long blocksBefore = platform::LiveBlockCountForTesting();
  for (const Case& c : cases) {
    const auto r = ReadGifBytes(c.bytes);
    EXPECT_FALSE(r.gotImage) << c.name;
    EXPECT_EQ(r.error, c.error) << c.name;
    // ReadResult starts its width at -7, a value no image can have, so finding it again means
    // ReadGIF did not write there.
    EXPECT_EQ(r.width, -7) << c.name << ": out-parameters untouched on failure";
  }
  EXPECT_EQ(platform::LiveBlockCountForTesting(), blocksBefore);

  // The unaltered file must read well; otherwise the cases above could fail for a reason other
  // than the damage they name.
  const auto ok = ReadGifBytes(good.bytes());
  EXPECT_EQ(ok.error, kErrNone);
  ExpectPixelsAre(ok, pixels);
}

TEST(GifReaderFile, BothVersionsReadTheSamePixels) {
  const auto pixels = RandomIndices(30 * 20, 256, 1);
  const auto a = ReadGifBytes(PlainFile(30, 20, pixels, "87a").bytes());
  const auto b = ReadGifBytes(PlainFile(30, 20, pixels, "89a").bytes());
  ASSERT_EQ(a.error, kErrNone);
  ASSERT_EQ(b.error, kErrNone);
  EXPECT_EQ(a.rgb, b.rgb);
  ExpectPixelsAre(a, pixels);
}

TEST(GifReaderFile, TransparentColourComesFromTheTableTheImageUses) {
  // Entry 5 differs between the two tables, so the reported colour tells which table was
  // consulted.
  auto global = IndexColourTable(8);
  global[5] = {10, 20, 30};
  auto local = IndexColourTable(8);
  local[5] = {40, 50, 60};
  const std::vector<std::uint8_t> pixels = {5, 1};
  // `extensions` is called between the header and the image descriptor, since a graphic control
  // extension applies to the image that follows it. An empty `localTable` makes the builder leave
  // the local table out.
  auto build = [&](auto&& extensions, const std::vector<Rgb>& localTable) {
    GifBuilder b;
    b.Header("89a", 2, 1, global);
    extensions(b);
    b.ImageDescriptor(2, 1, false, localTable)
        .ImageData(giftest::LiteralStream(pixels, 3))
        .Trailer();
    return ReadGifBytes(b.bytes());
  };
  struct Case {
    const char* name;
    giftest::ReadResult result;
    COLORREF transparent;
  };
  // The files are built and read while this array is initialised; the loop below merely compares.
  // The expected values have red in the lowest byte: (10, 20, 30) becomes 10 + 20 * 256 + 30 *
  // 65536.
  const Case cases[] = {
      {"index 5 of the global table", build([](GifBuilder& b) { b.GraphicControl(true, 5); }, {}),
       10 + 20 * 256 + 30 * 65536},
      {"no graphic control extension", build([](GifBuilder&) {}, {}), kNoTransparentColor},
      {"transparency bit clear", build([](GifBuilder& b) { b.GraphicControl(false, 5); }, {}),
       kNoTransparentColor},
      {"a later extension overrides",
       build([](GifBuilder& b) { b.GraphicControl(true, 1).Comment("x").GraphicControl(true, 5); },
             {}),
       10 + 20 * 256 + 30 * 65536},
      {"a local table", build([](GifBuilder& b) { b.GraphicControl(true, 5); }, local),
       40 + 50 * 256 + 60 * 65536},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result.error, kErrNone) << c.name;
    EXPECT_EQ(c.result.transparent, c.transparent) << c.name;
  }
  // Index 4 is the local table case, so a new case has to go after it or this number must change.
  // The first pixel has index 5 and would be (10, 20, 30) from the global table.
  EXPECT_EQ(cases[4].result.At(0, 0), (Rgb{40, 50, 60})) << "pixels use the local table too";
}

TEST(GifReaderFile, ExtensionsAndStrayBytesBeforeTheImageAreSkipped) {
  const auto pixels = RandomIndices(6, 256, 2);
  GifBuilder b;
  // Extensions are chains of length-prefixed sub-blocks ended by a zero length, which lets a
  // reader step over a label it does not know. The stray bytes include 0x3B, the trailer's value,
  // which must not end the search for an image. They must not include 0x21 or 0x2C, which would
  // open an extension or an image.
  b.Header("89a", 3, 2, IndexColourTable(256))
      .Comment("a comment")
      .Raw({0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0})
      .Raw({0x21, 0x01, 2, 'p', 't', 0})  // plain text
      .Raw({0x21, 0x77, 1, 9, 0})         // a label nobody knows
      .Raw({0x00, 0x3B, 0x47})            // stray bytes
      .ImageDescriptor(3, 2, false)
      .ImageData(giftest::LiteralStream(pixels, 8))
      .Trailer();
  const auto r = ReadGifBytes(b.bytes());
  ASSERT_EQ(r.error, kErrNone);
  ExpectPixelsAre(r, pixels);
}

TEST(GifReaderFile, AnAnimationGivesItsFirstFrameAtTheFrameSize) {
  // The frames differ in size, pixels and transparency, so taking anything from the second one, or
  // the 10 by 10 screen size, shows up in a check below.
  const auto first = RandomIndices(4 * 3, 256, 3);
  const auto second = RandomIndices(10 * 10, 256, 4);
  GifBuilder b;
  b.Header("89a", 10, 10, IndexColourTable(256))
      .GraphicControl(false, 0)
      .ImageDescriptor(4, 3, false)
      .ImageData(giftest::LiteralStream(first, 8))
      .GraphicControl(true, 7)
      .ImageDescriptor(10, 10, false)
      .ImageData(giftest::LiteralStream(second, 8))
      .Trailer();
  const auto r = ReadGifBytes(b.bytes());
  ASSERT_EQ(r.error, kErrNone);
  EXPECT_EQ(r.width, 4);
  EXPECT_EQ(r.height, 3);
  EXPECT_EQ(r.transparent, kNoTransparentColor) << "extensions after the first image are not read";
  ExpectPixelsAre(r, first);
}

TEST(GifReaderFile, InterlacedImagesReadLikeTheirPlainTwins) {
  const int width = 3;
  // Small heights leave some passes without rows: at height 1 only the first pass has one, and
  // below 5 the second has none. Height 17 gives the first pass three rows: 0, 8 and 16.
  for (int height = 1; height <= 17; ++height) {
    const auto pixels = RandomIndices(static_cast<std::size_t>(width) * height, 256, 10u + height);
    std::vector<std::uint8_t> interlaced;
    // Rows go into the stream in the order the interlaced format sends them. For height 5 the
    // passes give row 0, then 4, then 2, then 1 and 3.
    const int start[4] = {0, 4, 2, 1};
    const int step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
      for (int y = start[pass]; y < height; y += step[pass]) {
        interlaced.insert(interlaced.end(), pixels.begin() + y * width,
                          pixels.begin() + (y + 1) * width);
      }
    }
    GifBuilder b;
    b.Header("87a", width, height, IndexColourTable(256))
        .ImageDescriptor(width, height, true)
        .ImageData(giftest::LiteralStream(interlaced, 8))
        .Trailer();
    const auto r = ReadGifBytes(b.bytes());
    ASSERT_EQ(r.error, kErrNone) << "height " << height;
    // Comparing with the plain twin as well as with the indices tells a row order mistake from one
    // that affects both kinds of file.
    const auto plain = ReadGifBytes(PlainFile(width, height, pixels).bytes());
    EXPECT_EQ(r.rgb, plain.rgb) << "height " << height;
    ExpectPixelsAre(r, pixels);
  }
}

// Code streams aimed at single decoding rules. `places` lists what each
// decoded index puts into the row: an index, or -1 for an index that takes
// its place but stores nothing. Everything after them must stay black.
TEST(GifReaderLzw, CodeStreamRules) {
  struct Case {
    const char* name;
    int minimumCodeSize;
    std::vector<int> codes;
    std::vector<int> places;
  };
  // With minimum code size 2, 4 is the clear code, 5 the end code and 6 the first free entry. In
  // the first case, 0 and 1 make entry 6 = (0, 1), so code 6 gives 0, 1 again; entry 7 then fills
  // the 3-bit range and the end code is read with 4 bits. A code equal to the next free entry
  // means the previous string plus its own first index, so 2, 6, 7 gives one, two and three 2s.
  // Codes placed after an end or a damaged entry would show as colours if decoding went on.
  const std::vector<Case> cases = {
      {"two colours: 3-bit codes growing to 4 bits", 2, {4, 0, 1, 6, 5}, {0, 1, 0, 1}},
      {"a code equal to next code", 2, {4, 1, 6, 5}, {1, 1, 1}},
      {"next code twice in a row", 2, {4, 2, 6, 7, 5}, {2, 2, 2, 2, 2, 2}},
      {"clear codes before the first code are skipped", 2, {4, 4, 4, 3, 5}, {3}},
      {"a clear resets the table and the width",
       2,
       {4, 0, 1, 2, 3, 4, 3, 6, 5},
       {0, 1, 2, 3, 3, 3, 3}},
      {"an early end code leaves the rest black", 2, {4, 1, 2, 5, 3, 3}, {1, 2}},
      {"a first code beyond the table stores nothing", 8, {256, 300, 1, 257}, {-1, 1}},
      {"a self-referring entry ends decoding",
       8,
       {256, 1, 259, 259, 259, 2, 2, 257},
       {1, 1, 1, 0, 0, 1}},
      {"a cycle in the table fills the stack and ends decoding",
       8,
       {256, 259, 258, 259, 258, 1, 1, 257},
       {-1, 0, 0, 3, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    CodeStream s(c.minimumCodeSize);
    for (int code : c.codes) s.Put(code);
    // Three pixels more than the codes fill, to catch a decoder that stores beyond its last valid
    // index.
    const int width = static_cast<int>(c.places.size()) + 3;
    GifBuilder b;
    // The table covers every literal of the code size: 4 entries for size 2 and 256 for size 8,
    // the most a GIF table can hold.
    b.Header("87a", width, 1, IndexColourTable(1 << std::max(1, std::min(8, c.minimumCodeSize))))
        .ImageDescriptor(width, 1, false)
        .ImageData(s)
        .Trailer();
    const auto r = ReadGifBytes(b.bytes());
    ASSERT_EQ(r.error, kErrNone) << c.name;
    for (int x = 0; x < width; ++x) {
      // Pixels past the list are treated like -1 and expected black.
      const int place = x < static_cast<int>(c.places.size()) ? c.places[x] : -1;
      const Rgb want = place >= 0 ? IndexColour(place) : kBlack;
      EXPECT_EQ(r.At(x, 0), want) << c.name << ", pixel " << x;
    }
  }
}

// The decoder alone over one run of sub-blocks.
class BytesSource : public GifSubBlockSource {
 public:
  explicit BytesSource(std::vector<std::uint8_t> data) : data_(std::move(data)) {}
  // Hands out up to 255 bytes, the longest sub-block, so `out` must have room for that many. Once
  // the data is used up it returns 0 and counts as the terminating empty block.
  int ReadSubBlock(std::uint8_t* out) override {
    const std::size_t n = std::min<std::size_t>(255, data_.size() - at_);
    std::copy_n(data_.begin() + static_cast<long>(at_), n, out);
    at_ += n;
    zero_ = n == 0;
    return static_cast<int>(n);
  }
  [[nodiscard]] bool ZeroBlockSeen() const override { return zero_; }

 private:
  std::vector<std::uint8_t> data_;
  // Stays at or below the size of `data_`, so the unsigned subtraction in ReadSubBlock cannot
  // wrap.
  std::size_t at_ = 0;
  bool zero_ = false;
};

TEST(GifReaderLzw, ACodeUsedBeforeItExistsIsCorruptDataNotTheEndOfTheStream) {
  // 259 arrives while 258 is the next code: entry 259 is then made with
  // itself as its prefix, and using it is damaged data (-1), where a stack
  // that overflowed or an end code would give -2.
  CodeStream s(8);
  s.Put({256, 1, 259, 259, 259, 2, 2, 257});
  BytesSource source(s.bytes());
  GifLzwDecoder decoder(source);
  decoder.Start(8);
  std::vector<int> got;
  // Declared outside the loop because the value that ends it is checked below. The limit of 100
  // stops a decoder that would run round the self-referring entry forever; `index` is then not
  // negative and the last check fails.
  int index = 0;
  while ((index = decoder.NextPixelIndex()) >= 0 && got.size() < 100) got.push_back(index);
  EXPECT_EQ(got, (std::vector<int>{1, 1, 1, 0, 0, 1}));
  EXPECT_EQ(index, -1);
}

TEST(GifReaderLzw, AFullTableKeepsTwelveBitCodesAndAddsNothingUntilAClear) {
  std::mt19937 rng(5);
  // More literals than the table can take: entries 6 to 4095 are full after 4091 of them, as the
  // first adds no entry. The other nine arrive at a full table and must change nothing.
  std::vector<int> literals(4100);
  for (int& l : literals) l = static_cast<int>(rng() % 4);
  CodeStream s(2);
  s.Put(s.clear());
  std::vector<int> expected;
  for (int l : literals) {
    s.Put(l);
    expected.push_back(l);
  }
  ASSERT_EQ(s.width(), 12);
  // Entry 5 + k was made from literals k-1 and k; 4095 is the last one.
  s.Put(4095);
  expected.insert(expected.end(), {literals[4089], literals[4090]});
  // Code 6 is the oldest entry and must still hold the first two literals, which would fail if the
  // nine extra ones had started the table again.
  s.Put(6);
  expected.insert(expected.end(), {literals[0], literals[1]});
  s.Put(s.clear());
  ASSERT_EQ(s.width(), 3);
  // After the clear, 6 is once more the next free entry, so it gives 3, 3 rather than the two
  // literals it stood for before.
  s.Put({3, 6});
  expected.insert(expected.end(), {3, 3, 3});
  s.Put(s.end());

  // 4100 literals, two entries of two indices and the three after the clear make 4107 pixels,
  // which fits the 16-bit width field of a single row.
  const int width = static_cast<int>(expected.size());
  GifBuilder b;
  b.Header("89a", width, 1, IndexColourTable(4))
      .ImageDescriptor(width, 1, false)
      .ImageData(s)
      .Trailer();
  const auto r = ReadGifBytes(b.bytes());
  ASSERT_EQ(r.error, kErrNone);
  for (int x = 0; x < width; ++x) ASSERT_EQ(r.At(x, 0), IndexColour(expected[x])) << "pixel " << x;
}

// Codes straddle sub-blocks; the bytes carried over from the previous block
// must join them whatever the block lengths.
TEST(GifReaderLzw, SubBlockLengthsDoNotChangeThePixels) {
  // 3840 literals without a clear just fill the table from 258 to 4095, so the codes pass through
  // every width from 9 to 12 bits.
  const auto pixels = RandomIndices(64 * 60, 256, 6);
  CodeStream s(8);
  s.Put(s.clear());
  for (std::uint8_t p : pixels) s.Put(p);  // no clears: the codes grow to 12 bits
  s.Put(s.end());
  // Blocks of 3 bytes hold exactly two 12-bit codes, whereas 2 bytes hold one and leave 4 bits to
  // carry into the next block.
  for (std::size_t blockSize : {255u, 254u, 7u, 3u, 2u}) {
    GifBuilder b;
    b.Header("87a", 64, 60, IndexColourTable(256))
        .ImageDescriptor(64, 60, false)
        .ImageData(s, blockSize)
        .Trailer();
    const auto r = ReadGifBytes(b.bytes());
    ASSERT_EQ(r.error, kErrNone) << "blocks of " << blockSize;
    ExpectPixelsAre(r, pixels);
  }
}

TEST(GifReaderLzw, MinimumCodeSizeElevenStartsWithTwelveBitCodes) {
  CodeStream s(11);
  // Here 2048 is the clear code, 2049 the end code and 2050 the first free entry. That entry is
  // made from 7 and 200, so four pixels come from three codes. The literals stay below 256 because
  // the colour table has no more entries.
  s.Put({2048, 7, 200, 2050, 2049});
  ASSERT_EQ(s.width(), 12);
  GifBuilder b;
  b.Header("87a", 4, 1, IndexColourTable(256)).ImageDescriptor(4, 1, false).ImageData(s).Trailer();
  const auto r = ReadGifBytes(b.bytes());
  ASSERT_EQ(r.error, kErrNone);
  EXPECT_EQ(r.At(0, 0), IndexColour(7));
  EXPECT_EQ(r.At(1, 0), IndexColour(200));
  EXPECT_EQ(r.At(2, 0), IndexColour(7));
  EXPECT_EQ(r.At(3, 0), IndexColour(200));
}

// A file cut anywhere is refused by its structure or gives the pixels that
// arrived, in decoding order, and black after them: never an error for the
// image data, never a made-up pixel.
TEST(GifReaderDamage, AFileCutAnywhereKeepsWhatArrivedAndLeavesTheRestBlack) {
  const int width = 37, height = 23;
  const auto pixels = RandomIndices(static_cast<std::size_t>(width) * height, 256, 7);
  const GifBuilder file = PlainFile(width, height, pixels);
  // Offset of the minimum code size byte, after 6 + 7 header bytes, 256 table entries of 3 bytes
  // and the 10-byte descriptor. A file of exactly this length lacks that byte and is refused; one
  // byte more gives an image, even though no pixel data follows.
  const std::size_t dataStart = 6 + 7 + 768 + 10;
  const auto full = ReadGifBytes(file.bytes());
  ASSERT_EQ(full.error, kErrNone);
  std::size_t longestPrefix = 0;
  for (std::size_t size = 0; size < file.bytes().size(); ++size) {
    const auto r = ReadGifBytes(file.Cut(size));
    if (size <= dataStart) {
      EXPECT_FALSE(r.gotImage) << "cut at " << size;
      continue;
    }
    ASSERT_EQ(r.error, kErrNone) << "cut at " << size;
    std::size_t arrived = 0;
    // Counts the leading pixels that are right. A wrong colour ends the count, and since it is not
    // black either, the loop below reports it.
    while (arrived < pixels.size() &&
           r.At(arrived % width, arrived / width) == IndexColour(pixels[arrived])) {
      ++arrived;
    }
    for (std::size_t i = arrived; i < pixels.size(); ++i) {
      ASSERT_EQ(r.At(i % width, i / width), kBlack) << "cut at " << size << ", pixel " << i;
    }
    EXPECT_GE(arrived, longestPrefix) << "a longer file never gives fewer pixels";
    longestPrefix = arrived;
  }
  // The last cut lacks nothing but the trailer, so nearly all 851 pixels must be there. Without
  // this check a reader that left every picture black would pass.
  EXPECT_GT(longestPrefix, pixels.size() - 10);
}

// --- progress -------------------------------------------------------------

std::vector<std::pair<unsigned, int>> g_calls;
// Number of the call, counted from 1, that RecordProgress answers with 0 to stop the read. At -1
// no call matches and the read runs to its end.
int g_stopAt = -1;

int RecordProgress(unsigned current, int total) {
  // Recorded before the comparison, so the size already includes the current call.
  g_calls.emplace_back(current, total);
  return static_cast<int>(g_calls.size()) == g_stopAt ? 0 : 1;
}

class GifReaderProgress : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    g_stopAt = -1;
    SetImageProgressCallback(RecordProgress);
  }
  // Takes the callback out again, so that reads in tests outside this fixture do not go on
  // recording into `g_calls`.
  void TearDown() override { SetImageProgressCallback(nullptr); }
};

TEST_F(GifReaderProgress, OneCallPerRowAndNoneForTheRowThatEndsTheLastPass) {
  const int width = 5, height = 11;
  // The same pixels serve the interlaced file below without being reordered, because that part
  // looks at the calls and the error, not at the picture.
  const auto pixels = RandomIndices(width * height, 256, 8);
  ASSERT_EQ(ReadGifBytes(PlainFile(width, height, pixels).bytes()).error, kErrNone);
  ASSERT_EQ(g_calls.size(), static_cast<std::size_t>(height));
  for (int i = 0; i < height; ++i) EXPECT_EQ(g_calls[i], std::make_pair(unsigned(i + 1), height));

  g_calls.clear();
  GifBuilder b;
  b.Header("87a", width, height, IndexColourTable(256))
      .ImageDescriptor(width, height, true)
      .ImageData(giftest::LiteralStream(pixels, 8))
      .Trailer();
  ASSERT_EQ(ReadGifBytes(b.bytes()).error, kErrNone);
  // The passes take rows 0, 8, then 4, then 2, 6, 10, then 1, 3, 5, 7, 9. Row 9 ends the last pass
  // and is not reported, which leaves 10 calls. Their first argument counts finished rows from 1
  // to 10 and is not the row's position in the picture.
  ASSERT_EQ(g_calls.size(), static_cast<std::size_t>(height - 1));
  for (int i = 0; i < height - 1; ++i) EXPECT_EQ(g_calls[i].first, unsigned(i + 1));
}

TEST_F(GifReaderProgress, AStopOnTheFirstRowGivesNoImage) {
  g_stopAt = 1;
  const long blocksBefore = platform::LiveBlockCountForTesting();
  const auto r = ReadGifBytes(PlainFile(4, 4, RandomIndices(16, 256, 9)).bytes());
  EXPECT_FALSE(r.gotImage);
  EXPECT_EQ(r.error, kErrCancelled);
  // The image block must be given back when the read is cancelled, since the caller gets no handle
  // with which to free it.
  EXPECT_EQ(platform::LiveBlockCountForTesting(), blocksBefore);
}

TEST(GifReaderMemory, NoMemoryForTheImageGivesError1) {
  const auto bytes = PlainFile(4, 4, RandomIndices(16, 256, 9)).bytes();
  testpaths::ScratchDir dir;
  // The file is written before the failure is set up, so that just the read runs between the two
  // FailNthBlockAllocationForTesting calls. The second call comes before the checks, to keep the
  // failure away from later tests.
  giftest::WriteFile(dir.file("a.gif"), bytes);
  platform::FailNthBlockAllocationForTesting(1);
  const auto r = giftest::ReadGifFile(dir.file("a.gif"));
  platform::FailNthBlockAllocationForTesting(0);
  EXPECT_FALSE(r.gotImage);
  EXPECT_EQ(r.error, kErrNoMemory);
}

TEST(GifReaderState, ASuccessfulReadResetsTheLastError) {
  int w = 0, h = 0;
  // Leaves an error behind on purpose; without it kErrNone at the end could simply be the value
  // from before.
  EXPECT_EQ(ReadGIF("/nonexistent.gif", &w, &h, nullptr), nullptr);
  ASSERT_EQ(GetLastImageError(), kErrOpenFile);
  const auto r = ReadGifBytes(PlainFile(2, 2, {1, 2, 3, 4}).bytes());
  EXPECT_EQ(r.error, kErrNone);
}

}  // namespace
