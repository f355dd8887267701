// ReadJPEG and the getters of what it found: pixels of every colour space,
// comments, density, progress, and the failures.
#include "imagelib/codecs/jpeg/jpeg_reader.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/codecs/jpeg/jpeg_exif.h"
#include "imagelib/codecs/jpeg/jpeg_metadata.h"
#include "imagelib/codecs/jpeg/jpeg_writer.h"
#include "imagelib/core/global_string.h"
#include "imagelib/core/image_memory.h"
#include "platform/memory_block.h"
#include "tests/codecs_jpeg/libjpeg_peer.h"
#include "tests/support/jpeg_png_tiff_image.h"
#include "tests/support/test_paths.h"
#include "tests/support/upright_reference.h"

namespace {

using jpttest::Rgb;

// Binds ReadJPEG to the shared jpttest::Read helper, so a test gets the error, size and pixels of
// one read as a single value.
jpttest::Decoded ReadJpeg(const std::string& path) { return jpttest::Read(ReadJPEG, path); }

jpttest::Decoded ReadJpegScaled(const std::string& path, int eighths) {
  return jpttest::Read(
      [eighths](const char* name, int* w, int* h) { return ReadJPEGScaled(name, eighths, w, h); },
      path);
}

// Text of a block from the getters, and the block freed.
std::string TextOf(platform::BlockHandle block) {
  // A null block turns into a marker text, because building a std::string from a null pointer is
  // undefined; in a list comparison the marker shows up as a readable mismatch.
  if (block == nullptr) return "<no block>";
  // The constructor copies up to the first NUL, and the copy has to exist before the block is
  // unlocked and freed below.
  std::string text(static_cast<const char*>(platform::BlockLock(block)));
  platform::BlockUnlock(block);
  platform::BlockFree(block);
  return text;
}

// Collects the comments of the last read by index, from 0 to the count minus 1. TextOf frees the
// blocks on the way, so the caller owns nothing but the strings.
std::vector<std::string> CommentsRead() {
  std::vector<std::string> comments;
  for (int i = 0; i < GetJPEGCommentCount(); ++i) comments.push_back(TextOf(GetJPEGComment(i)));
  return comments;
}

// A flat picture of one colour, which JPEG keeps exactly at quality 100.
std::vector<std::uint8_t> Flat(int width, int height, std::vector<std::uint8_t> sample) {
  // The length of `sample` sets the number of components: 16 x 16 pixels of a four-byte sample
  // give 1024 bytes.
  std::vector<std::uint8_t> out;
  for (int i = 0; i < width * height; ++i) out.insert(out.end(), sample.begin(), sample.end());
  return out;
}

TEST(JpegReader, GreyFileGivesEqualChannels) {
  testpaths::ScratchDir dir;
  const std::string path = dir.file("grey.jpg");
  std::vector<std::uint8_t> grey(40 * 24);
  // The cast wraps modulo 256, so the ramp repeats with jumps: index 36 gives 252, index 37 gives
  // 259 - 256 = 3.
  for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>(i * 7);
  libjpegpeer::EncodeOptions options;
  options.components = 1;
  options.inputSpace = JCS_GRAYSCALE;
  ASSERT_TRUE(libjpegpeer::Encode(path, grey, 40, 24, options));
  // The expected values are libjpeg's decode of the same file, not the `grey` input, so the loss
  // of JPEG coding plays no part in the exact comparison below.
  const auto peer = libjpegpeer::Decode(path);

  const auto d = ReadJpeg(path);
  ASSERT_EQ(d.error, kErrNone);
  ASSERT_EQ(d.width, 40);
  ASSERT_EQ(d.height, 24);
  // 40 x 24 x 3 = 2880 bytes: three channels even for a grey file, and no padding at the row ends.
  EXPECT_EQ(d.blockSize, 40u * 24 * 3);
  for (std::size_t i = 0; i < peer.samples.size(); ++i) {
    ASSERT_EQ(d.rgb[i * 3], peer.samples[i]) << "pixel " << i;
    ASSERT_EQ(d.rgb[i * 3 + 1], peer.samples[i]);
    ASSERT_EQ(d.rgb[i * 3 + 2], peer.samples[i]);
  }
}

// Four-component files: libjpeg hands over C, M, Y, K; files with an Adobe
// marker store 255 minus the ink, others the ink itself.
// A progressive file is decoded into the coefficients of the whole picture
// first: for four components, more than the copy the decode is reckoned to
// need. They count against the budget, so a read ahead with no room for
// them is refused before libjpeg allocates them; the same picture stored
// in one scan needs no more than the reckoning.
TEST(JpegReader, TheCoefficientsOfAProgressiveFileCountAgainstTheBudget) {
  constexpr int kSide = 256;
  constexpr std::size_t kImage = std::size_t{kSide} * kSide * 3;
  constexpr std::size_t kCoefficients = std::size_t{kSide / 8} * (kSide / 8) * 4 * 64 * 2;
  testpaths::ScratchDir dir;
  const auto readWithin = [](const std::string& path, std::size_t bytes, std::size_t* peak) {
    ImageMemoryBudget budget(bytes, true);
    SetThreadImageMemoryBudget(&budget);
    const auto d = ReadJpeg(path);
    SetThreadImageMemoryBudget(nullptr);
    if (peak != nullptr) *peak = budget.Peak();
    return d.error;
  };
  for (const bool progressive : {true, false}) {
    SCOPED_TRACE(progressive ? "progressive" : "one scan");
    const std::string path = dir.file(progressive ? "progressive.jpg" : "baseline.jpg");
    libjpegpeer::EncodeOptions options;
    options.components = 4;
    options.inputSpace = JCS_CMYK;
    options.fileSpace = JCS_CMYK;
    options.progressive = progressive;
    ASSERT_TRUE(
        libjpegpeer::Encode(path, Flat(kSide, kSide, {0, 40, 80, 0}), kSide, kSide, options));
    const std::size_t reckoned = DecodeCost(kImage) + (64 << 10);
    EXPECT_EQ(readWithin(path, reckoned, nullptr), progressive ? kErrNoMemory : kErrNone);
    std::size_t peak = 0;
    EXPECT_EQ(readWithin(path, reckoned + kCoefficients, &peak), kErrNone);
    if (progressive) {
      EXPECT_GE(peak, kImage + kCoefficients);
    }
    EXPECT_EQ(ReadJpeg(path).error, kErrNone) << "without a budget";
  }
}

// Four-component files: libjpeg hands over C, M, Y, K; files with an Adobe
// marker store 255 minus the ink, others the ink itself.
TEST(JpegReader, FourComponentFilesShowTheirColours) {
  // `stored` is written to the file as it stands, and `expected` is the RGB colour the reader has
  // to make of it, depending on whether the file has an Adobe marker.
  struct Case {
    const char* name;
    J_COLOR_SPACE fileSpace;
    int adobe;
    std::vector<std::uint8_t> stored;  // C, M, Y, K as in the file
    Rgb expected;
  };
  // With the marker a channel is stored value x K / 255: {255, 255, 255, 128} gives 255 x 128 /
  // 255 = 128 in all three. Without it both factors are inverted first: {255, 0, 0, 0} gives red
  // (255 - 255) x 255 / 255 = 0, and 255 for green and blue.
  const std::vector<Case> cases = {
      // Adobe-marked: 255 = no ink. Pure cyan ink over no black.
      {"CMYK with Adobe marker", JCS_CMYK, 1, {0, 255, 255, 255}, {0, 255, 255}},
      {"CMYK with Adobe marker, half black", JCS_CMYK, 1, {255, 255, 255, 128}, {128, 128, 128}},
      {"YCCK (always Adobe-marked)", JCS_YCCK, 1, {255, 0, 255, 255}, {255, 0, 255}},
      // No marker: the values are the inks themselves.
      {"CMYK without marker", JCS_CMYK, 0, {255, 0, 0, 0}, {0, 255, 255}},
      {"CMYK without marker, full black", JCS_CMYK, 0, {0, 0, 0, 255}, {0, 0, 0}},
      {"CMYK without marker, no ink", JCS_CMYK, 0, {0, 0, 0, 0}, {255, 255, 255}},
  };
  testpaths::ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("four.jpg");
    libjpegpeer::EncodeOptions options;
    options.components = 4;
    // The input is CMYK in all cases; for the YCCK case libjpeg converts it while writing.
    options.inputSpace = JCS_CMYK;
    options.fileSpace = c.fileSpace;
    options.adobe = c.adobe;
    ASSERT_TRUE(libjpegpeer::Encode(path, Flat(16, 16, c.stored), 16, 16, options));
    // Makes sure the file really has or lacks the marker, since the expected colour depends on it.
    ASSERT_EQ(libjpegpeer::Decode(path).sawAdobe, c.adobe != 0);

    const auto d = ReadJpeg(path);
    ASSERT_EQ(d.error, kErrNone);
    ASSERT_EQ(d.width, 16);
    // The picture is flat, so one pixel stands for all of them; the tolerance of 2 leaves room for
    // rounding in the colour conversions.
    const Rgb got = d.At(5, 9);
    EXPECT_NEAR(got.r, c.expected.r, 2) << got;
    EXPECT_NEAR(got.g, c.expected.g, 2) << got;
    EXPECT_NEAR(got.b, c.expected.b, 2) << got;
  }
}

