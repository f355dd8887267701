// WriteJPEG: what libjpeg finds in the files it writes, the comment queue,
// progress and stops, and writes that fail on the way to the disk.
#include "imagelib/codecs/jpeg/jpeg_writer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/codecs/jpeg/jpeg_metadata.h"
#include "imagelib/codecs/jpeg/jpeg_reader.h"
#include "imagelib/core/library_state.h"
#include "tests/codecs_jpeg/libjpeg_peer.h"
#include "tests/support/jpeg_png_tiff_image.h"
#include "tests/support/test_paths.h"

namespace {

// WriteJPEG takes quality before colour and progressive; quality comes last here so that a test
// can leave it at 90. The vector must hold width x height x 3 bytes unless the sizes are meant to
// be refused.
int Write(const std::string& path, const std::vector<std::uint8_t>& rgb, int width, int height,
          int color = 1, int progressive = 0, int quality = 90) {
  return WriteJPEG(path.c_str(), rgb.data(), width, height, quality, color, progressive);
}

// The comment queue outlives a write, so it is emptied on both sides of a test; otherwise comments
// queued by one test would turn up in the files of the next.
class JpegWriter : public ::testing::Test {
 protected:
  void SetUp() override { ClearJPEGComments(); }
  void TearDown() override { ClearJPEGComments(); }
  testpaths::ScratchDir dir_;
};

TEST_F(JpegWriter, ColourAndGreyBaselineAndProgressive) {
  const int w = 67, h = 45;  // not multiples of the block size
  const auto rgb = jpttest::TestPicture(w, h);
  struct Case {
    const char* name;
    int color, progressive;
  };
  for (const Case c : {Case{"colour baseline", 1, 0}, Case{"colour progressive", 1, 1},
                       Case{"grey baseline", 0, 0}, Case{"grey progressive", 0, 1}}) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.file("out.jpg");
    EXPECT_EQ(Write(path, rgb, w, h, c.color, c.progressive, 95), 1);
    EXPECT_EQ(GetLastImageError(), kErrNone);
    const auto peer = libjpegpeer::Decode(path);
    ASSERT_TRUE(peer.ok);
    EXPECT_EQ(peer.width, w);
    EXPECT_EQ(peer.height, h);
    EXPECT_EQ(peer.components, c.color != 0 ? 3 : 1);
    EXPECT_EQ(peer.progressive, c.progressive != 0);
    // The density states no unit and a square aspect.
    EXPECT_TRUE(peer.sawJfif);
    EXPECT_EQ(peer.densityUnit, 0);
    EXPECT_EQ(peer.densityX, 1);
    EXPECT_EQ(peer.densityY, 1);

    // Grey is left out because the options describe three-component RGB input; its sample values
    // have a test of their own.
    if (c.color != 0) {
      // The same picture as libjpeg makes of the rows with the same settings.
      libjpegpeer::EncodeOptions options;
      options.quality = 95;
      options.progressive = c.progressive != 0;
      const std::string direct = dir_.file("direct.jpg");
      ASSERT_TRUE(libjpegpeer::Encode(direct, rgb, w, h, options));
      // Decoded samples are compared, not file bytes, so the two files may differ in their
      // markers. EXPECT_TRUE on the comparison keeps a mismatch from printing both sample arrays.
      EXPECT_TRUE(peer.samples == libjpegpeer::Decode(direct).samples);
    }
  }
}

