// The image object in memory: its empty state, blank images, locks, the
// display palette, indexed copies, fitted copies, resolution and drawing.
#include <functional>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/device_context.h"
#include "platform/graphics/palette.h"
#include "tests/app_core_image/image_object_fixture.h"
#include "tests/support/render_pixels.h"

namespace {

using imagetest::Fill;
using imagetest::Gradient;
using imagetest::Pixels;
using imagetest::Quarters;
using ImageObjectTest = imagetest::ImageObjectTest;

// What every empty object has to report. The resolution is 96 x 96 even without an image, and
// LockPixels gives a null pointer, which is how the helpers in the fixture notice that there are
// no pixels.
void ExpectEmpty(CImageObject& image) {
  EXPECT_FALSE(image.HasImage());
  EXPECT_EQ(image.GetSize(), (ImageSize{0, 0}));
  EXPECT_EQ(image.GetResolution(), (ImageSize{96, 96}));
  EXPECT_EQ(image.GetType(), kImageTypeUnknown);
  EXPECT_EQ(image.GetPath(), "");
  EXPECT_EQ(image.GetDisplayPalette(), nullptr);
  EXPECT_EQ(image.LockPixels(), nullptr);
}

// Size, palette and resolution are all changed from their defaults before Clear, so the second
// check shows that each was really reset; 300 left in the resolution would fail against 96.
TEST_F(ImageObjectTest, NewAndClearedObjectsAreEmpty) {
  CImageObject image;
  ExpectEmpty(image);
  Fill(image, 4, 3, Gradient);
  image.RebuildDisplayPalette();
  image.SetResolutionFromFile(kImageTypeJpeg, 300, 300, 1);
  image.Clear();
  ExpectEmpty(image);
}

// Black is 5 * 2 * 3 = 30 zero bytes, with no padding between rows. A refused size and a failed
// allocation both leave the object without an image, even though it held one before the first bad
// call.
TEST_F(ImageObjectTest, BlankImagesAreBlackAndNeedAPositiveSize) {
  CImageObject image;
  ASSERT_EQ(image.CreateBlank(5, 2), kErrNone);
  EXPECT_EQ(image.GetSize(), (ImageSize{5, 2}));
  EXPECT_EQ(Pixels(image), std::vector<std::uint8_t>(30, 0));

  for (auto [w, h] : {std::pair{0, 4}, {4, 0}, {-1, 3}}) {
    EXPECT_EQ(image.CreateBlank(w, h), kErrParameter) << w << " x " << h;
    EXPECT_FALSE(image.HasImage());
  }
  // Makes the next block allocation fail. The fixture's Reset switches this off again after the
  // test.
  platform::FailNthBlockAllocationForTesting(1);
  EXPECT_EQ(image.CreateBlank(5, 2), kErrNoMemory);
  EXPECT_FALSE(image.HasImage());
}

// Locks are counted, but one unlock sets the count to 0 instead of taking off one. Code that nests
// locks must therefore not use its pointer after an inner unlock, nor after calling one of the
// methods tried below.
TEST_F(ImageObjectTest, UnlockTakesOffEveryLockAndMethodsLeaveNone) {
  CImageObject image;
  Fill(image, 6, 6, Gradient);
  ASSERT_NE(image.LockPixels(), nullptr);
  std::uint8_t* p = image.LockPixels();
  ASSERT_NE(p, nullptr);
  // Pixels are three bytes each with red first, so byte 3 is the red of the second pixel, which
  // Gradient makes 1 * 7.
  EXPECT_EQ(p[3], 7) << "pixel (1, 0) red";
  EXPECT_EQ(image.PixelLockCountForTesting(), 2);
  image.UnlockPixels();
  EXPECT_EQ(image.PixelLockCountForTesting(), 0);

  // Whatever a caller left locked, a method that locks unlocks completely.
  const auto afterLocking = [&image](const char* what, const std::function<void()>& call) {
    (void)image.LockPixels();
    call();
    EXPECT_EQ(image.PixelLockCountForTesting(), 0) << what;
  };
  afterLocking("RebuildDisplayPalette", [&] { image.RebuildDisplayPalette(); });
  afterLocking("MakeDDB", [&] {
    std::unique_ptr<platform::Bitmap> ddb;
    EXPECT_EQ(image.MakeDDB(ddb), kErrNone);
  });
  afterLocking("MakeIndexed", [&] {
    RGBQUAD palette[256];
    EXPECT_NE(image.MakeIndexed(palette), nullptr);
  });
  afterLocking("SaveFile", [&] {
    EXPECT_EQ(image.SaveFile(scratch_.file("a.bmp"), kImageTypeBmp, noKey_, noId_), kErrNone);
  });
  afterLocking("SaveFile KRN", [&] {
    EXPECT_EQ(image.SaveFile(scratch_.file("a.krn"), kImageTypeKrn, noKey_, noId_), kErrNone);
  });
}

// The palette has 256 entries even for an image of four colours. The test asks that those four are
// among them, exactly, and leaves open what fills the rest.
TEST_F(ImageObjectTest, DisplayPaletteHoldsTheImagesColours) {
  CImageObject image;
  Fill(image, 16, 16, Quarters);
  image.RebuildDisplayPalette();
  const platform::Palette* palette = image.GetDisplayPalette();
  ASSERT_NE(palette, nullptr);
  ASSERT_EQ(palette->entries().size(), 256u);
  std::set<COLORREF> colours;
  for (const auto& e : palette->entries()) {
    EXPECT_EQ(e.flags, 0);
    colours.insert(MakeColorRef(e.red, e.green, e.blue));
  }
  for (COLORREF c : {MakeColorRef(200, 30, 30), MakeColorRef(30, 200, 30),
                     MakeColorRef(30, 30, 200), MakeColorRef(250, 250, 0)}) {
    EXPECT_TRUE(colours.count(c)) << std::hex << c;
  }
}

// A load only forgets the old palette; the one asked for afterwards is the
// new image's, the same as one computed at once, and true-colour devices
// never ask for it.
TEST_F(ImageObjectTest, DisplayPaletteIsComputedOnFirstUseForTheCurrentImage) {
  // Reduces a palette to its set of colours, so that two palettes compare equal whatever the order
  // of their entries; a missing palette gives an empty set.
  auto colours = [](platform::Palette* palette) {
    std::set<COLORREF> set;
    if (palette != nullptr) {
      for (const auto& e : palette->entries()) set.insert(MakeColorRef(e.red, e.green, e.blue));
    }
    return set;
  };
  CImageObject eager;
  Fill(eager, 16, 16, Quarters);
  eager.RebuildDisplayPalette();

  const std::string path = scratch_.file("quarters.bmp");
  ASSERT_EQ(eager.SaveFile(path, kImageTypeBmp, noKey_, noId_), kErrNone);
  CImageObject image;
  // The object starts with a palette of a colour that the file does not contain. Had the load kept
  // it, (1, 2, 3) would turn up in the check further down.
  Fill(image, 8, 8, [](int, int) { return imagetest::Rgb{1, 2, 3}; });
  image.RebuildDisplayPalette();
  KrnFileId id;
  ASSERT_EQ(image.LoadFile(path, noKey_, id), kErrNone);

  std::unique_ptr<platform::DeviceContext> screen = platform::DeviceContext::Screen();
  ASSERT_NE(screen, nullptr);
  // The screen does not report RC_PALETTE here, so it gets no palette, and MakeDDB has to work
  // without one as well.
  EXPECT_EQ(image.GetDisplayPaletteFor(*screen), nullptr);
  std::unique_ptr<platform::Bitmap> bitmap;
  EXPECT_EQ(image.MakeDDB(bitmap), kErrNone);

  platform::Palette* palette = image.GetDisplayPalette();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(colours(palette), colours(eager.GetDisplayPalette()));
  EXPECT_FALSE(colours(palette).count(MakeColorRef(1, 2, 3)));
  EXPECT_EQ(image.GetDisplayPalette(), palette) << "computed once per image";

  // With the capability switched on, the same call hands out the palette already computed: the
  // pointer is the one from GetDisplayPalette, not a second copy.
  screen->setRasterCaps(screen->rasterCaps() | platform::RC_PALETTE);
  EXPECT_EQ(image.GetDisplayPaletteFor(*screen), palette);
}

// Looks up each index in the palette and compares the colour with the source pixel. An exact match
// can be asked for because Quarters has four colours, which the reducer keeps unchanged.
TEST_F(ImageObjectTest, IndexedCopyMapsEveryPixelToItsColour) {
  CImageObject image;
  RGBQUAD palette[256];
  EXPECT_EQ(image.MakeIndexed(palette), nullptr) << "no image";

  Fill(image, 16, 8, Quarters);
  std::unique_ptr<std::uint8_t[]> indices = image.MakeIndexed(palette);
  ASSERT_NE(indices, nullptr);
  const std::vector<std::uint8_t> rgb = Pixels(image);
  for (int i = 0; i < 16 * 8; ++i) {
    const RGBQUAD& q = palette[indices[i]];
    ASSERT_EQ((imagetest::Rgb{q.rgbRed, q.rgbGreen, q.rgbBlue}),
              (imagetest::Rgb{rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]}))
        << "pixel " << i;
  }
}

