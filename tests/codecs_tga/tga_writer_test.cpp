/*
 * Checks WriteTGA24 and WriteTGA8 from two sides: by reading their files back through ReadTGA and
 * by comparing the stored bytes with the expected layout. The other tests cover writes that do not
 * finish: arguments refused, a folder or device that fails, and a progress callback that stops the
 * work. The writers return 1 or 0 and leave the reason in GetLastImageError, which is therefore
 * read right after the call it belongs to. The injected stream fault and the callback stay set
 * from one call to the next, so the tests clear them.
 */
#include "imagelib/codecs/tga/tga_writer.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/codecs/tga/tga_reader.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/library_call.h"
#include "tests/support/codecs_bmp_pcx_tga_corpus.h"
#include "tests/support/test_paths.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// RGBQUAD lists blue first: entry 9 is blue 9, green 246, red 27, and in entry 100 red wraps from
// 300 to 44. The channels run differently so that a swapped pair is noticed.
std::vector<RGBQUAD> TestPalette() {
  std::vector<RGBQUAD> p(256);
  for (int i = 0; i < 256; ++i) {
    p[i] = RGBQUAD{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                   static_cast<std::uint8_t>(i * 3), 0};
  }
  return p;
}

// 13 shares no factor with 256, so any 256 bytes in a row are all different and a shifted byte
// shows up. Byte 20, for instance, is 260 % 256 = 4.
Bytes Gradient(int width, int height, int channels) {
  Bytes b(static_cast<std::size_t>(width) * height * channels);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 13 % 256);
  return b;
}

TEST(WriteTGA, TwentyFourAndEightBitFilesReadBack) {
  testpaths::ScratchDir dir;
  const auto palette = TestPalette();
  // Rows take 21 bytes in 24 bits and 7 in 8 bits, neither a multiple of 4, so row padding in the
  // file would shift the rows after it.
  const int width = 7, height = 3;
  const Bytes rgb = Gradient(width, height, 3);
  const std::string p24 = dir.file("a.tga");
  ASSERT_EQ(WriteTGA24(p24.c_str(), rgb.data(), width, height), 1);
  EXPECT_EQ(GetLastImageError(), 0);
  const auto d24 = bptcorpus::Decode(ReadTGA, p24);
  ASSERT_TRUE(d24.image) << d24.error;
  EXPECT_EQ(d24.rgb, rgb);

  const Bytes indices = Gradient(width, height, 1);
  const std::string p8 = dir.file("b.tga");
  ASSERT_EQ(WriteTGA8(p8.c_str(), indices.data(), width, height, 256, palette.data()), 1);
  const auto d8 = bptcorpus::Decode(ReadTGA, p8);
  ASSERT_TRUE(d8.image) << d8.error;
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const RGBQUAD& q = palette[indices[i]];
    ASSERT_EQ(d8.rgb[i * 3], q.rgbRed) << i;
    ASSERT_EQ(d8.rgb[i * 3 + 1], q.rgbGreen) << i;
    ASSERT_EQ(d8.rgb[i * 3 + 2], q.rgbBlue) << i;
  }
}

TEST(WriteTGA, HeadersAndLayout) {
  testpaths::ScratchDir dir;
  const auto palette = TestPalette();
  const Bytes rgb{1, 2, 3, 4, 5, 6};
  const std::string p24 = dir.file("c.tga");
  ASSERT_EQ(WriteTGA24(p24.c_str(), rgb.data(), 1, 2), 1);
  // Type 2, width 1, height 2, 24 bits and 0x20 for top row first. The rows keep their order,
  // while red and blue change places: 1, 2, 3 is stored as 3, 2, 1.
  EXPECT_EQ(bptcorpus::ReadBytes(p24),
            (Bytes{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 24, 0x20, 3, 2, 1, 6, 5, 4}));

  const Bytes indices{9, 8};
  const std::string p8 = dir.file("d.tga");
  ASSERT_EQ(WriteTGA8(p8.c_str(), indices.data(), 2, 1, 256, palette.data()), 1);
  const Bytes f = bptcorpus::ReadBytes(p8);
  // 256 map entries of 3 bytes make the 768; the fourth byte of an RGBQUAD is not stored.
  ASSERT_EQ(f.size(), 18u + 768 + 2);
  EXPECT_EQ(Bytes(f.begin(), f.begin() + 18),
            (Bytes{0, 1, 1, 0, 0, 0, 1, 24, 0, 0, 0, 0, 2, 0, 1, 0, 8, 0x28}));
  EXPECT_EQ(Bytes(f.begin() + 18 + 9 * 3, f.begin() + 18 + 10 * 3),
            (Bytes{palette[9].rgbBlue, palette[9].rgbGreen, palette[9].rgbRed}));
  EXPECT_EQ(Bytes(f.end() - 2, f.end()), indices);

  const std::string small = dir.file("e.tga");
  // The map is as long as the count passed in: 16 entries, 48 bytes. Indices 9 and 8 still lie
  // inside it.
  ASSERT_EQ(WriteTGA8(small.c_str(), indices.data(), 2, 1, 16, palette.data()), 1);
  EXPECT_EQ(bptcorpus::ReadBytes(small).size(), 18u + 16 * 3 + 2);
}