TEST_F(JpegWriter, TheDensityAskedForIsTheDensityReadBack) {
  const int w = 16, h = 8;
  const auto rgb = jpttest::TestPicture(w, h);
  LibraryThreadState& state = ThreadState();
  struct Case {
    int unit, x, y;
  };
  // In JFIF, unit 1 is dots per inch and 2 is dots per centimetre. The unequal x and y of the
  // first two cases show up swapped axes.
  for (const Case c : {Case{1, 300, 150}, Case{2, 118, 47}, Case{0, 1, 1}}) {
    SCOPED_TRACE(c.unit);
    state.jpegWriteDensityUnit = c.unit;
    state.jpegWriteDensityX = c.x;
    state.jpegWriteDensityY = c.y;
    const std::string path = dir_.file("dense.jpg");
    ASSERT_EQ(Write(path, rgb, w, h), 1);
    const auto peer = libjpegpeer::Decode(path);
    ASSERT_TRUE(peer.ok);
    EXPECT_EQ(peer.densityUnit, c.unit);
    EXPECT_EQ(peer.densityX, c.x);
    EXPECT_EQ(peer.densityY, c.y);
    // GetJPEGDensity takes no path: it tells what an earlier read found, so ReadJPEG has to come
    // first.
    ASSERT_EQ(jpttest::Read(ReadJPEG, path).error, kErrNone);
    int x = 0, y = 0, unit = -1;
    ASSERT_EQ(GetJPEGDensity(&x, &y, &unit), 1);
    EXPECT_EQ(unit, c.unit);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  // The density settings belong to the thread and stay in force after a write; the first test
  // expects the values restored here, no unit and 1:1.
  state.jpegWriteDensityUnit = 0;
  state.jpegWriteDensityX = 1;
  state.jpegWriteDensityY = 1;
}

TEST_F(JpegWriter, GreyUsesTheWeightedSumTruncated) {
  struct Case {
    std::vector<std::uint8_t> rgb;
    int grey;
  };
  // 0.299 x 255 = 76.245; 0.587 x 255 = 149.685; 0.114 x 255 = 29.07;
  // 0.299 x 10 + 0.587 x 200 + 0.114 x 30 = 123.82.
  const Case cases[] = {
      {{255, 0, 0}, 76}, {{0, 255, 0}, 149}, {{0, 0, 255}, 29}, {{10, 200, 30}, 123}};
  for (const Case& c : cases) {
    const int w = 16, h = 16;
    std::vector<std::uint8_t> rgb;
    // A flat picture has at most one non-zero coefficient per block, and quality 100 quantises by
    // 1, so the grey value comes back exactly and can be compared without a tolerance.
    for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), c.rgb.begin(), c.rgb.end());
    const std::string path = dir_.file("grey.jpg");
    ASSERT_EQ(Write(path, rgb, w, h, 0, 0, 100), 1);
    const auto peer = libjpegpeer::Decode(path);
    ASSERT_TRUE(peer.ok);
    ASSERT_EQ(peer.outputComponents, 1);
    // Index 100 is row 6, column 4 of the flat picture. Green and the mixed colour tell truncation
    // from rounding: 149.685 must give 149, not 150, and 123.82 must give 123, not 124. The casts
    // make the bytes print as numbers.
    EXPECT_EQ(peer.samples[100], c.grey)
        << int(c.rgb[0]) << "," << int(c.rgb[1]) << "," << int(c.rgb[2]);
  }
}

TEST_F(JpegWriter, QueuedCommentsGoIntoEveryFileUntilCleared) {
  AddJPEGComment("first");
  AddJPEGComment("");
  AddJPEGComment("second, longer comment");
  const auto rgb = jpttest::TestPicture(8, 8);
  const std::string a = dir_.file("a.jpg");
  const std::string b = dir_.file("b.jpg");
  ASSERT_EQ(Write(a, rgb, 8, 8), 1);
  ASSERT_EQ(Write(b, rgb, 8, 8), 1);
  const std::vector<std::string> expected = {"first", "second, longer comment"};
  EXPECT_EQ(libjpegpeer::Decode(a).comments, expected) << "the empty one has no marker";
  EXPECT_EQ(libjpegpeer::Decode(b).comments, expected) << "the queue stays";

  // Read back, the comments come out as they went in.
  ASSERT_TRUE(jpttest::Read(ReadJPEG, a).gotImage);
  EXPECT_EQ(GetJPEGCommentCount(), 2);

  ClearJPEGComments();
  ASSERT_EQ(Write(a, rgb, 8, 8), 1);
  EXPECT_TRUE(libjpegpeer::Decode(a).comments.empty());

  EXPECT_EQ(AddJPEGComment(nullptr), 0);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
}