TEST_F(ImageObjectTest, FittedCopiesKeepTheAspect) {
  struct Case {
    const char* name;
    int sw, sh, boxW, boxH;
    ImageSize expected;
  };
  const Case cases[] = {
      {"wide", 400, 100, 200, 200, {200, 50}},
      {"tall", 100, 400, 200, 200, {50, 200}},
      {"same aspect", 400, 200, 200, 100, {200, 100}},
      {"grown", 10, 20, 100, 100, {50, 100}},
      {"thinner than a pixel keeps one line", 1000, 2, 100, 100, {100, 1}},
  };
  for (const Case& c : cases) {
    CImageObject source;
    // A single colour has to survive any resampling exactly, and since its three channels differ,
    // swapped channels would show as well.
    Fill(source, c.sw, c.sh, [](int, int) { return imagetest::Rgb{10, 120, 230}; });
    CImageObject copy;
    ASSERT_EQ(copy.MakeFittedCopy(source, c.boxW, c.boxH), kErrNone) << c.name;
    EXPECT_EQ(copy.GetSize(), c.expected) << c.name;
    const std::vector<std::uint8_t> px = Pixels(copy);
    for (std::size_t i = 0; i < px.size(); i += 3) {
      ASSERT_EQ((imagetest::Rgb{px[i], px[i + 1], px[i + 2]}), (imagetest::Rgb{10, 120, 230}))
          << c.name;
    }
    EXPECT_NE(copy.GetDisplayPalette(), nullptr) << c.name;
  }
}