TEST(WriteTGA, ArgumentErrorsGive5AndAMissingFolderGives2) {
  const Bytes px(16 * 3);
  const auto palette = TestPalette();
  const RGBQUAD* pal = palette.data();
  const char* out = "/tmp/korrin-never-written.tga";
  // One function pointer type fits both writers, which requires lambdas that capture nothing.
  // 65536 is one more than the header's 16-bit size fields can hold.
  struct Case {
    const char* what;
    int (*write)(const Bytes&, const char*, const RGBQUAD*);
  } const cases[] = {
      {"no file name", [](const Bytes& p, const char*,
                          const RGBQUAD*) { return WriteTGA24(nullptr, p.data(), 1, 1); }},
      {"no pixels",
       [](const Bytes&, const char* f, const RGBQUAD*) { return WriteTGA24(f, nullptr, 1, 1); }},
      {"width 0",
       [](const Bytes& p, const char* f, const RGBQUAD*) { return WriteTGA24(f, p.data(), 0, 1); }},
      {"height 0", [](const Bytes& p, const char* f,
                      const RGBQUAD* q) { return WriteTGA8(f, p.data(), 1, 0, 256, q); }},
      {"beyond 16 bits", [](const Bytes& p, const char* f,
                            const RGBQUAD*) { return WriteTGA24(f, p.data(), 65536, 1); }},
      {"no palette", [](const Bytes& p, const char* f,
                        const RGBQUAD*) { return WriteTGA8(f, p.data(), 1, 1, 256, nullptr); }},
      {"no palette entries", [](const Bytes& p, const char* f,
                                const RGBQUAD* q) { return WriteTGA8(f, p.data(), 1, 1, 0, q); }},
      {"more than 256 entries",
       [](const Bytes& p, const char* f, const RGBQUAD* q) {
         return WriteTGA8(f, p.data(), 1, 1, 257, q);
       }},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.write(px, out, pal), 0) << c.what;
    EXPECT_EQ(GetLastImageError(), kErrParameter) << c.what;
  }
  // Bad arguments are refused before the output file is created.
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(WriteTGA24("/nonexistent/x.tga", px.data(), 1, 1), 0);
  EXPECT_EQ(GetLastImageError(), kErrOpenFile);
}

// A full disk must never be reported as success: the caller would replace a
// good file with the broken one.
TEST(WriteTGA, FailedWritesGive4) {
  testpaths::ScratchDir dir;
  const auto palette = TestPalette();
  // 720000 bytes, far more than a usual stream buffer, so the device refuses data while rows are
  // still being written.
  const Bytes big = Gradient(600, 400, 3);
  EXPECT_EQ(WriteTGA24("/dev/full", big.data(), 600, 400), 0);
  EXPECT_EQ(GetLastImageError(), kErrWriteFile);
  EXPECT_EQ(WriteTGA8("/dev/full", big.data(), 600, 400, 256, palette.data()), 0);
  EXPECT_EQ(GetLastImageError(), kErrWriteFile);

  // A small file sits in the stream's buffer until the close, where the
  // failure shows for the first time.
  const Bytes small = Gradient(4, 4, 3);
  const std::string path = dir.file("f.tga");
  // Stays armed for both writers below, until it is cleared at the end of the test.
  SetCodecFileFaultForTesting(CodecFileFault::Write, 30);
  EXPECT_EQ(WriteTGA24(path.c_str(), small.data(), 4, 4), 0);
  EXPECT_EQ(GetLastImageError(), kErrWriteFile);
  EXPECT_EQ(WriteTGA8(path.c_str(), small.data(), 4, 4, 256, palette.data()), 0);
  EXPECT_EQ(GetLastImageError(), kErrWriteFile);
  ClearCodecFileFaultForTesting();
}

TEST(WriteTGA, StoppedWriteLeavesThePartialFile) {
  testpaths::ScratchDir dir;
  const Bytes rgb = Gradient(5, 4, 3);
  const std::string path = dir.file("g.tga");
  // Rows are counted from 0 and reported once written: 0 and 1 go on, 2 stops.
  SetImageProgressCallback([](unsigned current, int total) {
    EXPECT_EQ(total, 4);
    return current < 2 ? 1 : 0;
  });
  EXPECT_EQ(WriteTGA24(path.c_str(), rgb.data(), 5, 4), 0);
  SetImageProgressCallback(nullptr);
  EXPECT_EQ(GetLastImageError(), kErrCancelled);
  // Three rows of 5 pixels follow the header, 63 bytes instead of the full 78. The writer leaves
  // this file in place, so removing it falls to the caller.
  EXPECT_EQ(bptcorpus::ReadBytes(path).size(), 18u + 3 * 5 * 3);
}

}  // namespace