TEST_F(JpegWriter, ProgressAfterEachRowAndStop) {
  const auto rgb = jpttest::TestPicture(24, 10);
  const std::string path = dir_.file("rows.jpg");
  {
    jpttest::ScopedProgress progress;
    ASSERT_EQ(Write(path, rgb, 24, 10), 1);
    ASSERT_EQ(progress.calls().size(), 10u);
    // Rows count from 0, so the last call reports 9 of 10.
    for (unsigned i = 0; i < 10; ++i) EXPECT_EQ(progress.calls()[i], std::make_pair(i, 10));
  }
  {
    // With the argument 1 the write is stopped at its first call, so one row is reported. The
    // braces end the previous recorder before this one begins.
    jpttest::ScopedProgress progress(1);
    EXPECT_EQ(Write(path, rgb, 24, 10), 0);
    EXPECT_EQ(GetLastImageError(), kErrCancelled);
    EXPECT_EQ(progress.calls().size(), 1u);
  }
  // The file stays, and does not decode completely.
  EXPECT_FALSE(libjpegpeer::Decode(path).ok);
}

TEST_F(JpegWriter, ArgumentsAndFilesThatCannotBeCreated) {
  const auto rgb = jpttest::TestPicture(4, 4);
  const std::string path = dir_.file("x.jpg");
  EXPECT_EQ(WriteJPEG(path.c_str(), nullptr, 4, 4, 75, 1, 0), 0);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  EXPECT_EQ(Write(path, rgb, 0, 4), 0);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  EXPECT_EQ(Write(path, rgb, 4, -1), 0);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  EXPECT_EQ(Write(dir_.file("no/such/folder.jpg"), rgb, 4, 4), 0);
  EXPECT_EQ(GetLastImageError(), kErrOpenFile);
  // libjpeg refuses images wider than it can code.
  std::vector<std::uint8_t> wide(70000 * 3);
  // The buffer really holds 70000 x 1 x 3 bytes, so the refusal concerns the width alone. It comes
  // from libjpeg, hence the invalid-JPEG code and not the parameter one.
  EXPECT_EQ(Write(path, wide, 70000, 1), 0);
  EXPECT_EQ(GetLastImageError(), kErrInvalidJpeg);

  platform::FailNthBlockAllocationForTesting(1);
  EXPECT_EQ(Write(path, rgb, 4, 4), 0);
  platform::FailNthBlockAllocationForTesting(0);
  EXPECT_EQ(GetLastImageError(), kErrNoMemory);
}

// A full disk, wherever the first refused byte falls: in a row, at the end
// of the data, or only when the stream is flushed at the close.
TEST_F(JpegWriter, FailedWritesAreNeverSuccess) {
  const auto small = jpttest::TestPicture(8, 8);
  const auto large = jpttest::TestPicture(400, 300);
  // /dev/full opens normally and refuses data when it is flushed, so a small file meets no error
  // before that.
  EXPECT_EQ(Write("/dev/full", small, 8, 8), 0) << "everything fits in the buffers";
  EXPECT_EQ(GetLastImageError(), kErrWriteFile);
  EXPECT_EQ(Write("/dev/full", large, 400, 300), 0) << "fails while rows are written";
  EXPECT_EQ(GetLastImageError(), kErrWriteFile);

  const std::string path = dir_.file("full.jpg");
  ASSERT_EQ(Write(path, large, 400, 300), 1);
  // The size of a successful write sets the budgets: 0 refuses the first byte, total - 1 just the
  // last one.
  const long long total = static_cast<long long>(jpttest::ReadFileBytes(path).size());
  for (long long budget : {0LL, 100LL, 5000LL, total / 2, total - 1}) {
    SCOPED_TRACE(budget);
    jpttest::ScopedWriteFault fault(budget);
    EXPECT_EQ(Write(path, large, 400, 300), 0);
    EXPECT_EQ(GetLastImageError(), kErrWriteFile);
  }
  // A budget of exactly the file's size must succeed, which shows that the failures above come
  // from the missing bytes and not from the fault hook being active.
  jpttest::ScopedWriteFault roomEnough(total);
  EXPECT_EQ(Write(path, large, 400, 300), 1);
}

}  // namespace
