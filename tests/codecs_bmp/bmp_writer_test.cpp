/*
 * Holds WriteBMP8 and WriteBMP24 to their contract from several sides: a round trip through
 * ReadBMP, the exact bytes of headers and packed rows, the error left behind by a refused or
 * failed call, and what stays on disk after a stop. Both writers take rows top first without
 * padding, as RGB triples or as one palette index per byte, and return 1 for success and 0 for
 * failure. The reason for a failure is read from GetLastImageError before the next call. The
 * injected write fault and the progress callback are set outside the writers' arguments, so the
 * test that sets one also clears it.
 */
#include "imagelib/codecs/bmp/bmp_writer.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/codecs/bmp/bmp_reader.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/library_call.h"
#include "platform/byte_order.h"
#include "platform/colour_types.h"
#include "tests/support/codecs_bmp_pcx_tga_corpus.h"
#include "tests/support/test_paths.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// RGBQUAD lists blue, green, red, reserved. Since the channels are i, i ^ 0x55 and i ^ 0xFF, no
// entry has two equal ones, and a swapped channel shows at any index: entry 7 is blue 7, green 82,
// red 248.
std::vector<RGBQUAD> TestPalette() {
  std::vector<RGBQUAD> p(256);
  for (int i = 0; i < 256; ++i) {
    p[i] = RGBQUAD{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i ^ 0x55),
                   static_cast<std::uint8_t>(255 - i), 0};
  }
  return p;
}

// With a modulo of 1 << bits the bytes are valid palette indices for that depth. 11 is odd, so
// every index turns up before one repeats: modulo 16 gives 0, 11, 6, 1, 12 and so on.
Bytes Gradient(int width, int height, int channels, int modulo = 256) {
  Bytes b(static_cast<std::size_t>(width) * height * channels);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 11 % modulo);
  return b;
}

// Has no bounds check: assert the size of the file before calling it.
std::uint32_t LE32(const Bytes& b, std::size_t at) { return byteorder::GetLE32(b.data() + at); }

TEST(WriteBMP, EveryDepthReadsBack) {
  testpaths::ScratchDir dir;
  const auto palette = TestPalette();
  for (int bits : {1, 4, 8, 24}) {
    // At every depth each of these widths leaves a row short of a multiple of 4 bytes, so padding
    // is always in play: width 33 takes 5 bytes at 1 bit, padded to 8, and 99 bytes at 24 bits,
    // padded to 100.
    for (int width : {1, 3, 9, 33}) {
      SCOPED_TRACE(testing::Message() << bits << " bits, width " << width);
      const int height = 3;
      const std::string path = dir.file("a.bmp");
      Bytes pixels;
      if (bits == 24) {
        pixels = Gradient(width, height, 3);
        ASSERT_EQ(WriteBMP24(path.c_str(), pixels.data(), width, height), 1);
      } else {
        pixels = Gradient(width, height, 1, 1 << bits);
        ASSERT_EQ(
            WriteBMP8(path.c_str(), pixels.data(), width, height, bits, 1 << bits, palette.data()),
            1);
      }
      EXPECT_EQ(GetLastImageError(), 0);
      const auto d = bptcorpus::Decode(ReadBMP, path);
      ASSERT_TRUE(d.image) << d.error;
      if (bits == 24) {
        EXPECT_EQ(d.rgb, pixels);
        continue;
      }
      // The reader hands back colours, not indices, so each pixel is looked up in the palette that
      // was written.
      for (std::size_t i = 0; i < pixels.size(); ++i) {
        const RGBQUAD& q = palette[pixels[i]];
        ASSERT_EQ(d.rgb[i * 3], q.rgbRed) << i;
        ASSERT_EQ(d.rgb[i * 3 + 1], q.rgbGreen) << i;
        ASSERT_EQ(d.rgb[i * 3 + 2], q.rgbBlue) << i;
      }
    }
  }
}

