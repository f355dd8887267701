// Turned JPEG pictures saved without a second encoding: the blocks move, the
// orientation tag ends upright, and a size of partial blocks is refused so
// that the caller encodes it the usual way.
#include "app/core/image/turned_jpeg.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "app/core/image/image_object.h"
#include "app/core/image/image_types.h"
#include "imagelib/codecs/jpeg/jpeg_transform.h"
#include "protect/krn_file_id.h"
#include "protect/password_key.h"
#include "tests/support/test_paths.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A JPEG of width x height with a pattern that is different in each corner.
void WriteJpeg(const std::string& path, int width, int height) {
  CImageObject image;
  ASSERT_EQ(image.CreateBlank(width, height), kErrNone);
  std::uint8_t* p = image.LockPixels();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, p += 3) {
      p[0] = static_cast<std::uint8_t>(x * 255 / width);
      p[1] = static_cast<std::uint8_t>(y * 255 / height);
      p[2] = static_cast<std::uint8_t>((x / 8 + y / 8) % 2 * 200);
    }
  }
  image.UnlockPixels();
  ASSERT_EQ(image.SaveFile(path, kImageTypeJpeg, {}, {}), kErrNone);
}

struct Decoded {
  ImageSize size;
  std::vector<std::uint8_t> pixels;
};

Decoded Load(const std::string& path) {
  CImageObject image;
  PasswordKey key;
  KrnFileId id;
  EXPECT_EQ(image.LoadFile(path, key, id), kErrNone) << path;
  Decoded d{image.GetSize(), {}};
  const std::uint8_t* p = image.LockPixels();
  if (p != nullptr) d.pixels.assign(p, p + static_cast<std::size_t>(d.size.cx) * d.size.cy * 3);
  image.UnlockPixels();
  return d;
}

// The EXIF block of one tag, Orientation = `orientation`, little-endian.
std::vector<std::uint8_t> WithOrientation(std::vector<std::uint8_t> jpeg, int orientation) {
  const std::vector<std::uint8_t> app1{0xFF,
                                       0xE1,
                                       0x00,
                                       0x22,
                                       'E',
                                       'x',
                                       'i',
                                       'f',
                                       0,
                                       0,
                                       'I',
                                       'I',
                                       42,
                                       0,
                                       8,
                                       0,
                                       0,
                                       0,
                                       1,
                                       0,
                                       0x12,
                                       0x01,
                                       3,
                                       0,
                                       1,
                                       0,
                                       0,
                                       0,
                                       static_cast<std::uint8_t>(orientation),
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0};
  jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
  return jpeg;
}

TEST(TurnStateTest, ComposesAsThePictureTurns) {
  TurnState s;
  for (ImageTurn t : {ImageTurn::kRight, ImageTurn::kRight, ImageTurn::kHalf}) s.Apply(t);
  EXPECT_TRUE(s.IsNone()) << "a whole turn";
  s.Apply(ImageTurn::kMirror);
  s.Apply(ImageTurn::kMirror);
  EXPECT_TRUE(s.IsNone());
  s.Apply(ImageTurn::kRight);
  s.Apply(ImageTurn::kMirror);
  EXPECT_EQ(s.AsJpegTransform(), JpegTransform::kTranspose);
  // The orientations of EXIF as the transforms that make them upright.
  const JpegTransform upright[] = {JpegTransform::kNone,       JpegTransform::kMirror,
                                   JpegTransform::kRotate180,  JpegTransform::kFlip,
                                   JpegTransform::kTranspose,  JpegTransform::kRotate90,
                                   JpegTransform::kTransverse, JpegTransform::kRotate270};
  for (int o = 1; o <= 8; ++o) {
    EXPECT_EQ(TurnState::FromOrientation(o).AsJpegTransform(), upright[o - 1]) << o;
  }
}

TEST(TurnedJpegTest, ATurnAndItsReverseGiveBackEveryPixel) {
  testpaths::ScratchDir dir;
  const std::string original = dir.file("original.jpg");
  WriteJpeg(original, 64, 48);
  const Decoded before = Load(original);

  const std::string turned = dir.file("turned.jpg");
  std::string why;
  ASSERT_EQ(SaveTurnedJpeg(original, SourceStamp::Of(original), {false, 1}, turned, why), kErrNone)
      << why;
  EXPECT_EQ(Load(turned).size, (ImageSize{48, 64}));
  const std::string back = dir.file("back.jpg");
  ASSERT_EQ(SaveTurnedJpeg(turned, SourceStamp::Of(turned), {false, 3}, back, why), kErrNone)
      << why;
  const Decoded after = Load(back);
  EXPECT_EQ(after.size, before.size);
  EXPECT_TRUE(after.pixels == before.pixels) << "no second encoding";
}

