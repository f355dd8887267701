/*
 * Checks the PCX run encoder on its own and the files that WritePCX24 and WritePCX8 produce.
 * Generated pixels are written to a scratch folder, then either decoded with ReadPCX and compared
 * with the input or read as raw bytes and compared with the expected layout. The remaining tests
 * cover bad arguments, failing writes and a stop from the progress callback. The callback and the
 * file fault outlast a single call, so each has to be cleared again within the test that sets it.
 */
#include "imagelib/codecs/pcx/pcx_writer.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/codecs/pcx/pcx_line_codec.h"
#include "imagelib/codecs/pcx/pcx_reader.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/library_call.h"
#include "tests/support/codecs_bmp_pcx_tga_corpus.h"
#include "tests/support/test_paths.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The encoder gets only a pointer for its output, not a size, so the bound has to cover the worst
// case before the call. The buffer is then cut to the length the encoder returns.
Bytes Encode(const Bytes& plane) {
  Bytes out(PcxEncodedBound(plane.size()));
  out.resize(EncodePcxPlane(plane.data(), plane.size(), out.data()));
  return out;
}

// RGBQUAD lists blue first, so entry i is red i, green i / 2 and blue 255 - i. Entry 32 is red 32,
// green 16, blue 223: swapped channels show up in a comparison.
std::vector<RGBQUAD> TestPalette() {
  std::vector<RGBQUAD> p(256);
  for (int i = 0; i < 256; ++i) {
    p[i] = RGBQUAD{static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i / 2),
                   static_cast<std::uint8_t>(i), 0};
  }
  return p;
}

// The values run 0, 1, 2, 4, 5, 7 and so on up to 250, and neighbours always differ. From byte 138
// on (138 * 7 / 5 = 193) some are 0xC0 or above and need a count byte even when single.
Bytes Gradient(int width, int height, int channels) {
  Bytes b(static_cast<std::size_t>(width) * height * channels);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>((i * 7) / 5 % 251);
  return b;
}

TEST(EncodePcxPlane, RunsAndSingleBytes) {
  struct Case {
    const char* what;
    Bytes in;
    Bytes out;
  } const cases[] = {
      {"100 x 0xC5: runs of 63 and 37", Bytes(100, 0xC5), {0xFF, 0xC5, 0xE5, 0xC5}},
      {"64 x 0x41: a full run, then the single byte as itself",
       Bytes(64, 0x41),
       {0xFF, 0x41, 0x41}},
      {"a single 0xC5 needs a count", {0xC5}, {0xC1, 0xC5}},
      {"a single 0x41 is itself", {0x41}, {0x41}},
      {"mixed", {1, 1, 2, 0xC0, 0xC0, 0xC0}, {0xC2, 1, 2, 0xC3, 0xC0}},
  };
  // A count byte is 0xC0 plus the run length, at most 63. 100 bytes therefore split into 0xC0 + 63
  // = 0xFF and 0xC0 + 37 = 0xE5.
  for (const auto& c : cases) EXPECT_EQ(Encode(c.in), c.out) << c.what;
}

TEST(WritePCX, TwentyFourAndEightBitFilesReadBack) {
  testpaths::ScratchDir dir;
  const auto palette = TestPalette();
  // Odd widths need a padding byte on each line and width 64 does not; the padding must not appear
  // in the decoded picture.
  for (int width : {1, 3, 64, 101}) {
    SCOPED_TRACE(width);
    const int height = 5;
    const Bytes rgb = Gradient(width, height, 3);
    const std::string p24 = dir.file("a.pcx");
    ASSERT_EQ(WritePCX24(p24.c_str(), rgb.data(), width, height), 1);
    EXPECT_EQ(GetLastImageError(), 0);
    const auto d24 = bptcorpus::Decode(ReadPCX, p24);
    ASSERT_TRUE(d24.image) << d24.error;
    EXPECT_EQ(d24.rgb, rgb);

    const Bytes indices = Gradient(width, height, 1);
    const std::string p8 = dir.file("b.pcx");
    ASSERT_EQ(WritePCX8(p8.c_str(), indices.data(), width, height, palette.data()), 1);
    const auto d8 = bptcorpus::Decode(ReadPCX, p8);
    ASSERT_TRUE(d8.image) << d8.error;
    // The reader returns colours and not indices, so each index goes through the palette before
    // the comparison.
    for (std::size_t i = 0; i < indices.size(); ++i) {
      const RGBQUAD& q = palette[indices[i]];
      ASSERT_EQ(d8.rgb[i * 3], q.rgbRed) << i;
      ASSERT_EQ(d8.rgb[i * 3 + 1], q.rgbGreen) << i;
      ASSERT_EQ(d8.rgb[i * 3 + 2], q.rgbBlue) << i;
    }
  }
}