TEST(JpegReader, CommentsInFileOrderUpToTheirFirstNul) {
  testpaths::ScratchDir dir;
  const std::string path = dir.file("comments.jpg");
  libjpegpeer::EncodeOptions options;
  // The explicit length 13 keeps the NUL and what follows: 6 letters, the NUL and 6 more letters.
  // Without it the string would end at "second" and the cut at the NUL would go untested.
  options.comments = {"first comment", std::string("second\0hidden", 13), std::string(), "third"};
  ASSERT_TRUE(libjpegpeer::Encode(path, jpttest::TestPicture(8, 8), 8, 8, options));
  ASSERT_EQ(libjpegpeer::Decode(path).comments.size(), 4u) << "the empty marker is in the file";

  // The queue for writing and the list of comments read are separate: the text queued here must
  // not turn up among the comments of the file.
  ClearJPEGComments();
  AddJPEGComment("queued for writing");
  ASSERT_TRUE(ReadJpeg(path).gotImage);
  // The empty marker has no data and gives no entry.
  EXPECT_EQ(CommentsRead(), (std::vector<std::string>{"first comment", "second", "third"}));
  EXPECT_EQ(GetLastImageError(), kErrNone);

  // Three entries make 0 to 2 the valid indices, so 3 is the first one refused.
  EXPECT_EQ(GetJPEGComment(3), nullptr) << "index at the end of the list";
  EXPECT_EQ(GetLastImageError(), kErrParameter);

  // Clearing the queue leaves what the read found.
  ClearJPEGComments();
  EXPECT_EQ(GetJPEGCommentCount(), 3);
}

