// Device-independent bits in and out: every depth and layout the reader
// takes, the headers it refuses, reading bitmaps back in the packed layout,
// and drawing bits stretched, mirrored and from huge sources.
#include <QImage>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/graphics/device_context.h"
#include "platform/graphics/dib_format.h"
#include "platform/graphics/pixel_transfer.h"
#include "tests/support/render_graphics_fixture.h"
#include "tests/support/render_pixels.h"

namespace {

using platform::Bitmap;
using platform::DeviceContext;
using renderpixels::At;

// Stores the value low byte first, as DIB headers are laid out. The vector is not grown, so the
// caller must already have room for both bytes.
void Put16(std::vector<std::uint8_t>& v, std::size_t at, unsigned x) {
  v[at] = static_cast<std::uint8_t>(x);
  v[at + 1] = static_cast<std::uint8_t>(x >> 8);
}
void Put32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
  Put16(v, at, x & 0xFFFF);
  Put16(v, at + 2, x >> 16);
}

// A 40-byte header, then `extra` (colour table or masks).
std::vector<std::uint8_t> Header(int width, int height, int bitCount, std::uint32_t compression = 0,
                                 std::vector<std::uint8_t> extra = {}, std::uint32_t used = 0) {
  // Every byte starts at zero, so fields not written below, such as the image size at offset 20,
  // reach the parser as zero.
  std::vector<std::uint8_t> h(40 + extra.size(), 0);
  std::copy(extra.begin(), extra.end(), h.begin() + 40);
  Put32(h, 0, 40);
  // The cast keeps a negative size as two's complement: -2 is stored as FE FF FF FF, and the
  // parser can read the sign back. The refused negative width and the top-down height depend on
  // this.
  Put32(h, 4, static_cast<std::uint32_t>(width));
  Put32(h, 8, static_cast<std::uint32_t>(height));
  Put16(h, 12, 1);
  Put16(h, 14, static_cast<unsigned>(bitCount));
  Put32(h, 16, compression);
  // The number of colours used matters when the table is shorter than the depth allows. The 4-bit
  // case passes 3 because it supplies three entries and not sixteen.
  Put32(h, 32, used);
  return h;
}

// Table entries run blue, green, red, zero, while a COLORREF keeps red in its low byte. The colour
// 0x0000FF (red) therefore becomes the bytes 00 00 FF 00.
std::vector<std::uint8_t> Table(std::initializer_list<COLORREF> colours) {
  std::vector<std::uint8_t> t;
  for (COLORREF c : colours) {
    t.push_back(BlueOf(c));
    t.push_back(GreenOf(c));
    t.push_back(RedOf(c));
    t.push_back(0);
  }
  return t;
}

// One depth to decode. `info` carries the header with its table or masks, and `bits` must be
// padded to a multiple of four bytes.
struct DibCase {
  const char* name;
  std::vector<std::uint8_t> info;
  std::vector<std::uint8_t> bits;  // one row, padded
  COLORREF first, second;          // the two leftmost pixels
};