TEST(WritePCX, HeaderLinePaddingAndPaletteBlock) {
  testpaths::ScratchDir dir;
  const auto palette = TestPalette();
  const Bytes indices{0x10, 0x20, 0x30};
  const std::string path = dir.file("c.pcx");
  ASSERT_EQ(WritePCX8(path.c_str(), indices.data(), 3, 1, palette.data()), 1);
  const Bytes f = bptcorpus::ReadBytes(path);
  // The three pixels and one padding byte are all below 0xC0 with no two neighbours alike, so the
  // line takes exactly four bytes. The palette marker thus lands at 128 + 4 = 132.
  ASSERT_EQ(f.size(), 128u + 4 + 769);
  const Bytes fields(f.begin(), f.begin() + 16);
  EXPECT_EQ(fields, (Bytes{10, 5, 1, 8, 0, 0, 0, 0, 2, 0, 0, 0, 96, 0, 96, 0}));
  EXPECT_EQ(f[65], 1);                 // planes
  EXPECT_EQ(f[66] | (f[67] << 8), 4);  // bytes per line: width rounded up to even
  EXPECT_EQ(f[68] | (f[69] << 8), 1);
  EXPECT_EQ(Bytes(f.begin() + 128, f.begin() + 132), (Bytes{0x10, 0x20, 0x30, 0x00}));
  EXPECT_EQ(f[132], 12);
  // The file stores red, green, blue, the reverse of RGBQUAD. Entry 32 starts at 133 + 96 = 229.
  EXPECT_EQ(f[133 + 0x20 * 3], palette[0x20].rgbRed);
  EXPECT_EQ(f[134 + 0x20 * 3], palette[0x20].rgbGreen);
  EXPECT_EQ(f[135 + 0x20 * 3], palette[0x20].rgbBlue);
}

TEST(WritePCX, ArgumentErrorsGive5AndAMissingFolderGives2) {
  const Bytes px(16 * 3);
  const auto palette = TestPalette();
  EXPECT_EQ(WritePCX24(nullptr, px.data(), 1, 1), 0);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  EXPECT_EQ(WritePCX24("/tmp/x.pcx", nullptr, 1, 1), 0);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  EXPECT_EQ(WritePCX8("/tmp/x.pcx", px.data(), 1, 1, nullptr), 0);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  EXPECT_EQ(WritePCX24("/tmp/x.pcx", px.data(), 0, 1), 0);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  // An odd width is rounded up to 65536, one more than the 16-bit field can hold. The buffer has
  // just 48 bytes, so the width has to be refused before any pixels are read.
  EXPECT_EQ(WritePCX24("/tmp/x.pcx", px.data(), 65535, 1), 0) << "bytes per line would overflow";
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  EXPECT_EQ(WritePCX8("/nonexistent/x.pcx", px.data(), 1, 1, palette.data()), 0);
  EXPECT_EQ(GetLastImageError(), kErrOpenFile);
}

// A full disk must never be reported as success: the caller would replace a
// good file with the broken one.
TEST(WritePCX, FailedWritesGive4) {
  testpaths::ScratchDir dir;
  const auto palette = TestPalette();
  const Bytes big = Gradient(600, 400, 3);
  // On Linux, writing to /dev/full fails as on a disk without space. The picture is 720000 bytes
  // before encoding.
  EXPECT_EQ(WritePCX24("/dev/full", big.data(), 600, 400), 0);
  EXPECT_EQ(GetLastImageError(), kErrWriteFile);
  EXPECT_EQ(WritePCX8("/dev/full", big.data(), 600, 400, palette.data()), 0);
  EXPECT_EQ(GetLastImageError(), kErrWriteFile);

  // A small file sits in the stream's buffer until the close, where the
  // failure shows for the first time.
  const Bytes small = Gradient(4, 4, 3);
  const std::string path = dir.file("d.pcx");
  SetCodecFileFaultForTesting(CodecFileFault::Write, 100);
  EXPECT_EQ(WritePCX24(path.c_str(), small.data(), 4, 4), 0);
  EXPECT_EQ(GetLastImageError(), kErrWriteFile);
  EXPECT_EQ(WritePCX8(path.c_str(), small.data(), 4, 4, palette.data()), 0);
  EXPECT_EQ(GetLastImageError(), kErrWriteFile);
  // The fault stays set across both writes above. The checks are EXPECT and not ASSERT, so this
  // line is reached even when one fails.
  ClearCodecFileFaultForTesting();
}

TEST(WritePCX, StoppedWriteClosesTheFileWithItsPalette) {
  testpaths::ScratchDir dir;
  const auto palette = TestPalette();
  const Bytes indices(8 * 6, 0x33);
  const std::string path = dir.file("e.pcx");
  // Goes on after row 0 and stops at row 1, which has been written by then. The file must
  // therefore hold two of the six rows and still end in its palette.
  SetImageProgressCallback([](unsigned current, int) { return current < 1 ? 1 : 0; });
  EXPECT_EQ(WritePCX8(path.c_str(), indices.data(), 8, 6, palette.data()), 0);
  SetImageProgressCallback(nullptr);
  EXPECT_EQ(GetLastImageError(), kErrCancelled);
  const Bytes f = bptcorpus::ReadBytes(path);
  // Header, two encoded rows of (0xC8, 0x33), the palette block.
  ASSERT_EQ(f.size(), 128u + 2 * 2 + 769);
  EXPECT_EQ(f[132], 12);
}

}  // namespace