TEST(JpegReader, FailedReadsLeaveNoComments) {
  testpaths::ScratchDir dir;
  const std::string path = dir.file("one.jpg");
  libjpegpeer::EncodeOptions options;
  options.comments = {"kept"};
  ASSERT_TRUE(libjpegpeer::Encode(path, jpttest::TestPicture(8, 8), 8, 8, options));
  // A successful read has to fill the list first; otherwise the count of 0 after the failed read
  // would prove nothing.
  ASSERT_TRUE(ReadJpeg(path).gotImage);
  ASSERT_EQ(GetJPEGCommentCount(), 1);

  // The file cannot even be opened, yet the read still drops the comments of the one before it.
  EXPECT_EQ(ReadJpeg(dir.file("missing.jpg")).error, kErrOpenFile);
  EXPECT_EQ(GetJPEGCommentCount(), 0);
  EXPECT_EQ(GetJPEGComment(0), nullptr);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
}

TEST(JpegReader, DensityOfTheLastRead) {
  // The first group of numbers goes into the encoder, the second is what GetJPEGDensity has to
  // report after the read.
  struct Case {
    const char* name;
    bool jfif;
    int unit, x, y;
    int expectUnit, expectX, expectY;
  };
  // JPEG density is stored in the JFIF header, so in the last case the 300 x 300 never reaches the
  // file and the getter reports unit 0 and 1 x 1.
  const Case cases[] = {
      {"dots per centimetre", true, 2, 118, 118, 2, 118, 118},
      {"dots per inch, not square", true, 1, 300, 150, 1, 300, 150},
      {"no JFIF marker: libjpeg's defaults", false, 1, 300, 300, 0, 1, 1},
  };
  testpaths::ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("density.jpg");
    libjpegpeer::EncodeOptions options;
    options.jfif = c.jfif;
    options.densityUnit = c.unit;
    options.densityX = c.x;
    options.densityY = c.y;
    ASSERT_TRUE(libjpegpeer::Encode(path, jpttest::TestPicture(8, 8), 8, 8, options));
    ASSERT_TRUE(ReadJpeg(path).gotImage);
    // The unit starts at -1, a value no case expects, so an output left unwritten cannot pass for
    // unit 0.
    int x = 0, y = 0, unit = -1;
    EXPECT_EQ(GetJPEGDensity(&x, &y, &unit), 1);
    EXPECT_EQ(unit, c.expectUnit);
    EXPECT_EQ(x, c.expectX);
    EXPECT_EQ(y, c.expectY);
  }
  // All three outputs are required: one null pointer makes the call return 0 with a parameter
  // error.
  int x = 0, y = 0;
  EXPECT_EQ(GetJPEGDensity(&x, &y, nullptr), 0);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
}

