// Loading and saving through the image object: every type it writes comes
// back, every reader is reached by its extension, and the texts, comments
// and resolution of a file travel with the image.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/files/path_helpers.h"
#include "app/core/image/image_types.h"
#include "app/core/settings/window_colour.h"
#include "imagelib/codecs/jpeg/jpeg_metadata.h"
#include "imagelib/codecs/jpeg/jpeg_writer.h"
#include "imagelib/codecs/png/png_reader.h"
#include "imagelib/codecs/png/png_writer.h"
#include "imagelib/core/image_memory.h"
#include "imagelib/core/library_state.h"
#include "tests/app_core_image/image_object_fixture.h"
#include "tests/support/decoded_reference.h"
#include "tests/support/ppm.h"
#include "tests/support/render_wmf_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/upright_reference.h"

namespace {

using imagetest::Expected;
using imagetest::Fill;
using imagetest::Gradient;
using imagetest::MaxDifference;
using imagetest::Pixels;
using imagetest::Quarters;
using ImageObjectIoTest = imagetest::ImageObjectTest;

TEST_F(ImageObjectIoTest, EveryWrittenTypeComesBack) {
  // The tolerance is the largest difference allowed in any channel; 0 asks for the exact pixels
  // back.
  struct Case {
    ImageTypeCode type;
    const char* name;
    imagetest::Pattern pattern;
    int tolerance;
  };
  // GIF gets the four flat colours because its palette holds at most 256, and JPEG is given a
  // tolerance because it is lossy. The last TIFF and JPEG rows repeat a type under its longer
  // extension and in capitals, so the lookup by extension is tested with them.
  const Case cases[] = {
      {kImageTypeBmp, "a.bmp", Gradient, 0},       {kImageTypePng, "a.png", Gradient, 0},
      {kImageTypePcx, "a.pcx", Gradient, 0},       {kImageTypeTiff, "a.tif", Gradient, 0},
      {kImageTypeTga, "a.tga", Gradient, 0},       {kImageTypeKrn, "a.krn", Gradient, 0},
      {kImageTypeGif, "a.gif", Quarters, 0},       {kImageTypeJpeg, "a.jpg", Gradient, 16},
      {kImageTypeTiff, "UPPER.TIFF", Gradient, 0}, {kImageTypeJpeg, "b.JPEG", Gradient, 16},
      {kImageTypeWebp, "a.webp", Gradient, 0},
  };
  const PasswordKey key = imagetest::KeyOf("secret");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = scratch_.file(c.name);
    CImageObject image;
    // A row of 37 pixels takes 111 bytes, not a multiple of four, so a format that pads its rows
    // cannot get away with mixing up padded and packed widths.
    Fill(image, 37, 23, c.pattern);
    KrnFileId id;
    // A non-zero id, so that an id left at its default cannot pass for one that was read back.
    id.bytes.fill(0x5A);
    ASSERT_EQ(image.SaveFile(path, c.type, key, id), kErrNone);

    CImageObject back;
    KrnFileId readId;
    ASSERT_EQ(back.LoadFile(path, key, readId), kErrNone);
    EXPECT_EQ(back.GetType(), c.type);
    EXPECT_EQ(back.GetPath(), path);
    EXPECT_EQ(back.GetSize(), (ImageSize{37, 23}));
    EXPECT_NE(back.GetDisplayPalette(), nullptr);
    // MaxDifference gives -1 when the sizes differ, which would slip under any tolerance; hence
    // the separate check for at least 0.
    const int difference = MaxDifference(Pixels(back), Expected(37, 23, c.pattern));
    EXPECT_GE(difference, 0);
    EXPECT_LE(difference, c.tolerance);
    // The id is compared for KRN alone; the other types are saved with the same key and id, and
    // nothing is expected back from them.
    if (c.type == kImageTypeKrn) {
      EXPECT_EQ(readId, id);
    }
  }
}

