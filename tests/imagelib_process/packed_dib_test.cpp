/*
 * Tests ImageToDIB and PackedDIBToImage, which turn top-down red, green, blue rows without padding
 * into a packed DIB and back, along with the header, stride and palette helpers. MakeDIB builds
 * input by hand for colour tables, top-down storage and data that must be refused. Decode copies
 * the result out of its block and frees the block, so tests compare plain vectors; refusals show
 * as a null result, a last error and an unchanged count of live blocks.
 */
#include "imagelib/process/packed_dib.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/process/dib_header.h"
#include "imagelib/process/dib_palette.h"
#include "platform/colour_types.h"
#include "tests/imagelib_process/process_test_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BlockBytes(platform::BlockHandle block) {
  platform::BlockLockGuard lock(block);
  const auto* p = lock.as<std::uint8_t>();
  return Bytes(p, p + platform::BlockSize(block));
}

// A packed DIB assembled by hand: header, colour table, then `bits` as stored.
Bytes MakeDIB(int width, int height, int bitCount, std::uint32_t compression,
              const std::vector<RGBQUAD>& table, const Bytes& bits, std::uint32_t clrUsed = 0) {
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<std::uint16_t>(bitCount);
  h.biCompression = compression;
  // The count is stored as given, not taken from the table's length. Left at 0, an 8-bit header
  // means a full table of 256 entries, which the TablePastTheEnd case uses.
  h.biClrUsed = clrUsed;
  Bytes dib(40);
  StoreDIBHeader(dib.data(), h);
  for (const RGBQUAD& q : table) dib.insert(dib.end(), {q.rgbBlue, q.rgbGreen, q.rgbRed, 0});
  dib.insert(dib.end(), bits.begin(), bits.end());
  return dib;
}

struct Decoded {
  Bytes rgb;
  int width = 0;
  int height = 0;
  bool ok = false;
};

Decoded Decode(const Bytes& dib) {
  Decoded d;
  platform::UniqueBlock image(PackedDIBToImage(dib.data(), dib.size(), &d.width, &d.height));
  d.ok = static_cast<bool>(image);
  if (d.ok) d.rgb = BlockBytes(image.get());
  return d;
}

TEST(ImageToDIB, OnePixelHasOnePadByteAndA44ByteBlock) {
  const Bytes rgb{10, 20, 30};
  platform::UniqueBlock dib(ImageToDIB(rgb.data(), 1, 1));
  ASSERT_TRUE(dib);
  EXPECT_EQ(platform::BlockLockCount(dib.get()), 0);
  const Bytes bytes = BlockBytes(dib.get());
  // One pixel takes three bytes, padded to a stride of 4, after the 40-byte header.
  ASSERT_EQ(bytes.size(), 44u);
  const BITMAPINFOHEADER h = LoadDIBHeader(bytes.data());
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biWidth, 1);
  EXPECT_EQ(h.biHeight, 1);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, 24);
  EXPECT_EQ(h.biCompression, BI_RGB);
  EXPECT_EQ(h.biSizeImage, 4u);
  EXPECT_EQ(h.biXPelsPerMeter, 0);
  EXPECT_EQ(h.biClrUsed, 0u);
  EXPECT_EQ(h.biClrImportant, 0u);
  EXPECT_EQ(Bytes(bytes.begin() + 40, bytes.end()), (Bytes{30, 20, 10, 0}));
}