// Each row holds two pixels with different colours, so a swapped bit, nibble or byte order shows
// up. For example, 0x40 is binary 01000000, giving index 0 and then 1, and 0x21 gives index 2 and
// then 1. In the 5-5-5 case the bytes 00 7C form 0x7C00, which is full red.
TEST(DibFormatTest, EveryDepthReadsItsPixels) {
  const DibCase cases[] = {
      {"1 bit, most significant bit first",
       Header(2, 1, 1, 0, Table({0x111111, 0x00FF00})),
       {0x40, 0, 0, 0},
       0x111111,
       0x00FF00},
      {"4 bits, high nibble first",
       Header(2, 1, 4, 0, Table({0, 0x0000FF, 0xFF0000}), 3),
       {0x21, 0, 0, 0},
       0xFF0000,
       0x0000FF},
      {"8 bits",
       Header(2, 1, 8, 0, Table({0x010203, 0x040506}), 2),
       {1, 0, 0, 0},
       0x040506,
       0x010203},
      {"16 bits, 5-5-5", Header(2, 1, 16), {0x00, 0x7C, 0x1F, 0x00}, 0x0000FF, 0xFF0000},
      {"16 bits, 5-6-5 fields",
       [] {
         // With compression 3 the three masks follow the header in the order red, green, blue. The
         // pixel bytes E0 07 form 0x07E0, which fills the green mask, and 00 F8 form 0xF800, which
         // fills the red one.
         std::vector<std::uint8_t> m(12, 0);
         Put32(m, 0, 0xF800);
         Put32(m, 4, 0x07E0);
         Put32(m, 8, 0x001F);
         return Header(2, 1, 16, 3, m);
       }(),
       {0xE0, 0x07, 0x00, 0xF8},
       0x00FF00,
       0x0000FF},
      {"24 bits, blue green red", Header(2, 1, 24), {1, 2, 3, 4, 5, 6, 0, 0}, 0x010203, 0x040506},
      {"32 bits, fourth byte ignored",
       Header(2, 1, 32),
       {10, 20, 30, 40, 1, 2, 3, 4},
       0x0A141E,
       0x010203},
  };
  for (const DibCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Decoding takes three steps: the layout comes from the header, the colour table from the
    // layout and the header bytes, and the image from both. The layout is dereferenced from here
    // on, so a refused header has to end the test.
    const auto layout = platform::ParseDibLayout(c.info);
    ASSERT_TRUE(layout);
    const auto colours =
        platform::DibColourTable(*layout, c.info, platform::DibColourUse::kColours, {});
    const QImage image =
        platform::DecodeDibSection(*layout, colours, c.bits, QRect(0, 0, 2, 1), QSize(2, 1));
    ASSERT_FALSE(image.isNull());
    // A QRgb has red above blue and a COLORREF has blue above red, so the channels are moved one
    // by one before comparing.
    auto colourOf = [&](int x) {
      const QRgb p = image.pixel(x, 0);
      return MakeColorRef(static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
                          static_cast<std::uint8_t>(qBlue(p)));
    };
    EXPECT_EQ(colourOf(0), c.first);
    EXPECT_EQ(colourOf(1), c.second);
  }
}

// Most of these start from a header that would otherwise be plausible and spoil one property, so
// the name of a failing case points to the check concerned.
TEST(DibFormatTest, HeadersThatAreRefused) {
  struct Bad {
    const char* name;
    std::vector<std::uint8_t> info;
  };
  std::vector<std::uint8_t> smallSize = Header(1, 1, 24);
  // Only the size field changes. The vector still holds 40 bytes, so the length check cannot be
  // what refuses it.
  Put32(smallSize, 0, 12);
  std::vector<std::uint8_t> twoPlanes = Header(1, 1, 24);
  Put16(twoPlanes, 12, 2);
  const Bad cases[] = {
      {"shorter than a header", std::vector<std::uint8_t>(39, 0)},
      {"core header size", smallSize},
      {"zero width", Header(0, 1, 24)},
      {"zero height", Header(1, 0, 24)},
      {"negative width", Header(-4, 1, 24)},
      {"two planes", twoPlanes},
      {"7 bits", Header(1, 1, 7)},
      {"run-length", Header(1, 1, 8, 1)},
      {"bit fields at 24 bits", Header(1, 1, 24, 3, std::vector<std::uint8_t>(12, 0))},
      {"bit fields without masks", Header(1, 1, 32, 3)},
      {"wider than any bitmap", Header(1 << 21, 1, 1)},
  };
  for (const Bad& c : cases) {
    EXPECT_FALSE(platform::ParseDibLayout(c.info)) << c.name;
  }
  // A top-down DIB has a negative height.
  const auto topDown = platform::ParseDibLayout(Header(3, -2, 24));
  ASSERT_TRUE(topDown);
  // The sign of the height moves into `topDown` and the height itself becomes positive. Three
  // 24-bit pixels take 9 bytes, which are padded to a stride of 12.
  EXPECT_TRUE(topDown->topDown);
  EXPECT_EQ(topDown->height, 2);
  EXPECT_EQ(topDown->stride, 12u);
}

using PixelTransferTest = GraphicsTest;

TEST_F(PixelTransferTest, BitsShorterThanTheirRowsAreRefused) {
  auto screen = DeviceContext::Screen();
  const auto info = Header(4, 4, 24);
  // Four 24-bit pixels fill 12 bytes without padding, so four rows need 48 bytes. 47 must fail,
  // and the one byte pushed below makes the same call succeed.
  std::vector<std::uint8_t> bits(4 * 12 - 1, 0);
  EXPECT_FALSE(platform::CreateBitmapFromDib(*screen, info, bits));
  bits.push_back(0);
  EXPECT_TRUE(platform::CreateBitmapFromDib(*screen, info, bits));
}

