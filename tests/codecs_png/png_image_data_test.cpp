// The image data of written PNG files: the rows filtered as libpng filters
// them, deflated into one stream that is the same on any number of threads
// and that libpng reads back pixel for pixel, for tiny, one-row, one-column,
// many-run and wider-than-a-run images; stops and refusals of the receiver
// while helpers are at work.
#include "imagelib/codecs/png/png_image_data.h"

#include <zlib.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/codecs/png/png_writer.h"
#include "imagelib/core/row_threads.h"
#include "tests/codecs_png/libpng_peer.h"
#include "tests/support/jpeg_png_tiff_image.h"
#include "tests/support/test_paths.h"

namespace {

// Smooth runs with grain, so that every filter wins on some rows.
std::vector<std::uint8_t> PhotoLike(std::size_t bytes, unsigned seed) {
  std::vector<std::uint8_t> data(bytes);
  for (std::size_t i = 0; i < bytes; ++i) {
    // A fixed generator with wrapping unsigned arithmetic, so the same seed gives the same bytes
    // on each run.
    seed = seed * 1103515245 + 12345;
    // Grain is 0 to 2 in the first of every three stretches of 4096 bytes and 0 to 23 in the other
    // two, which mixes calm and noisy rows.
    const unsigned grain = (seed >> 16) % ((i / 4096) % 3 == 0 ? 3 : 24);
    data[i] = static_cast<std::uint8_t>((i / 3) % 251 + (i % 7) * 9 + grain);
  }
  return data;
}

std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& stream, std::size_t size) {
  // The spare byte exposes a stream that is too long: one byte extra gives a length of size + 1,
  // which the callers' size checks reject, and more than that makes uncompress fail and the result
  // empty.
  std::vector<std::uint8_t> out(size + 1);
  uLongf length = static_cast<uLongf>(out.size());
  if (uncompress(out.data(), &length, stream.data(), static_cast<uLong>(stream.size())) != Z_OK) {
    return {};
  }
  out.resize(length);
  return out;
}

// The image data of a file, joined.
std::vector<std::uint8_t> ImageData(const std::string& path) {
  std::vector<std::uint8_t> data;
  for (const auto& chunk : libpngpeer::Chunks(path)) {
    // A PNG may split its zlib stream over several IDAT chunks at any byte, so they only inflate
    // once joined in file order.
    if (chunk.type == "IDAT") data.insert(data.end(), chunk.data.begin(), chunk.data.end());
  }
  return data;
}

// What the receiver was handed: the bytes of all calls joined, and one rowsDone entry per call, so
// that the division into calls can be compared as well.
struct Streamed {
  ImageError code = kErrNone;
  std::vector<std::uint8_t> bytes;
  std::vector<int> rowsDone;
};

Streamed Deflate(const PngRows& rows, int threads) {
  Streamed s;
  s.code = DeflatePngRows(rows, threads, [&](const std::uint8_t* data, std::size_t size, int done) {
    s.bytes.insert(s.bytes.end(), data, data + size);
    s.rowsDone.push_back(done);
    return kErrNone;
  });
  return s;
}

struct Shape {
  const char* name;
  int width;
  int height;
  bool palette;
};

constexpr Shape kShapes[] = {
    {"one pixel", 1, 1, false},         {"tiny", 3, 2, false},
    {"one row", 5000, 1, false},        {"one column", 1, 700, false},
    {"many runs", 300, 1000, false},    {"rows wider than a run", 100000, 3, false},
    {"palette, one pixel", 1, 1, true}, {"palette, many runs", 700, 1200, true},
};