TEST(ImageToDIB, StoresTheTopRowLastInBlueGreenRedOrder) {
  // 2 x 2: top row red, green; bottom row blue, white. Stride 8.
  const Bytes rgb{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  platform::UniqueBlock dib(ImageToDIB(rgb.data(), 2, 2));
  ASSERT_TRUE(dib);
  const Bytes bytes = BlockBytes(dib.get());
  ASSERT_EQ(bytes.size(), 40u + 16u);
  EXPECT_EQ(LoadDIBHeader(bytes.data()).biSizeImage, 16u);
  EXPECT_EQ(Bytes(bytes.begin() + 40, bytes.end()),
            (Bytes{255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0}));
}

TEST(PackedDIB, RoundTripsAnyImage) {
  // Rows of 3, 9 and 51 bytes need 1, 3 and 1 bytes of padding, which must not come back in the
  // decoded image.
  for (const auto& [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{17, 9}}) {
    const Bytes rgb = processtest::RandomBytes(static_cast<std::size_t>(w) * h * 3, 3);
    platform::UniqueBlock dib(ImageToDIB(rgb.data(), w, h));
    ASSERT_TRUE(dib);
    const Decoded d = Decode(BlockBytes(dib.get()));
    ASSERT_TRUE(d.ok) << GetLastImageError();
    EXPECT_EQ(d.width, w);
    EXPECT_EQ(d.height, h);
    EXPECT_EQ(d.rgb, rgb) << w << "x" << h;
  }
}

TEST(PackedDIBToImage, ReadsIndexedBottomUpAndTopDownRows) {
  // RGBQUAD lists blue first, so entry 1 is blue and entry 2 red. The high half of a byte is the
  // left pixel: 0x12 0x00 reads as blue, red, black.
  const std::vector<RGBQUAD> table{{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}};
  // 4-bit, 3 x 2: stored rows are 4 bytes each; the first stored row is the bottom.
  const Bytes bits{0x12, 0x00, 0, 0, 0x21, 0x10, 0, 0};
  const Decoded up = Decode(MakeDIB(3, 2, 4, BI_RGB, table, bits, 3));
  ASSERT_TRUE(up.ok);
  EXPECT_EQ(up.rgb, (Bytes{255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0, 0}));

  // The same bytes with a negative height: the first stored row is now the top one, and the height
  // is reported as 2.
  const Decoded down = Decode(MakeDIB(3, -2, 4, BI_RGB, table, bits, 3));
  ASSERT_TRUE(down.ok);
  EXPECT_EQ(down.height, 2);
  EXPECT_EQ(down.rgb, (Bytes{0, 0, 255, 255, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255}));
}

TEST(PackedDIBToImage, IndicesPastAShortColourTableAreBlack) {
  // Two table entries, but the 8-bit pixel asks for entry 200.
  const std::vector<RGBQUAD> table{{1, 2, 3, 0}, {4, 5, 6, 0}};
  const Decoded d = Decode(MakeDIB(2, 1, 8, BI_RGB, table, {1, 200, 0, 0}, 2));
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.rgb, (Bytes{6, 5, 4, 0, 0, 0}));
}

TEST(PackedDIBToImage, BitsStartAfterBiSizeAndTheTable) {
  // A larger header (biSize 44): the table still follows the first 40 bytes.
  Bytes dib = MakeDIB(1, 1, 8, BI_RGB, {{9, 8, 7, 0}}, {}, 1);
  BITMAPINFOHEADER h = LoadDIBHeader(dib.data());
  h.biSize = 44;
  StoreDIBHeader(dib.data(), h);
  // The pixels start at 44 + 4 = 48. Reading them at 44 would give index 0xAA, past the one-entry
  // table and so black; a table read at 44 would give the colour AA AA AA.
  dib.insert(dib.end(), {0xAA, 0xAA, 0xAA, 0xAA, 0, 0, 0, 0});
  const Decoded d = Decode(dib);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.rgb, (Bytes{7, 8, 9}));
}

struct BadDIB {
  std::string name;
  Bytes dib;
  ImageError error;
};

class RefusedDIB : public ::testing::TestWithParam<BadDIB> {};

TEST_P(RefusedDIB, GivesNoImageAndLeavesTheSizeAlone) {
  int w = -7, h = -7;
  const long before = platform::LiveBlockCountForTesting();
  EXPECT_EQ(PackedDIBToImage(GetParam().dib.data(), GetParam().dib.size(), &w, &h), nullptr);
  EXPECT_EQ(GetLastImageError(), GetParam().error);
  EXPECT_EQ(platform::LiveBlockCountForTesting(), before);
  EXPECT_EQ(w, -7);
  EXPECT_EQ(h, -7);
}