// The copy holds an image beforehand, so the first check shows that a failure empties it. Copying
// onto itself is the exception: it has to be refused before anything is cleared, because target
// and source are the same object.
TEST_F(ImageObjectTest, FittedCopyErrorsLeaveTheCopyEmpty) {
  CImageObject empty;
  CImageObject source;
  Fill(source, 8, 8, Gradient);
  CImageObject copy;
  Fill(copy, 3, 3, Gradient);
  EXPECT_EQ(copy.MakeFittedCopy(empty, 10, 10), kErrParameter);
  EXPECT_FALSE(copy.HasImage());
  EXPECT_EQ(copy.MakeFittedCopy(source, 0, 10), kErrParameter);
  EXPECT_EQ(copy.MakeFittedCopy(source, 10, -1), kErrParameter);
  EXPECT_EQ(source.MakeFittedCopy(source, 4, 4), kErrParameter);
  EXPECT_TRUE(source.HasImage()) << "a copy onto itself must not free the source";
}

TEST_F(ImageObjectTest, StoppedResamplingIsReportedAndLeavesNoImage) {
  CImageObject source;
  Fill(source, 64, 64, Gradient);
  // Set after Fill, and stops at the first report. The fixture takes the callback off again in
  // TearDown.
  SetImageProgressCallback([](unsigned, int) { return 0; });
  CImageObject copy;
  EXPECT_EQ(copy.MakeFittedCopy(source, 16, 16), kErrCancelled);
  EXPECT_FALSE(copy.HasImage());
}

// The same unit number means different things by type: 1 is per inch for JPEG, per metre for PNG
// and no unit for TIFF, while 2 is per centimetre for JPEG and per inch for TIFF. Conversions are
// cut to whole numbers, as in 40 * 2.54 = 101.6, which gives 101. One bad axis is enough to put
// both at 96: -5 with 300 does not keep the 300.
TEST_F(ImageObjectTest, ResolutionFromTheDensityAReaderReported) {
  struct Case {
    const char* name;
    ImageTypeCode type;
    // 64 bits wide because the largest PNG density, 4294967295, does not fit a signed 32-bit
    // integer; times 0.0254 it gives 109092169.
    std::int64_t x, y;
    int unit;
    ImageSize expected;
  };
  const Case cases[] = {
      {"JPEG per inch", kImageTypeJpeg, 300, 150, 1, {300, 150}},
      {"JPEG per centimetre", kImageTypeJpeg, 118, 118, 2, {299, 299}},
      {"JPEG aspect only", kImageTypeJpeg, 2, 1, 0, {96, 96}},
      {"PNG per metre", kImageTypePng, 11811, 11811, 1, {299, 299}},
      {"PNG no unit", kImageTypePng, 3, 2, 0, {96, 96}},
      {"PNG largest density", kImageTypePng, 4294967295LL, 4294967295LL, 1, {109092169, 109092169}},
      {"TIFF inch", kImageTypeTiff, 200, 100, 2, {200, 100}},
      {"TIFF centimetre", kImageTypeTiff, 118, 40, 3, {299, 101}},
      {"TIFF no unit", kImageTypeTiff, 300, 300, 1, {96, 96}},
      {"BMP", kImageTypeBmp, 300, 300, 1, {96, 96}},
      {"zero density prints as unknown", kImageTypeJpeg, 0, 0, 1, {96, 96}},
      {"negative density prints as unknown", kImageTypeTiff, -5, 300, 2, {96, 96}},
  };
  for (const Case& c : cases) {
    CImageObject image;
    image.SetResolutionFromFile(c.type, c.x, c.y, c.unit);
    EXPECT_EQ(image.GetResolution(), c.expected) << c.name;
  }
}