TEST_F(ImageObjectIoTest, EveryReaderRefusesAnImagePastThePixelLimit) {
  const PasswordKey key = imagetest::KeyOf("secret");
  // Kept to be put back at the end, since the loop leaves the limit at 851 pixels.
  const std::uint64_t old = MaxImagePixels();
  for (const char* name :
       {"a.bmp", "a.png", "a.pcx", "a.tif", "a.tga", "a.krn", "a.gif", "a.jpg", "a.webp"}) {
    SCOPED_TRACE(name);
    const std::string path = scratch_.file(name);
    CImageObject image;
    // The flat colours suit all the types in the list. From the second name on, the image is made
    // and saved under the limit of 851 left by the previous round, which just admits its 37 x 23
    // pixels.
    Fill(image, 37, 23, Quarters);
    ASSERT_EQ(image.SaveFile(path, ImageTypeFromExtension(GetExtension(path)), key, KrnFileId{}),
              kErrNone);
    CImageObject back;
    KrnFileId id;
    // 37 x 23 is 851 pixels. With a limit of 850 the read must fail and leave no image, and with
    // 851 the same file must load: the limit itself is still allowed.
    SetMaxImagePixels(37 * 23 - 1);
    EXPECT_EQ(back.LoadFile(path, key, id), kErrTooManyPixels);
    EXPECT_FALSE(back.HasImage());
    SetMaxImagePixels(37 * 23);
    EXPECT_EQ(back.LoadFile(path, key, id), kErrNone);
  }
  SetMaxImagePixels(old);
}