// RowsPastTheEnd needs 4 rows of 12 bytes, 48, and has 47. TablePastTheEnd implies 256 entries,
// 1024 bytes, and has 4. RunLength8 lacks its table as well, yet gives kErrRleBmp, so the
// compression is judged before the lengths.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedDIB,
    ::testing::Values(
        BadDIB{"RunLength8", MakeDIB(2, 2, 8, BI_RLE8, {}, Bytes(64)), kErrRleBmp},
        BadDIB{"BitFields", MakeDIB(2, 2, 16, BI_BITFIELDS, {}, Bytes(64)), kErrRleBmp},
        BadDIB{"ShorterThanAHeader", Bytes(39), kErrParameter},
        BadDIB{"RowsPastTheEnd", MakeDIB(4, 4, 24, BI_RGB, {}, Bytes(47)), kErrParameter},
        BadDIB{"TablePastTheEnd", MakeDIB(1, 1, 8, BI_RGB, {}, Bytes(4)), kErrParameter},
        BadDIB{"ZeroWidth", MakeDIB(0, 1, 24, BI_RGB, {}, Bytes(4)), kErrParameter},
        BadDIB{"NegativeWidth", MakeDIB(-1, 1, 24, BI_RGB, {}, Bytes(4)), kErrParameter},
        BadDIB{"HugeSize", MakeDIB(1 << 30, 1 << 30, 24, BI_RGB, {}, Bytes(4)), kErrParameter}),
    [](const auto& c) { return c.param.name; });

TEST(PackedDIBToImage, RefusesNullPointers) {
  const Bytes dib = MakeDIB(1, 1, 24, BI_RGB, {}, Bytes(4));
  int w = 0, h = 0;
  EXPECT_EQ(PackedDIBToImage(nullptr, 100, &w, &h), nullptr);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  EXPECT_EQ(PackedDIBToImage(dib.data(), dib.size(), nullptr, &h), nullptr);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
}

TEST(PaletteFromColourTable, CopiesEntriesAsRedGreenBlueWithNoFlags) {
  const Bytes dib =
      MakeDIB(1, 1, 8, BI_RGB, {{1, 2, 3, 0}, {40, 50, 60, 0}, {7, 7, 7, 0}}, Bytes(4), 3);
  // The count of 2 comes from the caller and wins over the three entries that the header states.
  const LOGPALETTE p = PaletteFromColourTable(dib.data(), 2);
  EXPECT_EQ(p.palVersion, 0x300);
  EXPECT_EQ(p.palNumEntries, 2);
  EXPECT_EQ(p.palPalEntry[0].peRed, 3);
  EXPECT_EQ(p.palPalEntry[0].peGreen, 2);
  EXPECT_EQ(p.palPalEntry[0].peBlue, 1);
  EXPECT_EQ(p.palPalEntry[1].peRed, 60);
  EXPECT_EQ(p.palPalEntry[1].peBlue, 40);
  EXPECT_EQ(p.palPalEntry[1].peFlags, 0);
  EXPECT_EQ(p.palPalEntry[2].peRed, 0) << "entries past the count stay empty";
}

TEST(DIBHeader, StrideAndColourTableLength) {
  // Rows are rounded up to whole 32-bit words: 33 pixels of 1 bit need two words, 8 bytes, and so
  // do 9 pixels of 4 bits, 36 bits. A width of 0 or a product past 64 bits gives no value.
  EXPECT_EQ(DIBStride(1, 24), 4u);
  EXPECT_EQ(DIBStride(5, 1), 4u);
  EXPECT_EQ(DIBStride(33, 1), 8u);
  EXPECT_EQ(DIBStride(3, 4), 4u);
  EXPECT_EQ(DIBStride(9, 4), 8u);
  EXPECT_EQ(DIBStride(3, 16), 8u);
  EXPECT_FALSE(DIBStride(0, 24));
  EXPECT_FALSE(DIBStride(INT64_MAX, 32));

  BITMAPINFOHEADER h{};
  h.biBitCount = 4;
  // Without biClrUsed the table has two to the power of the bit count, 16 here; a stated count
  // replaces that, and 24-bit pixels with none stated have no table.
  EXPECT_EQ(DIBColourTableEntries(h), 16u);
  h.biClrUsed = 5;
  EXPECT_EQ(DIBColourTableEntries(h), 5u);
  h.biClrUsed = 0;
  h.biBitCount = 24;
  EXPECT_EQ(DIBColourTableEntries(h), 0u);
}

}  // namespace