// A bitmap with a device context drawing into it, filled with (9, 9, 9) so that untouched pixels
// can be told apart. The context holds a plain pointer to the bitmap, so the order of the members
// matters: the context is declared last and is destroyed first.
struct Canvas {
  std::unique_ptr<platform::Bitmap> bitmap;
  std::unique_ptr<platform::DeviceContext> dc;
  Canvas(int w, int h) {
    bitmap = platform::Bitmap::Create(w, h, 32);
    bitmap->pixels().fill(qRgb(9, 9, 9));
    dc = platform::DeviceContext::CreateMemory(nullptr);
    dc->SelectBitmap(bitmap.get());
  }
  // Flushes before reading, so that the bitmap contains what was drawn through the context.
  COLORREF at(int x, int y) {
    dc->FlushToBitmap();
    return renderpixels::At(*bitmap, x, y);
  }
};

COLORREF GradientAt(int x, int y) {
  const imagetest::Rgb c = Gradient(x, y);
  return MakeColorRef(c[0], c[1], c[2]);
}

// The target is the caller's own pointer: on failure it must still hold the same bitmap, on
// success it holds a new one of the image's size.
TEST_F(ImageObjectTest, DeviceBitmapReplacesTheTargetsOnlyOnSuccess) {
  CImageObject image;
  std::unique_ptr<platform::Bitmap> target = platform::Bitmap::Create(2, 2, 32);
  platform::Bitmap* old = target.get();
  EXPECT_EQ(image.MakeDDB(target), kErrParameter);
  EXPECT_EQ(target.get(), old);

  Fill(image, 7, 5, Gradient);
  image.RebuildDisplayPalette();
  ASSERT_EQ(image.MakeDDB(target), kErrNone);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->width(), 7);
  EXPECT_EQ(target->height(), 5);
  // The far corner is (42, 44, 30). In a picture turned upside down, row 0 would be here and give
  // (42, 0, 18).
  EXPECT_EQ(renderpixels::At(*target, 6, 4), GradientAt(6, 4));
}

// Right and bottom edges are exclusive: the rectangle {2, 3, 5, 6} covers columns 2 to 4 and rows
// 3 to 5. The image starts at its top left corner, so canvas pixel (4, 5) shows image pixel (4 -
// 2, 5 - 3) = (2, 2), and column 5 keeps the background although the image is wide enough to reach
// it.
TEST_F(ImageObjectTest, DrawIsUnscaledAndClippedStretchDrawFillsTheRectangle) {
  CImageObject image;
  Canvas canvas(12, 12);
  EXPECT_EQ(image.Draw(canvas.dc.get(), {0, 0, 4, 4}), kErrParameter);
  EXPECT_EQ(image.StretchDraw(canvas.dc.get(), {0, 0, 4, 4}), kErrParameter);

  Fill(image, 6, 4, Gradient);
  EXPECT_EQ(image.Draw(nullptr, {0, 0, 4, 4}), kErrParameter);
  ASSERT_EQ(image.Draw(canvas.dc.get(), {2, 3, 5, 6}), kErrNone);
  EXPECT_EQ(canvas.at(2, 3), GradientAt(0, 0));
  EXPECT_EQ(canvas.at(4, 5), GradientAt(2, 2));
  EXPECT_EQ(canvas.at(5, 3), MakeColorRef(9, 9, 9)) << "clipped to the rectangle";

  CImageObject flat;
  Fill(flat, 2, 2, [](int, int) { return imagetest::Rgb{0, 0, 255}; });
  Canvas stretched(12, 12);
  // The 2 x 2 image is enlarged to 8 x 6. Pixel (7, 5) is the last one inside and (8, 6) the first
  // one diagonally outside; one flat colour keeps the result independent of how the scaling
  // blends.
  ASSERT_EQ(flat.StretchDraw(stretched.dc.get(), {0, 0, 8, 6}), kErrNone);
  EXPECT_EQ(stretched.at(0, 0), MakeColorRef(0, 0, 255));
  EXPECT_EQ(stretched.at(7, 5), MakeColorRef(0, 0, 255));
  EXPECT_EQ(stretched.at(8, 6), MakeColorRef(9, 9, 9));
}

TEST_F(ImageObjectTest, BitmapResourcesLoadAsImages) {
  CImageObject image;
  ASSERT_EQ(image.LoadFromBitmapResource(101), kErrNone);
  EXPECT_EQ(image.GetSize(), (ImageSize{3, 2}));
  EXPECT_TRUE(image.HasImage());

  // An unknown id is an error that also drops the image loaded before, as a failed file load does.
  EXPECT_EQ(image.LoadFromBitmapResource(4242), kErrResourceNotFound);
  EXPECT_FALSE(image.HasImage());
}

}  // namespace