// Photos stored turned or mirrored, written by another encoder with each of
// the 8 EXIF orientations: all read as the same upright picture.
TEST(JpegReader, EveryExifOrientationReadsUpright) {
  for (int orientation = 1; orientation <= 8; ++orientation) {
    const auto d = ReadJpeg(uprightref::OrientedFixture(orientation, ".jpg"));
    ASSERT_TRUE(d.gotImage) << orientation << ": error " << d.error;
    uprightref::ExpectUprightPicture(d.rgb, d.width, d.height, 8,
                                     "orientation " + std::to_string(orientation));
  }
  // The density turns with the picture: stored 100 across, 200 down.
  const auto path = testpaths::Fixtures() / "orientation" / "orientation_6_density.jpg";
  const auto d = ReadJpeg(path.string());
  ASSERT_TRUE(d.gotImage) << d.error;
  EXPECT_EQ(d.width, 48);
  int x = 0, y = 0, unit = 0;
  ASSERT_EQ(GetJPEGDensity(&x, &y, &unit), 1);
  EXPECT_EQ(unit, 1);
  // The two densities differ, so a reader that turned the pixels but forgot to swap the densities
  // would be noticed.
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 100);
}

// EXIF blocks as APP1 data: where the tag is found and what is ignored.
TEST(JpegReader, ExifOrientationOfAnApp1Block) {
  // "Exif", 0, 0, a TIFF header and one directory entry (tag, type, count,
  // value), in either byte order.
  auto block = [](bool big, int tag, int type, int value, int directoryAt = 8) {
    // TIFF offsets count from the byte after this six-byte signature, so the default directory
    // offset of 8 means byte 14 of the block, right behind the TIFF header.
    std::vector<std::uint8_t> b = {'E', 'x', 'i', 'f', 0, 0};
    // Both writers follow the byte order chosen by `big`: 0x0112 becomes 01 12 in big-endian and
    // 12 01 in little-endian. u32 is built from two u16 calls, so the order of the halves must be
    // switched as well.
    auto u16 = [&](int v) {
      if (big) {
        b.push_back(static_cast<std::uint8_t>(v >> 8));
        b.push_back(static_cast<std::uint8_t>(v));
      } else {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
      }
    };
    auto u32 = [&](int v) {
      if (big) {
        u16(v >> 16), u16(v & 0xFFFF);
      } else {
        u16(v & 0xFFFF), u16(v >> 16);
      }
    };
    b.push_back(big ? 'M' : 'I');
    b.push_back(big ? 'M' : 'I');
    u16(42);
    u32(directoryAt);
    // Two entries of 12 bytes follow the count, which makes the whole block 6 + 8 + 2 + 24 = 40
    // bytes long.
    u16(2);
    u16(0x010F), u16(2), u32(4), u32(0);  // another tag first
    // A SHORT fills the first two bytes of the four-byte value field in either byte order; the
    // final zero pads the field.
    u16(tag), u16(type), u32(1), u16(value), u16(0);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> data;
    int expected;
  };
  auto cut = [](std::vector<std::uint8_t> b, std::size_t n) {
    b.resize(n);
    return b;
  };
  // Changes one letter of the signature and leaves a valid directory behind it, so the signature
  // alone decides the result.
  auto signature = block(false, 0x0112, 3, 6);
  signature[0] = 'e';
  // 1, the upright orientation, is the answer whenever the tag is unusable. With type 4 the
  // little-endian bytes would still read as 6, so the type has to be checked. Cutting at 36 of 40
  // bytes removes the value field of the second entry, and cutting at 9 leaves the byte order mark
  // and one more byte.
  const Case cases[] = {
      {"little-endian", block(false, 0x0112, 3, 6), 6},
      {"big-endian", block(true, 0x0112, 3, 8), 8},
      {"value outside 1 to 8", block(false, 0x0112, 3, 9), 1},
      {"value 0", block(false, 0x0112, 3, 0), 1},
      {"not a SHORT", block(false, 0x0112, 4, 6), 1},
      {"another tag only", block(false, 0x0113, 3, 6), 1},
      {"directory past the end", block(false, 0x0112, 3, 6, 5000), 1},
      {"entry cut short", cut(block(false, 0x0112, 3, 6), 36), 1},
      {"no TIFF header", cut(block(false, 0x0112, 3, 6), 9), 1},
      {"not an EXIF block", signature, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExifOrientation(c.data.data(), c.data.size()), c.expected) << c.what;
  }
  EXPECT_EQ(ExifOrientation(nullptr, 0), 1);
}