TEST(WriteBMP, HeadersOfAOnePixelEightBitFile) {
  testpaths::ScratchDir dir;
  const auto palette = TestPalette();
  const Bytes pixel{7};
  const std::string path = dir.file("b.bmp");
  ASSERT_EQ(WriteBMP8(path.c_str(), pixel.data(), 1, 1, 8, 256, palette.data()), 1);
  const Bytes f = bptcorpus::ReadBytes(path);
  // ASSERT, because the fixed offsets read below need a file of this length.
  ASSERT_EQ(f.size(), 1082u);  // headers, 1024 colour bytes, one row of 4 bytes
  EXPECT_EQ(f[0], 'B');
  EXPECT_EQ(f[1], 'M');
  EXPECT_EQ(LE32(f, 2), 1082u);
  EXPECT_EQ(LE32(f, 10), 54u + 1024);
  EXPECT_EQ(LE32(f, 14), 40u);
  EXPECT_EQ(LE32(f, 18), 1u);
  EXPECT_EQ(LE32(f, 22), 1u);
  // Planes and bits per pixel are two-byte fields, so LE32 would mix them together.
  EXPECT_EQ(f[26] | (f[27] << 8), 1);
  EXPECT_EQ(f[28] | (f[29] << 8), 8);
  EXPECT_EQ(LE32(f, 30), 0u);
  EXPECT_EQ(LE32(f, 34), 4u);
  EXPECT_EQ(LE32(f, 46), 256u);
  EXPECT_EQ(LE32(f, 50), 256u);
  // The colour table starts at 54 with 4 bytes an entry, so entry 7 lies at bytes 82 to 85.
  EXPECT_EQ(Bytes(f.begin() + 54 + 7 * 4, f.begin() + 54 + 8 * 4),
            (Bytes{palette[7].rgbBlue, palette[7].rgbGreen, palette[7].rgbRed, 0}));
  EXPECT_EQ(Bytes(f.end() - 4, f.end()), (Bytes{7, 0, 0, 0}));
}