TEST_F(ImageObjectIoTest, EveryReaderIsReachedByItsExtension) {
  KORRIN_REQUIRE_TESTDATA();
  struct Case {
    const char* file;
    ImageTypeCode type;
    int tolerance;
  };
  const Case cases[] = {
      {"bmp/bmpsuite-g-rgb24.bmp", kImageTypeBmp, 0},
      {"gif/pillow-hopper.gif", kImageTypeGif, 0},
      {"jpeg/pillow-hopper.jpg", kImageTypeJpeg, 6},
      {"png/pngsuite-PngSuite.png", kImageTypePng, 0},
      {"pcx/kde-16color.pcx", kImageTypePcx, 0},
      {"tga/imager-test.tga", kImageTypeTga, 0},
      {"tiff/pillow-hopper.tif", kImageTypeTiff, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto path = testpaths::TestData() / c.file;
    // Each sample has its expected pixels beside it in a PPM file named after it.
    const auto ref = ppm::Read(path.string() + ".ref.ppm");
    ASSERT_TRUE(ref);
    CImageObject image;
    ASSERT_EQ(image.LoadFile(path.string(), noKey_, noId_), kErrNone);
    EXPECT_EQ(image.GetType(), c.type);
    // The size must match before the pixels are compared, because Compare gets a bare pointer and
    // takes the dimensions from the reference.
    ASSERT_EQ(image.GetSize(), (ImageSize{ref->width, ref->height}));
    const std::vector<std::uint8_t> rgb = Pixels(image);
    const ppm::Difference d = ppm::Compare(*ref, rgb.data(), c.tolerance);
    EXPECT_EQ(d.pixelsOver, 0u) << ppm::Describe(*ref, d);
  }

  // A size of 0 x 0 in this list means that no particular size is expected, just a width above
  // zero. The other sample must come out at the default 415 x 342.
  for (const auto& [file, size] : {std::pair{"wmf/libwmf-sample.wmf", ImageSize{0, 0}},
                                   std::pair{"wmf/libwmf-text.wmf", ImageSize{415, 342}}}) {
    CImageObject wmf;
    ASSERT_EQ(wmf.LoadFile((testpaths::TestData() / file).string(), noKey_, noId_), kErrNone)
        << file;
    EXPECT_EQ(wmf.GetType(), kImageTypeMetafile);
    if (size.cx != 0) {
      EXPECT_EQ(wmf.GetSize(), size) << file << " has no size of its own";
    } else {
      EXPECT_GT(wmf.GetSize().cx, 0) << file;
    }
  }
}

TEST_F(ImageObjectIoTest, MetafilesWithoutASizeRenderAtTheDefaultOnTheWindowColour) {
  // The capital extension also checks that a metafile is recognised whatever the case of its name.
  const auto path = scratch_.path() / "empty.WMF";
  // The metafile is built with nothing added to it, so whatever colour the pixels have is the
  // background.
  wmfbuild::WriteFile(path, wmfbuild::Metafile().Bytes());
  struct Case {
    WindowColourSource source;
    imagetest::Rgb expected;
  };
  // Without a source the background is white; with one it is the colour the source returns.
  const Case cases[] = {
      {nullptr, {255, 255, 255}},
      {[] { return MakeColorRef(10, 20, 30); }, {10, 20, 30}},
  };
  for (const Case& c : cases) {
    SetWindowColourSource(c.source);
    CImageObject image;
    const ImageError code = image.LoadFile(path.string(), noKey_, noId_);
    // Taken away before the first assertion: a failing ASSERT leaves the test at once and would
    // otherwise let later tests render on this colour.
    SetWindowColourSource(nullptr);
    ASSERT_EQ(code, kErrNone);
    EXPECT_EQ(image.GetType(), kImageTypeMetafile);
    ASSERT_EQ(image.GetSize(), (ImageSize{415, 342}));
    const std::vector<std::uint8_t> rgb = Pixels(image);
    EXPECT_EQ((imagetest::Rgb{rgb[0], rgb[1], rgb[2]}), c.expected);
    // The last pixel is checked along with the first, so the fill has to reach the far corner.
    const std::size_t last = rgb.size() - 3;
    EXPECT_EQ((imagetest::Rgb{rgb[last], rgb[last + 1], rgb[last + 2]}), c.expected);
  }
}

// A file cut short that a reader still makes a picture of (the rest the
// library's or the loop's fill) is said to end early; one whose reader
// stops at the cut fails; a whole file never ends early.
TEST_F(ImageObjectIoTest, ACutFileThatStillReadsIsSaidToEndEarly) {
  KORRIN_REQUIRE_TESTDATA();
  struct Case {
    const char* file;
    int keptPercent;
    bool reads;
  };
  // The result depends on the reader and on the kind of file, not on the extension alone: of the
  // two PCX samples, one still reads at half its length and the other fails.
  const Case cases[] = {
      {"jpeg/pillow-hopper.jpg", 66, true},
      {"gif/pillow-hopper.gif", 50, true},
      {"gif/giflib-treescap-interlaced.gif", 50, true},
      {"tiff/pillow-hopper.Lab.tif", 50, true},
      {"tiff/pillow-tiff_strip_ycbcr_jpeg_2x2_sampling.tif", 50, true},
      {"tiff/imagers-planar.tiff", 50, true},
      {"pcx/kde-indexed8.pcx", 50, true},
      {"png/pngsuite-basn2c08.png", 50, false},
      {"bmp/bmpsuite-g-rgb24.bmp", 50, false},
      {"tga/imager-test.tga", 50, false},
      {"pcx/kde-16color.pcx", 50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto whole = testpaths::TestData() / c.file;
    std::ifstream in(whole, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The cut copy keeps the extension of the whole file, because LoadFile picks the reader by it.
    const std::string cut =
        scratch_.file("cut" + std::filesystem::path(c.file).extension().string());
    // The stream is a temporary, closed and flushed at the end of the statement, so the file is
    // complete on disk before it is loaded. The length kept is rounded down: 50 percent of 1001
    // bytes is 500.
    std::ofstream(cut, std::ios::binary)
        << bytes.substr(0, bytes.size() * static_cast<std::size_t>(c.keptPercent) / 100);
    CImageObject image;
    ASSERT_EQ(image.LoadFile(whole.string(), noKey_, noId_), kErrNone);
    // From the second case on this also shows that the flag is set afresh by each read, since the
    // case before ended with a cut file.
    EXPECT_FALSE(SourceEndedEarly()) << "the whole file";
    const ImageError code = image.LoadFile(cut, noKey_, noId_);
    if (c.reads) {
      EXPECT_EQ(code, kErrNone);
      EXPECT_TRUE(SourceEndedEarly());
    } else {
      EXPECT_NE(code, kErrNone);
    }
  }
}

TEST_F(ImageObjectIoTest, FailedLoadsLeaveTheObjectEmpty) {
  const std::string notBmp = scratch_.file("text.bmp");
  // A hundred letters x do not start with the BM signature, so the reader is reached by extension
  // and refuses the content.
  imagetest::WriteBytes(notBmp, std::vector<std::uint8_t>(100, 'x'));
  const std::string tarball = scratch_.file("photo.tar.gz");
  imagetest::WriteBytes(tarball, {1, 2, 3});
  struct Case {
    std::string path;
    ImageError expected;
  };
  // The extension is judged before the file is opened: the name without one does not exist either,
  // yet the error is about its type, while the missing PNG gets as far as the failed open.
  const Case cases[] = {
      {scratch_.file("missing.png"), kErrOpenFile},
      {notBmp, kErrInvalidBmp},
      {tarball, kErrUnreadableType},
      {scratch_.file("no_extension"), kErrUnreadableType},
  };
  for (const Case& c : cases) {
    CImageObject image;
    // The object starts with pixels and a palette, so the checks below show that a failed load
    // drops the earlier picture and doesn't just fail to add a new one.
    Fill(image, 3, 3, Gradient);
    image.RebuildDisplayPalette();
    EXPECT_EQ(image.LoadFile(c.path, noKey_, noId_), c.expected) << c.path;
    EXPECT_FALSE(image.HasImage()) << c.path;
    EXPECT_EQ(image.GetType(), kImageTypeUnknown) << c.path;
    EXPECT_EQ(image.GetSize(), (ImageSize{0, 0})) << c.path;
    EXPECT_EQ(image.GetPath(), "") << c.path;
    EXPECT_EQ(image.GetDisplayPalette(), nullptr) << c.path;
  }
  CImageObject image;
  // An empty path counts as a file that cannot be opened, not as one of unknown type, and it does
  // so too when the caller names the type.
  EXPECT_EQ(image.LoadFile("", noKey_, noId_), kErrOpenFile);
  EXPECT_EQ(image.LoadFileAs("", kImageTypePng, noKey_, noId_), kErrOpenFile);
}

TEST_F(ImageObjectIoTest, TrailingWhiteSpaceIsNotPartOfTheExtension) {
  CImageObject image;
  Fill(image, 5, 4, Gradient);
  // The two spaces are part of the real file name: the file is saved and loaded under the full
  // name, and just the type lookup has to ignore them.
  const std::string path = scratch_.file("spaced.png  ");
  ASSERT_EQ(image.SaveFile(path, kImageTypePng, noKey_, noId_), kErrNone);
  CImageObject back;
  ASSERT_EQ(back.LoadFile(path, noKey_, noId_), kErrNone);
  EXPECT_EQ(back.GetType(), kImageTypePng);
}

TEST_F(ImageObjectIoTest, PngTextsKeepTheirOrderThroughLoadAndSave) {
  const std::string source = scratch_.file("texts.png");
  const auto rgb = Expected(8, 8, Gradient);
  // The texts are queued in the library, and the write below puts them in the file; nothing is
  // passed to WritePNG24 itself.
  ASSERT_EQ(AddPNGText("first text", "Title", 0), 1);
  ASSERT_EQ(AddPNGText("second text", "Author", 1), 1);
  ASSERT_EQ(AddPNGText("third text", "Comment", 0), 1);
  ASSERT_EQ(WritePNG24(source.c_str(), rgb.data(), 8, 8, 0.0), 1);

  // Keys and values are two lists matched by position, so both must keep the order in which the
  // texts were added.
  const std::vector<std::string> keys = {"Title", "Author", "Comment"};
  const std::vector<std::string> values = {"first text", "second text", "third text"};
  CImageObject image;
  ASSERT_EQ(image.LoadFile(source, noKey_, noId_), kErrNone);
  EXPECT_EQ(image.GetPngTextKeys(), keys);
  EXPECT_EQ(image.GetPngTextValues(), values);

  const std::string saved = scratch_.file("saved.png");
  ASSERT_EQ(image.SaveFile(saved, kImageTypePng, noKey_, noId_), kErrNone);
  // Saving hands the image's texts to the library's queue for this thread. Any left there would
  // end up in the next PNG written, whatever image it came from.
  EXPECT_TRUE(ThreadState().pngTextsToWrite.empty());

  CImageObject back;
  ASSERT_EQ(back.LoadFile(saved, noKey_, noId_), kErrNone);
  EXPECT_EQ(back.GetPngTextKeys(), keys);
  EXPECT_EQ(back.GetPngTextValues(), values);

  // The texts belong to the file: an image loaded from elsewhere writes none.
  CImageObject other;
  ASSERT_EQ(other.LoadFile(scratch_.file("saved.png"), noKey_, noId_), kErrNone);
  // Clear has to drop the texts along with the pixels; otherwise the new picture filled in below
  // would be saved with those of the old file.
  other.Clear();
  Fill(other, 4, 4, Gradient);
  ASSERT_EQ(other.SaveFile(scratch_.file("plain.png"), kImageTypePng, noKey_, noId_), kErrNone);
  CImageObject plain;
  ASSERT_EQ(plain.LoadFile(scratch_.file("plain.png"), noKey_, noId_), kErrNone);
  EXPECT_TRUE(plain.GetPngTextKeys().empty());
}

TEST_F(ImageObjectIoTest, JpegCommentsTravelWithTheImage) {
  const std::string source = scratch_.file("comments.jpg");
  const auto rgb = Expected(16, 16, Gradient);
  ASSERT_EQ(AddJPEGComment("taken at dawn"), 1);
  ASSERT_EQ(AddJPEGComment("second comment"), 1);
  ASSERT_EQ(WriteJPEG(source.c_str(), rgb.data(), 16, 16, 90, 1, 0), 1);
  // With the queue emptied, the comments found after loading and saving can come only from the
  // file and the image object.
  ClearJPEGComments();

  const std::vector<std::string> comments = {"taken at dawn", "second comment"};
  CImageObject image;
  ASSERT_EQ(image.LoadFile(source, noKey_, noId_), kErrNone);
  EXPECT_EQ(image.GetJpegComments(), comments);

  const std::string saved = scratch_.file("saved.jpg");
  ASSERT_EQ(image.SaveFile(saved, kImageTypeJpeg, noKey_, noId_), kErrNone);
  CImageObject back;
  ASSERT_EQ(back.LoadFile(saved, noKey_, noId_), kErrNone);
  EXPECT_EQ(back.GetJpegComments(), comments);
}

TEST_F(ImageObjectIoTest, ResolutionComesFromTheFile) {
  LibraryThreadState& state = ThreadState();
  const auto rgb = Expected(8, 8, Gradient);
  const std::string jpeg = scratch_.file("dense.jpg");
  const std::string png = scratch_.file("dense.png");
  const std::string bmp = scratch_.file("plain.bmp");
  // JFIF unit 2 is dots per centimetre: 118 x 2.54 is 299.72, which is cut, not rounded, to the
  // 299 expected below.
  state.jpegWriteDensityUnit = 2;
  state.jpegWriteDensityX = state.jpegWriteDensityY = 118;
  // PNG unit 1 is the metre: 11811 x 0.0254 is 299.9994, which also comes out as 299.
  state.pngWriteResUnit = 1;
  state.pngWriteResX = state.pngWriteResY = 11811;
  // The result is stored and asserted only after the defaults are back, because a failing ASSERT
  // would leave the test with these densities still set for whatever this thread writes next.
  const bool written = WriteJPEG(jpeg.c_str(), rgb.data(), 8, 8, 90, 1, 0) == 1 &&
                       WritePNG24(png.c_str(), rgb.data(), 8, 8, 0.0) == 1;
  state.jpegWriteDensityUnit = 0;
  state.jpegWriteDensityX = state.jpegWriteDensityY = 1;
  state.pngWriteResUnit = 0;
  state.pngWriteResX = state.pngWriteResY = 1;
  ASSERT_TRUE(written);
  {
    // An image made from scratch has no stated resolution, and its BMP is expected to read back as
    // 96 x 96.
    CImageObject image;
    Fill(image, 8, 8, Gradient);
    ASSERT_EQ(image.SaveFile(bmp, kImageTypeBmp, noKey_, noId_), kErrNone);
  }

  for (const auto& [path, expected] : {std::pair{jpeg, ImageSize{299, 299}},
                                       {png, ImageSize{299, 299}},
                                       {bmp, ImageSize{96, 96}}}) {
    CImageObject image;
    ASSERT_EQ(image.LoadFile(path, noKey_, noId_), kErrNone) << path;
    EXPECT_EQ(image.GetResolution(), expected) << path;
  }
}

// Save As keeps a photo's physical size in every type that can state one,
// and an image whose file stated none is written as before: no unit, 1 x 1.
TEST_F(ImageObjectIoTest, SavedCopiesKeepTheResolutionTheFileStated) {
  CImageObject photo;
  const std::string source =
      (testpaths::Fixtures() / "orientation" / "orientation_6_density.jpg").string();
  ASSERT_EQ(photo.LoadFile(source, noKey_, noId_), kErrNone);
  // The two axes differ, so a writer that swaps them or uses one for both would be caught in the
  // copies.
  ASSERT_EQ(photo.GetResolution(), (ImageSize{200, 100}));
  CImageObject plain;
  Fill(plain, 8, 8, Gradient);
  // The last field is what a copy of the photo must read back as. For BMP that is 96 x 96, the
  // same as for an image without a resolution.
  const struct {
    ImageTypeCode type;
    const char* name;
    ImageSize photo;
  } cases[] = {
      {kImageTypeJpeg, "copy.jpg", {200, 100}},
      {kImageTypeTiff, "copy.tif", {200, 100}},
      {kImageTypePng, "copy.png", {200, 100}},
      {kImageTypeBmp, "copy.bmp", {96, 96}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool fromPhoto : {true, false}) {
      // The prefix keeps the two copies of each type apart; the plain JPEG is opened again by this
      // name after the loop.
      const std::string path = scratch_.file(std::string(fromPhoto ? "photo-" : "plain-") + c.name);
      ASSERT_EQ((fromPhoto ? photo : plain).SaveFile(path, c.type, noKey_, noId_), kErrNone);
      CImageObject back;
      ASSERT_EQ(back.LoadFile(path, noKey_, noId_), kErrNone);
      // A file that states no unit reads back as 96 x 96, so this alone cannot tell it from one
      // that states 96; the JPEG's raw density is looked at below for that.
      EXPECT_EQ(back.GetResolution(), fromPhoto ? c.photo : (ImageSize{96, 96})) << fromPhoto;
    }
  }
  // The plain image's JPEG says no unit and a square aspect; the library's
  // defaults are as they were after every save.
  ASSERT_EQ(plain.LoadFile(scratch_.file("plain-copy.jpg"), noKey_, noId_), kErrNone);
  // The unit starts at -1 so that a call that leaves it untouched is not taken for the 0 expected.
  // The values are those of the JPEG loaded just above, so no other read may come in between.
  int x = 0, y = 0, unit = -1;
  ASSERT_EQ(GetJPEGDensity(&x, &y, &unit), 1);
  EXPECT_EQ(unit, 0);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  // The write settings belong to the thread and not to the image, so a density left behind by a
  // save would be stamped on the next file. In TIFF, unit 1 is the value for no absolute unit, as
  // 0 is in JPEG and PNG.
  const LibraryThreadState& state = ThreadState();
  EXPECT_EQ(state.jpegWriteDensityUnit, 0);
  EXPECT_EQ(state.jpegWriteDensityX, 1);
  EXPECT_EQ(state.tiffWriteResUnit, 1);
  EXPECT_EQ(state.tiffWriteResX, 1);
  EXPECT_EQ(state.pngWriteResUnit, 0);
  EXPECT_EQ(state.pngWriteResX, 1u);
}

// A photo stored turned, with an EXIF or TIFF orientation, loads upright
// with the density of the upright picture, and is saved upright: the saved
// file reads back as the same picture whatever orientation the reader takes.
TEST_F(ImageObjectIoTest, TurnedPhotosLoadAndSaveUpright) {
  const auto fixture = [](const char* name) {
    return (testpaths::Fixtures() / "orientation" / name).string();
  };
  {
    CImageObject image;
    ASSERT_EQ(image.LoadFile(fixture("orientation_6_density.jpg"), noKey_, noId_), kErrNone);
    // Orientation 6 is a quarter turn, which swaps width and height, and the two densities must be
    // swapped with them.
    EXPECT_EQ(image.GetSize(), (ImageSize{48, 32}));
    EXPECT_EQ(image.GetResolution(), (ImageSize{200, 100}));
  }
  struct Case {
    const char* source;
    ImageTypeCode type;
    const char* saved;
    int tolerance;
  } const cases[] = {
      {"orientation_8.jpg", kImageTypeJpeg, "upright.jpg", 16},
      {"orientation_5.tif", kImageTypeTiff, "upright.tif", 0},
      {"orientation_6.jpg", kImageTypeBmp, "upright.bmp", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    CImageObject image;
    ASSERT_EQ(image.LoadFile(fixture(c.source), noKey_, noId_), kErrNone);
    const std::string path = scratch_.file(c.saved);
    ASSERT_EQ(image.SaveFile(path, c.type, noKey_, noId_), kErrNone);
    CImageObject back;
    ASSERT_EQ(back.LoadFile(path, noKey_, noId_), kErrNone);
    // If the saved file still stated the old orientation, the reader would turn the upright pixels
    // again and the size would be 32 x 48.
    ASSERT_EQ(back.GetSize(), (ImageSize{48, 32}));
    uprightref::ExpectUprightPicture(Pixels(back), 48, 32, c.tolerance, c.saved);
  }
}

// WebP, HEIF, AVIF and JPEG XL files are read as what their bytes show, named
// as they may be (as the viewer and krn open them), upright, their alpha composited onto the
// object's read background (black) as PNG's is.
TEST_F(ImageObjectIoTest, PicturesOfTheLibraryReadersLoadByTheirContent) {
  struct Case {
    const char* fixture;
    ImageTypeCode type;
  };
  const Case cases[] = {
      {"alpha.webp", kImageTypeWebp}, {"alpha.heic", kImageTypeHeif},
      {"irot1.heic", kImageTypeHeif}, {"alpha.avif", kImageTypeAvif},
      {"alpha.jxl", kImageTypeJxl},   {"orientation6.jxl", kImageTypeJxl},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    // All the fixtures are copied to the same name with a JPEG extension, so the type can be found
    // only from the bytes; the copy must overwrite the one from the round before.
    const std::string path = scratch_.file("photo.jpg");
    std::filesystem::copy_file(decodedref::Fixture(c.fixture), path,
                               std::filesystem::copy_options::overwrite_existing);
    // A background other than black is set first, so transparent parts match the expected black
    // only if the load sets its own.
    SetPNGBackground(0, 255, 0, 0, 0);
    CImageObject image;
    // LoadFile would go by the extension, so the type is worked out from the file and handed to
    // LoadFileAs.
    ASSERT_EQ(image.LoadFileAs(path, ImageTypeOfFile(path), noKey_, noId_), kErrNone);
    EXPECT_EQ(image.GetType(), c.type);
    const auto expected = decodedref::ReadExpected(c.fixture);
    ASSERT_TRUE(expected);
    const std::vector<std::uint8_t> rgb = Pixels(image);
    const int most = decodedref::LargestDifference(
        rgb.data(), image.GetSize().cx, image.GetSize().cy, *expected, ReadBackground{0, 0, 0});
    // A negative result would pass the upper bound, so it is ruled out first. The difference of 1
    // leaves room for rounding.
    EXPECT_GE(most, 0) << "the size is the upright picture's";
    EXPECT_LE(most, 1);
  }
}

TEST_F(ImageObjectIoTest, PngReadsAreGivenABlackBackgroundAndGamma22) {
  const std::string path = scratch_.file("any.png");
  const auto rgb = Expected(2, 2, Gradient);
  ASSERT_EQ(WritePNG24(path.c_str(), rgb.data(), 2, 2, 0.0), 1);
  SetPNGBackground(0, 255, 0, 0, 0);
  // The setter returns the earlier gamma, which is put back at the end. The value 1.0 is there to
  // be replaced: the load must leave 2.2 in the thread state.
  const double before = SetPNGScreenGamma(1.0);
  CImageObject image;
  ASSERT_EQ(image.LoadFile(path, noKey_, noId_), kErrNone);
  EXPECT_EQ(ThreadState().pngBackground.red, 0);
  EXPECT_DOUBLE_EQ(ThreadState().pngScreenGamma, 2.2);
  SetPNGScreenGamma(before);
}

}  // namespace