TEST_F(PixelTransferTest, ReadBackFillsHeaderTableAndBottomUpRows) {
  auto screen = DeviceContext::Screen();
  // 24-bit, bottom row first: bottom (0,0,255) (0,255,0), top (255,0,0) (1,2,3).
  const auto info = Header(2, 2, 24);
  // Two pixels take 6 bytes and each row is padded to 8. The top row is therefore the second group
  // of eight, and its bytes 3, 2, 1 are blue, green, red, read back as 0x030201.
  const std::vector<std::uint8_t> bits = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 3, 2, 1, 0, 0};
  auto bitmap = platform::CreateBitmapFromDib(*screen, info, bits);
  ASSERT_TRUE(bitmap);
  // The bitmap takes its depth from the display context and not from the 24-bit source.
  EXPECT_EQ(bitmap->bitsPerPixel(), 32);
  EXPECT_EQ(At(*bitmap, 0, 0), 0x0000FFu);
  EXPECT_EQ(At(*bitmap, 1, 0), 0x030201u);
  EXPECT_EQ(At(*bitmap, 0, 1), 0xFF0000u);

  std::vector<std::uint8_t> header = Header(0, 0, 24);
  // With an empty bits buffer the call only completes the header and returns 1, not a row count.
  // The header goes in with zero width and height, and the bitmap's own size is filled in.
  ASSERT_EQ(platform::ReadBitmapBits(*screen, *bitmap, 0, 2, {}, header), 1);
  const auto layout = platform::ParseDibLayout(header);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->width, 2);
  EXPECT_EQ(layout->height, 2);
  EXPECT_EQ(layout->sizeImage, 16u);
  // The 0xEE filling makes an unwritten pad byte visible, because the comparison with `bits`
  // expects zeros there.
  std::vector<std::uint8_t> out(16, 0xEE);
  ASSERT_EQ(platform::ReadBitmapBits(*screen, *bitmap, 0, 2, out, header), 2);
  EXPECT_EQ(out, bits) << "the same bytes, pad bytes zero";
  // One byte less than the 16 the two rows need gives 0 rows, not a partial copy.
  std::vector<std::uint8_t> small(15, 0);
  EXPECT_EQ(platform::ReadBitmapBits(*screen, *bitmap, 0, 2, small, header), 0);
  // The arguments are the ones that succeeded above, so the 0 can only come from the forced
  // failure.
  platform::FailGraphicsCallForTesting(platform::GraphicsCall::kReadBitmapBits);
  EXPECT_EQ(platform::ReadBitmapBits(*screen, *bitmap, 0, 2, out, header), 0);
}

TEST_F(PixelTransferTest, MonochromeAndEightBitReadBackCarryTheirTables) {
  // Nine pixels spill into a second byte. Pixels 0 and 8 are each the top bit of their byte,
  // giving 80 80 and then two pad bytes.
  auto mono = Bitmap::Create(9, 1, 1);
  mono->pixels().setPixel(0, 0, 1);
  mono->pixels().setPixel(8, 0, 1);
  auto screen = DeviceContext::Screen();
  // Two table entries of four bytes follow the header. Filling them with 0xAA proves that the call
  // writes the table itself.
  std::vector<std::uint8_t> info = Header(0, 0, 1, 0, std::vector<std::uint8_t>(8, 0xAA));
  std::vector<std::uint8_t> bits(4, 0xFF);
  ASSERT_EQ(platform::ReadBitmapBits(*screen, *mono, 0, 1, bits, info), 1);
  EXPECT_EQ(std::vector<std::uint8_t>(info.begin() + 40, info.end()), Table({0, 0xFFFFFF}));
  EXPECT_EQ(bits, (std::vector<std::uint8_t>{0x80, 0x80, 0, 0}));

  // Eight bits take the selected palette as their table and the closest entry.
  auto palette = platform::Palette::Create(
      std::vector<platform::PaletteEntry>{{0, 0, 0, 0}, {250, 0, 0, 0}, {0, 0, 250, 0}});
  screen->SelectPalette(palette.get(), false);
  auto colour = Bitmap::Create(2, 1, 32);
  colour->pixels().setPixel(0, 0, qRgb(255, 0, 0));
  colour->pixels().setPixel(1, 0, qRgb(0, 0, 200));
  // An 8-bit table has 256 entries of four bytes, so the caller must leave 1024 bytes after the
  // header even though the palette has three colours.
  std::vector<std::uint8_t> info8 = Header(0, 0, 8, 0, std::vector<std::uint8_t>(1024, 0xAA));
  std::vector<std::uint8_t> bits8(4, 0xFF);
  ASSERT_EQ(platform::ReadBitmapBits(*screen, *colour, 0, 1, bits8, info8), 1);
  // Offset 40 skips the header, 4 skips entry 0, and 2 reaches red, which comes after blue and
  // green.
  EXPECT_EQ(info8[40 + 4 + 2], 250) << "entry 1 is red";
  EXPECT_EQ(info8[40 + 3 * 4], 0) << "entries past the palette are black";
  // Red 255 is nearest to the entry with 250, index 1. Blue 200 is 50 away from entry 2 but 200
  // away from black, so it gives 2.
  EXPECT_EQ(bits8[0], 1);
  EXPECT_EQ(bits8[1], 2);
  // The context was handed a raw pointer and `palette` is destroyed before `screen`, so the
  // default palette goes back in first.
  screen->SelectPalette(platform::Palette::Default(), false);
}