// In the first case the bottom row 4, 5, 6 packs to 0x45 0x60, the odd last pixel taking the high
// half of its byte, and two zero bytes fill the row to 4. In the 1-bit case the top row 1011000011
// becomes 0xB0 0xC0.
TEST(WriteBMP, RowsArePackedHighBitsFirstAndStoredBottomFirst) {
  testpaths::ScratchDir dir;
  const auto palette = TestPalette();
  struct Case {
    const char* what;
    int bits;
    int width;
    Bytes indices;  // two rows
    Bytes rows;     // as stored: the bottom row first
  } const cases[] = {
      {"4 bits, width 3", 4, 3, {1, 2, 3, 4, 5, 6}, {0x45, 0x60, 0, 0, 0x12, 0x30, 0, 0}},
      {"1 bit, width 10",
       1,
       10,
       {1, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
       {0x00, 0x40, 0, 0, 0xB0, 0xC0, 0, 0}},
      {"indices are masked to the depth",
       4,
       2,
       {0x1F, 0x20, 0x03, 0x04},
       {0x34, 0, 0, 0, 0xF0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const std::string path = dir.file("c.bmp");
    ASSERT_EQ(
        WriteBMP8(path.c_str(), c.indices.data(), c.width, 2, c.bits, 1 << c.bits, palette.data()),
        1)
        << c.what;
    const Bytes f = bptcorpus::ReadBytes(path);
    ASSERT_GE(f.size(), c.rows.size()) << c.what;
    // Counting from the end skips the headers and a colour table whose length depends on the
    // depth.
    EXPECT_EQ(Bytes(f.end() - static_cast<long>(c.rows.size()), f.end()), c.rows) << c.what;
  }
  // Without a colour table the pixels start right at 54. Each row is one pixel turned to blue,
  // green, red plus one byte of padding.
  const Bytes rgb{1, 2, 3, 4, 5, 6};
  const std::string path = dir.file("d.bmp");
  ASSERT_EQ(WriteBMP24(path.c_str(), rgb.data(), 1, 2), 1);
  const Bytes f = bptcorpus::ReadBytes(path);
  EXPECT_EQ(Bytes(f.begin() + 54, f.end()), (Bytes{6, 5, 4, 0, 3, 2, 1, 0}));
}

TEST(WriteBMP, ArgumentErrorsGive5AndAMissingFolderGives2) {
  // 192 bytes are plenty for the one-pixel cases. The 65536 x 65536 case would need 12 GiB, so it
  // must be refused before any pixel is read.
  const Bytes px(64 * 3);
  const auto palette = TestPalette();
  const RGBQUAD* pal = palette.data();
  const std::string out = (std::filesystem::temp_directory_path() / "korrin-never.bmp").string();
  struct Case {
    const char* what;
    int (*write)(const Bytes&, const char*, const RGBQUAD*);
  } const cases[] = {
      {"no file name", [](const Bytes& p, const char*,
                          const RGBQUAD*) { return WriteBMP24(nullptr, p.data(), 1, 1); }},
      {"no pixels",
       [](const Bytes&, const char* f, const RGBQUAD*) { return WriteBMP24(f, nullptr, 1, 1); }},
      {"no palette, even at 24 bits",
       [](const Bytes& p, const char* f, const RGBQUAD*) {
         return WriteBMP8(f, p.data(), 1, 1, 24, 0, nullptr);
       }},
      {"depth 2", [](const Bytes& p, const char* f,
                     const RGBQUAD* q) { return WriteBMP8(f, p.data(), 1, 1, 2, 4, q); }},
      {"depth 16", [](const Bytes& p, const char* f,
                      const RGBQUAD* q) { return WriteBMP8(f, p.data(), 1, 1, 16, 0, q); }},
      {"no colours at 8 bits",
       [](const Bytes& p, const char* f, const RGBQUAD* q) {
         return WriteBMP8(f, p.data(), 1, 1, 8, 0, q);
       }},
      {"more colours than the depth holds",
       [](const Bytes& p, const char* f, const RGBQUAD* q) {
         return WriteBMP8(f, p.data(), 1, 1, 4, 17, q);
       }},
      {"width 0",
       [](const Bytes& p, const char* f, const RGBQUAD*) { return WriteBMP24(f, p.data(), 0, 1); }},
      {"negative height", [](const Bytes& p, const char* f,
                             const RGBQUAD*) { return WriteBMP24(f, p.data(), 1, -1); }},
      {"a file beyond 4 GiB", [](const Bytes& p, const char* f,
                                 const RGBQUAD*) { return WriteBMP24(f, p.data(), 65536, 65536); }},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.write(px, out.c_str(), pal), 0) << c.what;
    EXPECT_EQ(GetLastImageError(), kErrParameter) << c.what;
  }
  // A refused call must not even create the file, so the arguments have to be checked before the
  // open.
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(WriteBMP24("/nonexistent/x.bmp", px.data(), 1, 1), 0);
  EXPECT_EQ(GetLastImageError(), kErrOpenFile);
}

// A full disk must never be reported as success: the caller would replace a
// good file with the broken one.
TEST(WriteBMP, FailedWritesGive4) {
  testpaths::ScratchDir dir;
  const auto palette = TestPalette();
  // Far larger than a usual stream buffer, so the device refuses data while rows are still being
  // written. WriteBMP8 below uses the first 240000 bytes as indices.
  const Bytes big = Gradient(600, 400, 3);
  EXPECT_EQ(WriteBMP24("/dev/full", big.data(), 600, 400), 0);
  EXPECT_EQ(GetLastImageError(), kErrWriteFile);
  EXPECT_EQ(WriteBMP8("/dev/full", big.data(), 600, 400, 8, 256, palette.data()), 0);
  EXPECT_EQ(GetLastImageError(), kErrWriteFile);

  // A small file sits in the stream's buffer until the close, where the
  // failure shows for the first time.
  const Bytes small = Gradient(4, 4, 3);
  const std::string path = dir.file("e.bmp");
  SetCodecFileFaultForTesting(CodecFileFault::Write, 60);
  EXPECT_EQ(WriteBMP24(path.c_str(), small.data(), 4, 4), 0);
  EXPECT_EQ(GetLastImageError(), kErrWriteFile);
  EXPECT_EQ(WriteBMP8(path.c_str(), small.data(), 4, 4, 4, 16, palette.data()), 0);
  EXPECT_EQ(GetLastImageError(), kErrWriteFile);
  // The checks above are EXPECT, not ASSERT, so this is reached even when one fails and the fault
  // does not leak into later tests.
  ClearCodecFileFaultForTesting();
}

TEST(WriteBMP, StoppedWriteLeavesThePartialFile) {
  testpaths::ScratchDir dir;
  const Bytes rgb = Gradient(2, 5, 3);
  const std::string path = dir.file("f.bmp");
  // Static, because a lambda passed as a plain function pointer cannot capture a local.
  static std::vector<unsigned> seen;
  seen.clear();
  SetImageProgressCallback([](unsigned current, int total) {
    EXPECT_EQ(total, 5);
    seen.push_back(current);
    // Nonzero goes on and 0 stops, so the write ends at the second report.
    return current < 1 ? 1 : 0;
  });
  EXPECT_EQ(WriteBMP24(path.c_str(), rgb.data(), 2, 5), 0);
  SetImageProgressCallback(nullptr);
  EXPECT_EQ(GetLastImageError(), kErrCancelled);
  EXPECT_EQ(seen, (std::vector<unsigned>{0, 1}));
  // The row just reported is already written when the callback stops the work: two rows of 6
  // bytes, each padded to 8, follow the 54 header bytes.
  EXPECT_EQ(bptcorpus::ReadBytes(path).size(), 54u + 2 * 8);
}

}  // namespace