TEST(PngImageData, RowsAreFilteredAsLibpngDoesAndReadBackOnAnyNumberOfThreads) {
  testpaths::ScratchDir dir;
  std::vector<RGBQUAD> palette(256);
  std::vector<png_color> table(256);
  for (int i = 0; i < 256; ++i) {
    // The three ramps differ so that swapped channels show up; the product wraps, index 100 giving
    // 300 - 256 = 44. RGBQUAD starts with blue and png_color with red, hence the copy by field
    // name below.
    palette[i] = RGBQUAD{static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(255 - i),
                         static_cast<std::uint8_t>(i), 0};
    table[i] = png_color{palette[i].rgbRed, palette[i].rgbGreen, palette[i].rgbBlue};
  }
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    const int channels = shape.palette ? 1 : 3;
    const std::size_t rowBytes = static_cast<std::size_t>(shape.width) * channels;
    const auto pixels = PhotoLike(rowBytes * shape.height, 7u + shape.width);

    // libpng's own file of the same pixels: its filtered rows are ours.
    libpngpeer::EncodeOptions options;
    options.width = shape.width;
    options.height = shape.height;
    options.colourType = shape.palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB;
    options.rows = pixels;
    if (shape.palette) options.palette = table;
    const std::string reference = dir.file("libpng.png");
    ASSERT_TRUE(libpngpeer::Encode(reference, options));
    // A filtered row has its filter type byte in front: 300 x 1000 RGB gives (900 + 1) * 1000 =
    // 901000 bytes.
    const std::size_t filteredBytes = (rowBytes + 1) * shape.height;
    // The comparison is made on inflated bytes, because two deflate streams may differ and still
    // hold the same rows. By default libpng leaves palette rows unfiltered and chooses filters row
    // by row for 8-bit RGB, so the shapes cover both.
    const auto filtered = Inflate(ImageData(reference), filteredBytes);
    ASSERT_EQ(filtered.size(), filteredBytes);

    const PngRows rows{pixels.data(), rowBytes, shape.height, channels, !shape.palette, -1};
    // The single-threaded stream is checked against libpng first and then serves as the measure
    // for the other thread counts.
    const Streamed one = Deflate(rows, 1);
    ASSERT_EQ(one.code, kErrNone);
    EXPECT_EQ(Inflate(one.bytes, filteredBytes), filtered);
    ASSERT_FALSE(one.rowsDone.empty());
    EXPECT_EQ(one.rowsDone.back(), shape.height);
    for (int threads : {2, 3, 8}) {
      const Streamed many = Deflate(rows, threads);
      ASSERT_EQ(many.code, kErrNone) << threads;
      EXPECT_TRUE(many.bytes == one.bytes) << threads << " threads wrote other bytes";
      // Equal row counts mean that the calls were cut at the same rows, whatever the number of
      // threads.
      EXPECT_EQ(many.rowsDone, one.rowsDone) << threads;
    }

    // The file as a whole, read back by libpng.
    const std::string path = dir.file("ours.png");
    ASSERT_EQ(shape.palette ? WritePNG8(path.c_str(), pixels.data(), shape.width, shape.height, 256,
                                        palette.data(), 0)
                            : WritePNG24(path.c_str(), pixels.data(), shape.width, shape.height, 0),
              1);
    const auto back = libpngpeer::DecodeRgba(path);
    ASSERT_TRUE(back.has_value());
    for (std::size_t i = 0; i < static_cast<std::size_t>(shape.width) * shape.height; ++i) {
      for (int c = 0; c < 3; ++c) {
        // The comparisons act as 0 or 1 and pick one channel: for c == 1 only the green term is
        // left. The decoded side has 4 bytes per pixel, the RGB source 3.
        const std::uint8_t expected = shape.palette ? table[pixels[i]].red * (c == 0) +
                                                          table[pixels[i]].green * (c == 1) +
                                                          table[pixels[i]].blue * (c == 2)
                                                    : pixels[i * 3 + c];
        ASSERT_EQ(back->rgba[i * 4 + c], expected) << "pixel " << i << " channel " << c;
      }
    }
  }
}

TEST(PngImageData, CompressionLevelIsKeptAndNamedInTheHeader) {
  const auto pixels = PhotoLike(400 * 900 * 3, 3);
  const std::size_t filteredBytes = (400 * 3 + 1) * 900;
  std::size_t previous = 0;
  // The levels must rise, as each size is compared with the one before; level 0 comes first and
  // gives level 1 its stored size to beat.
  for (int level : {0, 1, 6, 9}) {
    SCOPED_TRACE(level);
    const Streamed s = Deflate(PngRows{pixels.data(), 400 * 3, 900, 3, true, level}, 4);
    ASSERT_EQ(s.code, kErrNone);
    EXPECT_EQ(Inflate(s.bytes, filteredBytes).size(), filteredBytes);
    // The first byte of a zlib header: deflate with a 32 KB window.
    EXPECT_EQ(s.bytes[0], 0x78);
    // The two header bytes, read as a big-endian number, must be a multiple of 31: 0x789C is 30876
    // = 31 * 996.
    EXPECT_EQ((s.bytes[0] * 256 + s.bytes[1]) % 31, 0);
    // The top two bits of the second byte name the level class: 0x9C >> 6 is 2, the class of level
    // 6.
    EXPECT_EQ(s.bytes[1] >> 6, level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3);
    if (level == 0) {
      // Stored blocks carry headers of their own, so the stream is larger than its content.
      EXPECT_GT(s.bytes.size(), filteredBytes) << "stored";
    } else {
      EXPECT_LT(s.bytes.size(), previous);
    }
    previous = s.bytes.size();
  }
}

// The receiver ends the writing (a stop, a full disk) at any run, while
// helpers are deflating the runs after it.
TEST(PngImageData, ReceiverEndsTheWritingWhileHelpersWork) {
  const auto pixels = PhotoLike(600 * 1500 * 3, 11);
  const PngRows rows{pixels.data(), 600 * 3, 1500, 3, true, -1};
  for (int threads : {1, 3, 8}) {
    for (int stopAt : {0, 1, 5}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, stop at run " << stopAt);
      int calls = 0;
      const ImageError code =
          DeflatePngRows(rows, threads, [&](const std::uint8_t*, std::size_t, int) {
            // The count before the increment is the index of this call: stopAt 0 fails the first
            // call and leaves calls at 1. For stopAt 5 the image has to yield at least six calls.
            return calls++ == stopAt ? kErrWriteFile : kErrNone;
          });
      // The receiver's own error code comes back to the caller.
      EXPECT_EQ(code, kErrWriteFile);
      EXPECT_EQ(calls, stopAt + 1) << "nothing is handed on after the error";
    }
  }
}

TEST(PngImageData, OneThreadWhereTheCallerIsLimitedToOneAsBatchWorkersAre) {
  const std::vector<std::uint8_t> pixels(4000 * 3 * 3000);
  const PngRows rows{pixels.data(), 4000 * 3, 3000, 3, true, -1};
  EXPECT_EQ(PngDataThreads(rows).start,
            rowthreads::RowThreadsFor(rowthreads::RowThreads(), 3000, 12001));
  // The limit lasts as long as this object, so the unlimited count has to be checked before it is
  // created.
  const rowthreads::RowThreadLimit one(1);
  EXPECT_EQ(PngDataThreads(rows).most, 1);
}

}  // namespace