TEST_F(PixelTransferTest, PaletteDisplayMapsBitsThroughTheRealisedPalette) {
  platform::SetDisplayForTesting(PaletteDisplay());
  auto screen = DeviceContext::Screen();
  const auto info = Header(2, 1, 24);
  // The first pixel is blue 0x20, green 0x40, red 0x60, or 0x204060 as a COLORREF. It has no exact
  // match until the palette below supplies one, while white matches in both cases.
  const std::vector<std::uint8_t> bits = {0x20, 0x40, 0x60, 0xFF, 0xFF, 0xFF, 0, 0};
  auto plain = platform::CreateBitmapFromDib(*screen, info, bits);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->bitsPerPixel(), 8);
  EXPECT_EQ(At(*plain, 0, 0), 0x000080u) << "only reserved colours without a palette";
  EXPECT_EQ(At(*plain, 1, 0), 0xFFFFFFu);

  auto palette =
      platform::Palette::Create(std::vector<platform::PaletteEntry>{{0x60, 0x40, 0x20, 0}});
  screen->SelectPalette(palette.get(), false);
  // The palette is selected and realised before the second conversion, which then finds the exact
  // colour where the first settled for a reserved one.
  screen->RealizePalette();
  auto mapped = platform::CreateBitmapFromDib(*screen, info, bits);
  EXPECT_EQ(At(*mapped, 0, 0), 0x204060u);
  screen->SelectPalette(platform::Palette::Default(), false);
}

// A DIB with two columns: red on the left, blue on the right, `height` rows.
std::vector<std::uint8_t> TwoColumns(int height, std::vector<std::uint8_t>& bits) {
  bits.clear();
  for (int y = 0; y < height; ++y) {
    // Each row is red, blue and two pad bytes. All rows are alike, so the row order cannot
    // influence tests that use this source.
    bits.insert(bits.end(), {0, 0, 255, 255, 0, 0, 0, 0});
  }
  return Header(2, height, 24);
}

TEST_F(PixelTransferTest, DrawnBitsStretchAndMirror) {
  std::vector<std::uint8_t> bits;
  const auto info = TwoColumns(2, bits);
  auto bitmap = Bitmap::Create(8, 4, 32);
  auto dc = DeviceContext::CreateMemory(nullptr);
  dc->SelectBitmap(bitmap.get());
  // Two source columns over eight pixels give four pixels each, so the colour changes between x =
  // 3 and x = 4. The return value counts source rows, 2, and not the 4 rows drawn.
  ASSERT_EQ(platform::DrawDibBits(*dc, 0, 0, 8, 4, 0, 0, 2, 2, bits, info,
                                  platform::DibColourUse::kColours, platform::kRopSourceCopy),
            2);
  // Drawing has to be flushed before the bitmap's pixels are read directly.
  dc->FlushToBitmap();
  EXPECT_EQ(At(*bitmap, 3, 2), 0x0000FFu);
  EXPECT_EQ(At(*bitmap, 4, 2), 0xFF0000u);
  // A negative destination width mirrors.
  ASSERT_EQ(platform::DrawDibBits(*dc, 8, 0, -8, 4, 0, 0, 2, 2, bits, info,
                                  platform::DibColourUse::kColours, platform::kRopSourceCopy),
            2);
  dc->FlushToBitmap();
  // Starting at 8 with width -8 covers x = 0 to 7 in reverse, so the blue right-hand column lands
  // on the left.
  EXPECT_EQ(At(*bitmap, 0, 0), 0xFF0000u);
  EXPECT_EQ(At(*bitmap, 7, 0), 0x0000FFu);
  platform::FailGraphicsCallForTesting(platform::GraphicsCall::kDrawDib);
  EXPECT_EQ(platform::DrawDibBits(*dc, 0, 0, 8, 4, 0, 0, 2, 2, bits, info,
                                  platform::DibColourUse::kColours, platform::kRopSourceCopy),
            0);
}