TEST(JpegReader, ProgressBeforeEachRow) {
  testpaths::ScratchDir dir;
  const std::string path = dir.file("rows.jpg");
  ASSERT_TRUE(libjpegpeer::Encode(path, jpttest::TestPicture(20, 13), 20, 13, {}));
  // Has to exist before the read starts, as it records the progress calls made during its
  // lifetime.
  jpttest::ScopedProgress progress;
  ASSERT_TRUE(ReadJpeg(path).gotImage);
  ASSERT_EQ(progress.calls().size(), 13u);
  for (unsigned i = 0; i < 13; ++i) {
    // The row index counts from 0 and the total stays the same, so the calls run from (0, 13) to
    // (12, 13).
    EXPECT_EQ(progress.calls()[i], std::make_pair(i, 13));
  }
}

TEST(JpegReader, StoppedByTheCallbackGivesNoImage) {
  testpaths::ScratchDir dir;
  const std::string path = dir.file("rows.jpg");
  ASSERT_TRUE(libjpegpeer::Encode(path, jpttest::TestPicture(20, 13), 20, 13, {}));
  // Taken before the stopped reads, so that the check at the end shows that neither of them left
  // an image block behind.
  const long blocks = platform::LiveBlockCountForTesting();
  // Stops at the first call, which reports row 0, and in the middle of the picture, at the call
  // for row 6.
  for (int stopAt : {1, 7}) {
    jpttest::ScopedProgress progress(stopAt);
    const auto d = ReadJpeg(path);
    EXPECT_EQ(d.error, kErrCancelled);
    EXPECT_FALSE(d.gotImage);
    EXPECT_EQ(d.width, 0);
    // No call may follow the one that asked for the stop.
    EXPECT_EQ(static_cast<int>(progress.calls().size()), stopAt);
  }
  EXPECT_EQ(platform::LiveBlockCountForTesting(), blocks);
}

