// The rows readers report while they decode, as the viewer shows them before
// a picture is whole: every row reported is final, they come top row first up
// to the whole picture, pictures put upright after decoding are not reported,
// and nothing can be looked at once the read is over.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/files/path_helpers.h"
#include "imagelib/core/decoded_rows.h"
#include "imagelib/core/library_state.h"
#include "tests/app_core_image/image_object_fixture.h"
#include "tests/support/test_paths.h"

namespace {

using DecodedRowsTest = imagetest::ImageObjectTest;

// What the progress callback saw of the rows during a read.
struct Watch {
  DecodedRows* rows = nullptr;
  int looks = 0;
  int lastRows = 0;
  bool wentBack = false;
  // A copy of the rows that were in at the first look past the top half.
  std::vector<std::uint8_t> half;
  int halfRows = 0;
};
Watch* watching = nullptr;

int LookAtRowsSoFar(unsigned, int) {
  Watch& w = *watching;
  (void)w.rows->LookAtRows([&w](const std::uint8_t* pixels, int width, int height, int rows) {
    ++w.looks;
    if (rows < w.lastRows) w.wentBack = true;
    w.lastRows = rows;
    if (w.halfRows == 0 && rows > height / 2 && rows < height) {
      w.half.assign(pixels, pixels + static_cast<std::size_t>(rows) * width * 3);
      w.halfRows = rows;
    }
  });
  return 1;
}

// Some of the compressed rows past the middle of the file changed.
void DamageMiddle(const std::string& path) {
  std::vector<std::uint8_t> bytes = imagetest::ReadBytes(path);
  ASSERT_GT(bytes.size(), 400u);
  for (std::size_t i = bytes.size() * 7 / 10, n = 0; n < 64; ++i, ++n) bytes[i] ^= 0x5A;
  imagetest::WriteBytes(path, bytes);
}

struct Read {
  ImageError error = kErrNone;
  Watch watch;
  int rowsDone = 0;
  bool lookableAfter = true;
};

Read LoadWatched(CImageObject& image, const std::string& path) {
  Read read;
  DecodedRows rows;
  read.watch.rows = &rows;
  watching = &read.watch;
  {
    const ReportDecodedRows report(&rows);
    SetImageProgressCallback(&LookAtRowsSoFar);
    PasswordKey key;
    KrnFileId id;
    read.error = image.LoadFile(path, key, id);
    SetImageProgressCallback(nullptr);
  }
  watching = nullptr;
  read.rowsDone = rows.RowsDone();
  read.lookableAfter = rows.LookAtRows([](const std::uint8_t*, int, int, int) {});
  return read;
}

TEST_F(DecodedRowsTest, RowsComeTopFirstAndAreFinal) {
  constexpr int kWidth = 64;
  constexpr int kHeight = 300;
  for (const char* name : {"a.jpg", "a.png", "a.tif"}) {
    SCOPED_TRACE(name);
    const std::string path = scratch_.file(name);
    CImageObject source;
    imagetest::Fill(source, kWidth, kHeight, imagetest::Gradient);
    ASSERT_EQ(source.SaveFile(path, ImageTypeFromExtension(GetExtension(path)), {}, {}), kErrNone);

    CImageObject image;
    const Read read = LoadWatched(image, path);
    ASSERT_EQ(read.error, kErrNone);
    EXPECT_GT(read.watch.looks, 0);
    EXPECT_FALSE(read.watch.wentBack);
    EXPECT_EQ(read.rowsDone, kHeight) << "the whole picture in the end";
    EXPECT_FALSE(read.lookableAfter) << "the pixels are the image object's after the read";
    ASSERT_GT(read.watch.halfRows, 0) << "seen part-way";
    const std::vector<std::uint8_t> final = imagetest::Pixels(image);
    EXPECT_TRUE(std::equal(read.watch.half.begin(), read.watch.half.end(), final.begin()))
        << "the rows reported were already what they are at the end";
  }
}

TEST_F(DecodedRowsTest, PicturesNotWrittenTopRowFirstAreNotReported) {
  std::vector<std::string> files = {
      (testpaths::Fixtures() / "orientation" / "orientation_6.jpg").string(),
      (testpaths::Fixtures() / "orientation" / "orientation_3.tif").string(),
  };
  if (!testpaths::TestData().empty()) {
    files.push_back((testpaths::TestData() / "png" / "pngsuite-basi2c08.png").string());
  }
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    CImageObject image;
    const Read read = LoadWatched(image, file);
    ASSERT_EQ(read.error, kErrNone);
    EXPECT_EQ(read.watch.looks, 0);
    EXPECT_EQ(read.rowsDone, 0);
  }
}

TEST_F(DecodedRowsTest, AFailedReadLeavesNothingToLookAt) {
  const std::string path = scratch_.file("cut.png");
  CImageObject source;
  imagetest::Fill(source, 64, 300, imagetest::Gradient);
  ASSERT_EQ(source.SaveFile(path, kImageTypePng, {}, {}), kErrNone);
  DamageMiddle(path);

  CImageObject image;
  const Read read = LoadWatched(image, path);
  EXPECT_NE(read.error, kErrNone);
  EXPECT_GT(read.watch.looks, 0) << "rows were shown before the damage";
  EXPECT_FALSE(read.lookableAfter);
}

}  // namespace