TEST_F(PixelTransferTest, BottomUpSourceRowsCountFromTheBottom) {
  // Three rows, bottom first: red, green, blue; the source row 0 of height 1
  // is the bottom (red) row.
  const auto info = Header(1, 3, 24);
  const std::vector<std::uint8_t> bits = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
  auto bitmap = Bitmap::Create(1, 1, 32);
  auto dc = DeviceContext::CreateMemory(nullptr);
  dc->SelectBitmap(bitmap.get());
  platform::DrawDibBits(*dc, 0, 0, 1, 1, 0, 0, 1, 1, bits, info, platform::DibColourUse::kColours,
                        platform::kRopSourceCopy);
  dc->FlushToBitmap();
  EXPECT_EQ(At(*bitmap, 0, 0), 0x0000FFu);
  // Source row 2 counted from the bottom is the top row of the picture, the last four bytes of
  // `bits`, which is blue.
  platform::DrawDibBits(*dc, 0, 0, 1, 1, 0, 2, 1, 1, bits, info, platform::DibColourUse::kColours,
                        platform::kRopSourceCopy);
  dc->FlushToBitmap();
  EXPECT_EQ(At(*bitmap, 0, 0), 0xFF0000u);
}

TEST_F(PixelTransferTest, HugeSourcesAreSampledToWhatShows) {
  // 12000 x 6000 one-bit pixels (9 MB of bits) onto 10 x 5 pixels.
  const int w = 12000, h = 6000;
  std::vector<std::uint8_t> info = Header(w, h, 1, 0, Table({0x0000FF, 0x00FF00}));
  // Rows are rounded up to whole 32-bit units: 12031 / 32 is 375, times 4 gives 1500 bytes.
  const std::size_t stride = (w + 31) / 32 * 4;
  std::vector<std::uint8_t> bits(stride * h, 0);
  // Byte w / 16 = 750 is pixel 6000, the middle of the row. The left half keeps index 0, red, and
  // the right half becomes index 1, green.
  for (int y = 0; y < h; ++y) std::memset(bits.data() + y * stride + w / 16, 0xFF, stride - w / 16);
  auto bitmap = Bitmap::Create(10, 5, 32);
  auto dc = DeviceContext::CreateMemory(nullptr);
  dc->SelectBitmap(bitmap.get());
  // The result is the full source height of 6000, although only five rows are shown.
  ASSERT_EQ(platform::DrawDibBits(*dc, 0, 0, 10, 5, 0, 0, w, h, bits, info,
                                  platform::DibColourUse::kColours, platform::kRopSourceCopy),
            h);
  dc->FlushToBitmap();
  EXPECT_EQ(At(*bitmap, 0, 2), 0x0000FFu);
  EXPECT_EQ(At(*bitmap, 9, 2), 0x00FF00u);
}

TEST_F(PixelTransferTest, HalftoneStretchSmooths) {
  std::vector<std::uint8_t> bits;
  const auto info = TwoColumns(1, bits);
  auto bitmap = Bitmap::Create(16, 1, 32);
  auto dc = DeviceContext::CreateMemory(nullptr);
  dc->SelectBitmap(bitmap.get());
  dc->SetStretchMode(platform::kStretchHalftone);
  platform::DrawDibBits(*dc, 0, 0, 16, 1, 0, 0, 2, 1, bits, info, platform::DibColourUse::kColours,
                        platform::kRopSourceCopy);
  dc->FlushToBitmap();
  // Each source pixel covers eight destination pixels, so x = 8 is the first one past the colour
  // change. Without smoothing it would be one of the two pure colours; the exact blend is left
  // open.
  const COLORREF middle = At(*bitmap, 8, 0);
  EXPECT_NE(middle, 0x0000FFu);
  EXPECT_NE(middle, 0xFF0000u);
}

}  // namespace