TEST(JpegReader, Failures) {
  testpaths::ScratchDir dir;
  const std::string good = dir.file("good.jpg");
  ASSERT_TRUE(libjpegpeer::Encode(good, jpttest::TestPicture(16, 16), 16, 16, {}));
  const auto bytes = jpttest::ReadFileBytes(good);
  const std::string notJpeg = dir.file("not.jpg");
  jpttest::WriteFileBytes(notJpeg, {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0});
  const std::string headerOnly = dir.file("header.jpg");
  // The first 20 bytes are the two-byte start marker and the 18-byte JFIF segment, so the file
  // begins as a proper JPEG but ends before any image is described.
  jpttest::WriteFileBytes(headerOnly, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 20));
  const std::string empty = dir.file("empty.jpg");
  jpttest::WriteFileBytes(empty, {});

  const long blocks = platform::LiveBlockCountForTesting();
  int w = 0, h = 0;
  EXPECT_EQ(ReadJPEG(nullptr, &w, &h), nullptr);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  // The path is good here, so the missing width pointer is the reason for the refusal.
  EXPECT_EQ(ReadJPEG(good.c_str(), nullptr, &h), nullptr);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  EXPECT_EQ(ReadJpeg(dir.file("missing.jpg")).error, kErrOpenFile);
  EXPECT_EQ(ReadJpeg(notJpeg).error, kErrInvalidJpeg);
  EXPECT_EQ(ReadJpeg(headerOnly).error, kErrInvalidJpeg);
  EXPECT_EQ(ReadJpeg(empty).error, kErrInvalidJpeg);

  // Makes the next block allocation fail. The hook is switched off with 0 right after the read, or
  // it could reach into later calls.
  platform::FailNthBlockAllocationForTesting(1);
  const auto noMemory = ReadJpeg(good);
  platform::FailNthBlockAllocationForTesting(0);
  EXPECT_EQ(noMemory.error, kErrNoMemory);
  EXPECT_FALSE(noMemory.gotImage);
  // Covers all the failures above, the failed allocation included.
  EXPECT_EQ(platform::LiveBlockCountForTesting(), blocks);

  // A working call after the failures resets the error.
  EXPECT_EQ(ReadJpeg(good).error, kErrNone);
}

TEST(JpegReader, FileCutShortKeepsWhatArrived) {
  // libjpeg treats a file that ends early as a warning and fills the rest.
  testpaths::ScratchDir dir;
  const std::string good = dir.file("good.jpg");
  ASSERT_TRUE(libjpegpeer::Encode(good, jpttest::TestPicture(64, 64), 64, 64, {}));
  auto bytes = jpttest::ReadFileBytes(good);
  // The file is baseline, so its data runs from the top of the picture down, and the missing third
  // belongs to the lower rows.
  bytes.resize(bytes.size() * 2 / 3);
  const std::string cut = dir.file("cut.jpg");
  jpttest::WriteFileBytes(cut, bytes);
  // The peer decoder counts the early end as a failure, so the cut file is compared with our own
  // read of the whole one.
  const auto whole = ReadJpeg(good);
  const auto d = ReadJpeg(cut);
  ASSERT_EQ(d.error, kErrNone);
  ASSERT_EQ(d.width, 64);
  EXPECT_EQ(d.At(3, 2), whole.At(3, 2)) << "the top rows arrived";
}

}  // namespace