TEST(TurnedJpegTest, TheOrientationTagIsTakenIntoAccountAndSetUpright) {
  testpaths::ScratchDir dir;
  const std::string plain = dir.file("plain.jpg");
  WriteJpeg(plain, 64, 48);
  const std::string tagged = dir.file("tagged.jpg");
  WriteBytes(tagged, WithOrientation(Bytes(plain), 6));
  EXPECT_EQ(JpegFileOrientation(Bytes(tagged)), 6);
  const Decoded shown = Load(tagged);
  ASSERT_EQ(shown.size, (ImageSize{48, 64})) << "the reader turns it upright";

  // Saved as it is shown, with no turn of the user's: upright in its pixels.
  const std::string saved = dir.file("saved.jpg");
  std::string why;
  ASSERT_EQ(SaveTurnedJpeg(tagged, SourceStamp::Of(tagged), {}, saved, why), kErrNone) << why;
  const std::vector<std::uint8_t> bytes = Bytes(saved);
  EXPECT_EQ(JpegFileOrientation(bytes), 1);
  const Decoded again = Load(saved);
  ASSERT_EQ(again.size, shown.size);
  ASSERT_EQ(again.pixels.size(), shown.pixels.size());
  // The same blocks, read the other way round: the inverse transform's
  // rounding may differ by a step or two.
  int worst = 0;
  for (std::size_t i = 0; i < again.pixels.size(); ++i) {
    worst = std::max(worst, std::abs(again.pixels[i] - shown.pixels[i]));
  }
  EXPECT_LE(worst, 3);
}

TEST(TurnedJpegTest, PartialBlocksAreRefusedAndTheTargetIsLeftAlone) {
  testpaths::ScratchDir dir;
  const std::string odd = dir.file("odd.jpg");
  WriteJpeg(odd, 30, 21);
  const std::string target = dir.file("target.jpg");
  WriteBytes(target, {1, 2, 3});
  std::string why;
  EXPECT_EQ(SaveTurnedJpeg(odd, SourceStamp::Of(odd), {false, 1}, target, why), kErrParameter);
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(Bytes(target), (std::vector<std::uint8_t>{1, 2, 3}));
  const std::string notJpeg = dir.file("not.jpg");
  WriteBytes(notJpeg, {'n', 'o'});
  EXPECT_EQ(SaveTurnedJpeg(notJpeg, SourceStamp::Of(notJpeg), {false, 1}, target, why),
            kErrParameter);
}

// The file the picture was read from is replaced by another, or written
// again, before the save: its blocks are not the picture shown, so they are
// not moved (the caller encodes the picture instead); a FIFO put at its
// name is not waited on.
TEST(TurnedJpegTest, AFileReplacedOrWrittenSinceItWasReadIsNotMoved) {
  namespace fs = std::filesystem;
  testpaths::ScratchDir dir;
  const std::string source = dir.file("photo.jpg");
  const std::string target = dir.file("target.jpg");
  // Another picture: of another size, since a rewrite within one tick of
  // the file system's clock keeps the times.
  const std::string other = dir.file("other.jpg");
  WriteJpeg(other, 48, 40);
  const struct {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"replaced by a rename",
       [&] {
         fs::copy_file(other, dir.file("new.jpg"));
         fs::rename(dir.file("new.jpg"), source);
       }},
      {"written in place", [&] { WriteBytes(source, Bytes(other)); }},
      {"a FIFO at its name",
       [&] {
         fs::remove(source);
         ASSERT_EQ(::mkfifo(source.c_str(), 0600), 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(source);
    WriteJpeg(source, 64, 48);
    const SourceStamp read = SourceStamp::Of(source);
    c.change();
    WriteBytes(target, {1, 2, 3});
    std::string why;
    EXPECT_NE(SaveTurnedJpeg(source, read, {false, 1}, target, why), kErrNone);
    EXPECT_EQ(Bytes(target), (std::vector<std::uint8_t>{1, 2, 3}));
  }
}

}  // namespace