// A reduced read is the whole picture at an eighth of its size or more: at
// 8/8 the pixels of ReadJPEG, at 1/8 each pixel the mean of its 8 x 8 block;
// a turned photo is upright at any scale, and the size comes from the
// headers alone. What the thread kept of the last whole read stays.
TEST(JpegReader, ScaledReadsAreTheWholePictureSmaller) {
  testpaths::ScratchDir dir;
  const std::string path = dir.file("photo.jpg");
  constexpr int kWidth = 100;
  constexpr int kHeight = 60;
  libjpegpeer::EncodeOptions options;
  options.comments = {"scaled"};
  ASSERT_TRUE(
      libjpegpeer::Encode(path, jpttest::TestPicture(kWidth, kHeight), kWidth, kHeight, options));
  const auto whole = ReadJpeg(path);
  ASSERT_TRUE(whole.gotImage);
  for (int eighths : {1, 2, 3, 4, 8}) {
    const auto d = ReadJpegScaled(path, eighths);
    ASSERT_TRUE(d.gotImage) << eighths << ": error " << d.error;
    EXPECT_EQ(d.width, (kWidth * eighths + 7) / 8) << eighths;
    EXPECT_EQ(d.height, (kHeight * eighths + 7) / 8) << eighths;
    if (eighths == 8) {
      EXPECT_EQ(d.rgb, whole.rgb);
    }
    if (eighths != 1) continue;
    for (auto [bx, by] : {std::pair{0, 0}, {5, 3}, {11, 6}}) {
      // Luma is stored at full resolution: its DC term is the block's mean.
      const auto luma = [](Rgb c) { return (c.r * 299 + c.g * 587 + c.b * 114) / 1000; };
      int sum = 0;
      for (int y = by * 8; y < by * 8 + 8; ++y) {
        for (int x = bx * 8; x < bx * 8 + 8; ++x) sum += luma(whole.At(x, y));
      }
      EXPECT_NEAR(luma(d.At(bx, by)), sum / 64, 4) << bx << "," << by;
    }
  }
  EXPECT_EQ(CommentsRead(), std::vector<std::string>{"scaled"});

  // Orientation 6: stored 32 across and 48 down, upright 48 x 32.
  const std::string turned = uprightref::OrientedFixture(6, ".jpg");
  const auto upright = ReadJpeg(uprightref::OrientedFixture(1, ".jpg"));
  int w = 0, h = 0;
  ASSERT_TRUE(ReadJPEGSize(turned.c_str(), &w, &h)) << GetLastImageError() << " " << turned;
  EXPECT_EQ(w, 48);
  EXPECT_EQ(h, 32);
  const auto half = ReadJpegScaled(turned, 4);
  ASSERT_TRUE(half.gotImage) << half.error;
  ASSERT_EQ(half.width, 24);
  ASSERT_EQ(half.height, 16);
  // The middle of the first colour block (top left) and of the last.
  for (auto [x, y] : {std::pair{4, 4}, {20, 12}}) {
    const Rgb got = half.At(x, y);
    const Rgb want = upright.At(x * 2, y * 2);
    EXPECT_NEAR(got.r, want.r, 24) << x << "," << y;
    EXPECT_NEAR(got.g, want.g, 24) << x << "," << y;
    EXPECT_NEAR(got.b, want.b, 24) << x << "," << y;
  }
  EXPECT_EQ(CommentsRead(), std::vector<std::string>{}) << "of the last whole read";

  const long blocks = platform::LiveBlockCountForTesting();
  for (int eighths : {0, 9}) {
    EXPECT_EQ(ReadJPEGScaled(path.c_str(), eighths, &w, &h), nullptr);
    EXPECT_EQ(GetLastImageError(), kErrParameter) << eighths;
  }
  EXPECT_FALSE(ReadJPEGSize(dir.file("missing.jpg").c_str(), &w, &h));
  EXPECT_EQ(GetLastImageError(), kErrOpenFile);
  EXPECT_EQ(w, 0);
  const std::string notJpeg = dir.file("not.jpg");
  jpttest::WriteFileBytes(notJpeg, {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0});
  EXPECT_FALSE(ReadJPEGSize(notJpeg.c_str(), &w, &h));
  EXPECT_EQ(GetLastImageError(), kErrInvalidJpeg);
  EXPECT_EQ(platform::LiveBlockCountForTesting(), blocks);
}
