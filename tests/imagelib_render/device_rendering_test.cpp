// Images to device bitmaps and back, captures, bitmap resources and drawing
// onto contexts: results, palette rules, every error code, and no context,
// bitmap, palette or block left behind on any path (the fixture checks).
#include <QImage>
#include <QPainter>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/core/library_state.h"
#include "imagelib/process/dib_header.h"
#include "imagelib/render/device_rendering.h"
#include "platform/graphics/pixel_transfer.h"
#include "tests/support/render_graphics_fixture.h"
#include "tests/support/render_pixels.h"

namespace {

using platform::Bitmap;
using platform::DeviceContext;
using platform::GraphicsCall;

// width x height pixels, each (x * 40, y * 60, 200 - x * 10).
std::vector<std::uint8_t> Gradient(int width, int height) {
  // Rows run top to bottom with three bytes a pixel and no padding, which is the layout Rgb()
  // indexes. Values are cast to a byte, so a large size would wrap. The largest used here, 6 x 4,
  // ends at (200, 180, 150), so each pixel has its own colour and a shifted or swapped copy shows
  // up.
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      rgb.push_back(static_cast<std::uint8_t>(x * 40));
      rgb.push_back(static_cast<std::uint8_t>(y * 60));
      rgb.push_back(static_cast<std::uint8_t>(200 - x * 10));
    }
  }
  return rgb;
}

// Takes ownership of the image: the block is released on each return path, so the caller must not
// use the handle afterwards. The lock is declared after the owner and is therefore released before
// it. A failed lock gives an empty vector. The byte count is not checked against the block, so it
// must be width * height * 3 or less.
std::vector<std::uint8_t> Pixels(ImageHandle image, std::size_t bytes) {
  const platform::UniqueBlock owned(image);
  const platform::BlockLockGuard lock(image);
  if (!lock) return {};
  return std::vector<std::uint8_t>(lock.as<std::uint8_t>(), lock.as<std::uint8_t>() + bytes);
}

// Finds a pixel in packed rows. For width 5, pixel (1, 2) starts at byte (2 * 5 + 1) * 3 = 33.
// There is no bounds check, so callers that may hold an empty vector have to test its size first.
COLORREF Rgb(const std::vector<std::uint8_t>& rgb, int width, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
  return MakeColorRef(rgb[i], rgb[i + 1], rgb[i + 2]);
}

// A memory context with its own 32-bit bitmap as the drawing target. The bitmap is declared before
// the context, so the context that has it selected is destroyed first.
struct Canvas {
  std::unique_ptr<Bitmap> bitmap;
  std::unique_ptr<DeviceContext> dc;
  Canvas(int w, int h) {
    bitmap = Bitmap::Create(w, h, 32);
    // The marker for untouched pixels. Gradient() cannot produce (9, 9, 9) at the sizes used here,
    // because its blue stays at 150 or more.
    bitmap->pixels().fill(qRgb(9, 9, 9));
    dc = DeviceContext::CreateMemory(nullptr);
    dc->SelectBitmap(bitmap.get());
  }
  COLORREF at(int x, int y) {
    // Drawing goes through the context but the pixel is read from the bitmap, so the context is
    // flushed before each read.
    dc->FlushToBitmap();
    return renderpixels::At(*bitmap, x, y);
  }
};

using DeviceRenderingTest = GraphicsTest;

// Width 5 is chosen with row padding in mind: a 24-bit row has 15 bytes, while DIB rows are
// aligned to 4 bytes and take 16. Padding handled wrongly in either direction would shift the
// second and third rows and break the comparison.
TEST_F(DeviceRenderingTest, ImagesRoundTripThroughDeviceBitmaps) {
  const auto rgb = Gradient(5, 3);
  std::unique_ptr<Bitmap> ddb = ImageToDDB(rgb.data(), 5, 3, nullptr);
  ASSERT_TRUE(ddb);
  EXPECT_EQ(GetLastImageError(), kErrNone);
  EXPECT_EQ(ddb->bitsPerPixel(), 32);
  // Neither start value is a possible size, so 5 and 3 below can only come from the call.
  int w = -1, h = -1;
  ImageHandle back = DDBToImage(ddb.get(), &w, &h, nullptr);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(GetLastImageError(), kErrNone);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 3);
  // Pixels() also frees the image, so the handle is spent after this line.
  EXPECT_EQ(Pixels(back, rgb.size()), rgb);
  // A true-colour display needs no palette: the system palette is untouched.
  const auto before = platform::SystemPaletteSnapshot();
  auto again = ImageToDDB(rgb.data(), 5, 3, nullptr);
  EXPECT_EQ(std::memcmp(before.data(), platform::SystemPaletteSnapshot().data(), sizeof before), 0);
}

// Each row arms at most one fault or display setting, then expects no bitmap and one specific
// error code. The height stays 2 throughout; only the pixel pointer and the width vary.
TEST_F(DeviceRenderingTest, ImageToDDBErrors) {
  const auto rgb = Gradient(2, 2);
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const std::uint8_t* pixels;
    int width;
    ImageError expected;
  };
  const Case cases[] = {
      {"no pixels", [] {}, nullptr, 2, kErrParameter},
      {"zero width", [] {}, rgb.data(), 0, kErrParameter},
      {"no memory for the DIB", [] { platform::FailNthBlockAllocationForTesting(1); }, rgb.data(),
       2, kErrNoMemory},
      {"no screen", [] { platform::FailGraphicsCallForTesting(GraphicsCall::kScreenContext); },
       rgb.data(), 2, kErrDeviceContext},
      {"no device-independent bits",
       [] {
         // This display offers block transfers but lacks RC_DI_BITMAP, so the refusal has to come
         // from the capability check and not from a failing call.
         platform::SetDisplayForTesting({96, 96, 32, platform::RC_BITBLT});
       },
       rgb.data(), 2, kErrRasterCaps},
      {"the bitmap is refused",
       [] { platform::FailGraphicsCallForTesting(GraphicsCall::kCreateBitmap); }, rgb.data(), 2,
       kErrCompatibleBitmap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    EXPECT_FALSE(ImageToDDB(c.pixels, c.width, 2, nullptr));
    EXPECT_EQ(GetLastImageError(), c.expected);
    // Display, graphics faults and allocation counter are all reset after each row, so nothing
    // armed for one case can reach the next.
    platform::ResetDisplayForTesting();
    platform::ClearGraphicsFaultsForTesting();
    platform::FailNthBlockAllocationForTesting(0);
  }
}

TEST_F(DeviceRenderingTest, PaletteDisplayKeepsColoursThatThePaletteHolds) {
  platform::SetDisplayForTesting(PaletteDisplay());
  // Four pixels in three colours, one of them used twice. All three are in the palette below, so
  // turning them into 8-bit indices loses nothing and the round trip can be compared exactly.
  const std::vector<std::uint8_t> rgb = {10, 20, 30, 200, 100, 50, 10, 20, 30, 255, 255, 255};
  auto palette = platform::Palette::Create(
      std::vector<platform::PaletteEntry>{{10, 20, 30, 0}, {200, 100, 50, 0}, {255, 255, 255, 0}});
  auto ddb = ImageToDDB(rgb.data(), 2, 2, palette.get());
  ASSERT_TRUE(ddb);
  EXPECT_EQ(ddb->bitsPerPixel(), 8);
  int w = 0, h = 0;
  // The bitmap holds indices and not colours, so it is read back with the same palette it was made
  // with.
  EXPECT_EQ(Pixels(DDBToImage(ddb.get(), &w, &h, palette.get()), rgb.size()), rgb);

  // Without a palette of its own a 24-bit image only gets the reserved colours.
  auto plain = ImageToDDB(rgb.data(), 2, 2, nullptr);
  // Reading with the palette does not bring the colours back: they were already lost when the
  // bitmap was made without it. Only a difference is checked, not which colours replaced them.
  const auto back = Pixels(DDBToImage(plain.get(), &w, &h, palette.get()), rgb.size());
  EXPECT_NE(back, rgb);
}

TEST_F(DeviceRenderingTest, WithoutAPaletteThe255EntrySnapshotIsUsed) {
  platform::SetDisplayForTesting(PaletteDisplay());
  // A 256-colour bitmap showing white (system entry 255) and black (entry 0).
  auto ddb = Bitmap::Create(2, 1, 8);
  // On an 8-bit image setPixel() takes a colour index, so 255 and 0 here are palette positions.
  ddb->pixels().setPixel(0, 0, 255);
  ddb->pixels().setPixel(1, 0, 0);
  int w = 0, h = 0;
  const auto viaSnapshot = Pixels(DDBToImage(ddb.get(), &w, &h, nullptr), 6);
  // Pixels() returns an empty vector when the block cannot be locked, and Rgb() would then read
  // out of bounds, so this check has to stop the test.
  ASSERT_EQ(viaSnapshot.size(), 6u);
  // The snapshot leaves out entry 255, so white comes back as the closest of
  // the others: the reserved cream at entry 246.
  EXPECT_EQ(Rgb(viaSnapshot, 2, 0, 0), MakeColorRef(255, 251, 240));
  EXPECT_EQ(Rgb(viaSnapshot, 2, 1, 0), 0u);
  // The same bitmap read through a palette that contains white gives exact white, which shows that
  // the cream above came from the snapshot and not from the bitmap.
  auto full = platform::Palette::Create(std::vector<platform::PaletteEntry>{{255, 255, 255, 0}});
  const auto viaPalette = Pixels(DDBToImage(ddb.get(), &w, &h, full.get()), 6);
  EXPECT_EQ(Rgb(viaPalette, 2, 0, 0), 0xFFFFFFu);
}

TEST_F(DeviceRenderingTest, BitmapToPackedDIBKeepsTheBitmapsDepth) {
  for (const int depth : {1, 32}) {
    SCOPED_TRACE(depth);
    auto bitmap = Bitmap::Create(3, 2, depth);
    // Declared before the lock, so the block is unlocked before it is freed.
    platform::UniqueBlock dib(BitmapToPackedDIB(bitmap.get(), nullptr));
    ASSERT_TRUE(dib);
    const platform::BlockLockGuard lock(dib.get());
    const BITMAPINFOHEADER header = LoadDIBHeader(lock.data());
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biBitCount, depth);
    EXPECT_EQ(header.biHeight, 2);
    // Sizes for a 3 x 2 bitmap. At 1 bit the table has two 4-byte entries and a 3-bit row is
    // padded to 4 bytes: 40 + 8 + 8 = 56 bytes. At 32 bits there is no table and a row is 3 * 4 =
    // 12 bytes: 40 + 0 + 24 = 64.
    const std::size_t table = depth == 1 ? 8 : 0;
    const std::size_t stride = depth == 1 ? 4 : 12;
    EXPECT_EQ(header.biSizeImage, stride * 2);
    EXPECT_EQ(platform::BlockSize(dib.get()), 40 + table + stride * 2);
  }
  struct Case {
    const char* name;
    std::function<void()> arrange;
    ImageError expected;
  };
  // The numbers pick which allocation or read fails, so these rows depend on the order of steps
  // inside BitmapToPackedDIB: a header block that is then grown, and two separate reads of the
  // bits. Changing that order means changing this table.
  const Case cases[] = {
      {"header block", [] { platform::FailNthBlockAllocationForTesting(1); }, kErrNoMemory},
      {"growing it", [] { platform::FailNthBlockAllocationForTesting(2); }, kErrNoMemory},
      {"first read", [] { platform::FailGraphicsCallForTesting(GraphicsCall::kReadBitmapBits, 1); },
       kErrDeviceBits},
      {"second read",
       [] { platform::FailGraphicsCallForTesting(GraphicsCall::kReadBitmapBits, 2); },
       kErrDeviceBits},
      {"screen", [] { platform::FailGraphicsCallForTesting(GraphicsCall::kScreenContext); },
       kErrDeviceContext},
  };
  // Created before any fault is armed, so its own creation cannot use one up. The same bitmap
  // serves all rows, so a failed conversion must leave it usable for the next.
  auto bitmap = Bitmap::Create(3, 2, 32);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    EXPECT_EQ(BitmapToPackedDIB(bitmap.get(), nullptr), nullptr);
    EXPECT_EQ(GetLastImageError(), c.expected);
    platform::ClearGraphicsFaultsForTesting();
    platform::FailNthBlockAllocationForTesting(0);
  }
  EXPECT_EQ(BitmapToPackedDIB(nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
}

TEST_F(DeviceRenderingTest, PackedDIBToBitmapRefusesWhatTheDeviceRefuses) {
  // Exactly one 24-bit pixel: a 40-byte header plus one row of 3 bytes padded to 4.
  std::vector<std::uint8_t> dib(44, 0);
  BITMAPINFOHEADER header{};
  header.biSize = 40;
  header.biWidth = 1;
  header.biHeight = 1;
  header.biPlanes = 1;
  // Seven is not a depth a DIB can have. The other fields are valid, so the depth alone causes the
  // refusal.
  header.biBitCount = 7;
  StoreDIBHeader(dib.data(), header);
  EXPECT_FALSE(PackedDIBToBitmap(dib.data(), dib.size(), nullptr));
  EXPECT_EQ(GetLastImageError(), kErrCompatibleBitmap) << "a refusal is not a success";
  EXPECT_FALSE(PackedDIBToBitmap(nullptr, 0, nullptr));
  EXPECT_EQ(GetLastImageError(), kErrParameter);
  header.biBitCount = 24;
  StoreDIBHeader(dib.data(), header);
  // With a valid depth the same 44 bytes are just enough. One byte less, as in the next call, cuts
  // into the padded row and is refused.
  EXPECT_TRUE(PackedDIBToBitmap(dib.data(), dib.size(), nullptr));
  EXPECT_FALSE(PackedDIBToBitmap(dib.data(), dib.size() - 1, nullptr)) << "rows cut short";
}

TEST_F(DeviceRenderingTest, CaptureCopiesTheRectangle) {
  Canvas source(6, 4);
  const auto rgb = Gradient(6, 4);
  // The source is filled through DrawImage, so a failure there has to end the test before the
  // capture is judged.
  ASSERT_EQ(DrawImage(source.dc.get(), rgb.data(), 6, 4, 0, 0, 6, 4, nullptr), 1);
  ImageHandle image = CaptureDC(source.dc.get(), 2, 1, 3, 2);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(GetLastImageError(), kErrNone);
  const auto captured = Pixels(image, 3 * 2 * 3);
  for (int y = 0; y < 2; ++y) {
    // Captured pixel (0, 0) has to equal source pixel (2, 1), which is (80, 60, 180). The offsets
    // differ in x and y, so swapping them would be noticed.
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Rgb(captured, 3, x, y), Rgb(rgb, 6, x + 2, y + 1));
  }
}

TEST_F(DeviceRenderingTest, CaptureErrors) {
  // Both canvases are built before the loop arms a fault, because their constructor also creates a
  // bitmap and a memory context and selects one into the other.
  Canvas source(4, 4);
  Canvas noCaps(4, 4);
  noCaps.dc->setRasterCaps(platform::RC_DI_BITMAP);
  auto screen = DeviceContext::Screen();
  struct Case {
    const char* name;
    DeviceContext* dc;
    int cy;
    GraphicsCall fault;
    ImageError expected;
  };
  // Marks rows that need no fault. The loop compares against it and never passes it on to the
  // fault hook.
  const auto none = static_cast<GraphicsCall>(-1);
  // Some rows fix the order of checks: the context without block transfers reports a bad parameter
  // when the height is 0, and missing capabilities only once the size is valid.
  const Case cases[] = {
      {"no context", nullptr, 2, none, kErrParameter},
      {"zero height, before the context is looked at", noCaps.dc.get(), 0, none, kErrParameter},
      {"no block transfers", noCaps.dc.get(), 2, none, kErrRasterCaps},
      {"no memory context", source.dc.get(), 2, GraphicsCall::kMemoryContext, kErrDeviceContext},
      {"no bitmap", source.dc.get(), 2, GraphicsCall::kCreateBitmap, kErrCompatibleBitmap},
      {"bitmap not selected", source.dc.get(), 2, GraphicsCall::kSelectBitmap,
       kErrCompatibleBitmap},
      {"transfer fails", source.dc.get(), 2, GraphicsCall::kCopyArea, kErrBlockTransfer},
      {"the screen has no pixels to read", screen.get(), 2, none, kErrBlockTransfer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.fault != none) platform::FailGraphicsCallForTesting(c.fault);
    EXPECT_EQ(CaptureDC(c.dc, 0, 0, 2, c.cy), nullptr);
    EXPECT_EQ(GetLastImageError(), c.expected);
    platform::ClearGraphicsFaultsForTesting();
  }
}

TEST_F(DeviceRenderingTest, BitmapResourcesLoadByNumber) {
  // 101: 3 x 2, 24 bits: red green blue over white black grey.
  auto bitmap = LoadBitmapResource(nullptr, 101);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(GetLastImageError(), kErrNone);
  int w = 0, h = 0;
  const auto rgb = Pixels(DDBToImage(bitmap.get(), &w, &h, nullptr), 18);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(rgb, (std::vector<std::uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0,
                                            128, 128, 128}));
  // 102: 4 x 2, 8 bits with a 4-colour table.
  auto indexed = LoadBitmapResource(&platform::ResourceModule::Application(), 102);
  ASSERT_TRUE(indexed);
  const auto colours = Pixels(DDBToImage(indexed.get(), &w, &h, nullptr), 24);
  EXPECT_EQ(Rgb(colours, 4, 0, 0), MakeColorRef(200, 10, 10));
  EXPECT_EQ(Rgb(colours, 4, 0, 1), MakeColorRef(250, 250, 250));

  // Both an unused number and 103 have to report the resource as not found.
  for (const int missing : {999, 103}) {
    SCOPED_TRACE(missing);
    EXPECT_FALSE(LoadBitmapResource(nullptr, missing));
    EXPECT_EQ(GetLastImageError(), kErrResourceNotFound);
  }
}

TEST_F(DeviceRenderingTest, PaletteDisplayLoadsResourcesThroughTheirOwnTable) {
  platform::SetDisplayForTesting(PaletteDisplay());
  auto indexed = LoadBitmapResource(nullptr, 102);
  ASSERT_TRUE(indexed);
  EXPECT_EQ(indexed->bitsPerPixel(), 8);
  const auto system = platform::SystemPaletteSnapshot();
  // Entry 10 is the first after the ten reserved colours at the low end of the system palette. Red
  // 200 belongs to (200, 10, 10), the colour the previous test finds at pixel (0, 0) of this
  // resource.
  EXPECT_EQ(system[10].red, 200) << "the resource's colours were realised";
  EXPECT_EQ(renderpixels::At(*indexed, 1, 0), MakeColorRef(10, 200, 10));
}

TEST_F(DeviceRenderingTest, DrawImageDrawsTheTopLeftPartUnscaled) {
  Canvas target(10, 10);
  const auto rgb = Gradient(5, 4);
  auto* before = target.dc->selectedPalette();
  // A 5 x 4 image is placed at (3, 2) but limited to 2 columns and 3 rows, so it covers x 3 to 4
  // and y 2 to 4. Target (4, 2) must hold source (1, 0), which is (40, 0, 190); a scaled drawing
  // would put other pixels there.
  ASSERT_EQ(DrawImage(target.dc.get(), rgb.data(), 5, 4, 3, 2, 2, 3, nullptr), 1);
  EXPECT_EQ(GetLastImageError(), kErrNone);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 2; ++x) EXPECT_EQ(target.at(3 + x, 2 + y), Rgb(rgb, 5, x, y));
  }
  EXPECT_EQ(target.at(5, 2), MakeColorRef(9, 9, 9)) << "columns past cx stay";
  EXPECT_EQ(target.at(3, 5), MakeColorRef(9, 9, 9)) << "rows past cy stay";
  // The context belongs to the caller, so the palette selected before the call must be selected
  // again after it.
  EXPECT_EQ(target.dc->selectedPalette(), before);
}

TEST_F(DeviceRenderingTest, DrawImageErrorsDrawNothing) {
  const auto rgb = Gradient(3, 3);
  const auto none = static_cast<GraphicsCall>(-1);
  struct Case {
    const char* name;
    unsigned caps;
    GraphicsCall fault;
    ImageError expected;
  };
  // The codes belong to this function: a bitmap that cannot be selected gives kErrGetDIBits here,
  // whereas CaptureDC reports kErrCompatibleBitmap for the same fault.
  const Case cases[] = {
      {"no bitmaps over 64K", platform::RC_BITBLT | platform::RC_DI_BITMAP, none, kErrRasterCaps},
      {"no memory context", platform::kTrueColourRasterCaps, GraphicsCall::kMemoryContext,
       kErrDeviceContext},
      {"bitmap not selected", platform::kTrueColourRasterCaps, GraphicsCall::kSelectBitmap,
       kErrGetDIBits},
      {"transfer fails", platform::kTrueColourRasterCaps, GraphicsCall::kCopyArea,
       kErrBlockTransfer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new canvas for each row, built before the fault is armed, since its constructor needs the
    // very calls that are about to fail.
    Canvas target(4, 4);
    target.dc->setRasterCaps(c.caps);
    if (c.fault != none) platform::FailGraphicsCallForTesting(c.fault);
    EXPECT_EQ(DrawImage(target.dc.get(), rgb.data(), 3, 3, 0, 0, 3, 3, nullptr), 0);
    EXPECT_EQ(GetLastImageError(), c.expected);
    // Source pixel (0, 0), which is (0, 0, 200), would land here, so the marker colour shows that
    // nothing was drawn.
    EXPECT_EQ(target.at(0, 0), MakeColorRef(9, 9, 9));
    platform::ClearGraphicsFaultsForTesting();
  }
  Canvas target(4, 4);
  EXPECT_EQ(DrawImage(target.dc.get(), nullptr, 3, 3, 0, 0, 3, 3, nullptr), 0);
  EXPECT_EQ(GetLastImageError(), kErrParameter);
}

// A context wrapping a painter on an image, as the viewer wraps its widget's
// or printer's painter.
struct PainterTarget {
  QImage image{8, 8, QImage::Format_RGB32};
  QPainter painter;
  std::unique_ptr<DeviceContext> dc;
  explicit PainterTarget(unsigned caps) {
    image.fill(qRgb(9, 9, 9));
    painter.begin(&image);
    dc = DeviceContext::ForPainter(painter,
                                   {platform::DeviceKind::kPrinter, 8, 8, 600, 600, 32, caps});
  }
  ~PainterTarget() {
    // The context wraps the painter, so it goes first, then painting ends, and the image is
    // destroyed last because it is declared first.
    dc.reset();
    painter.end();
  }
  COLORREF at(int x, int y) const {
    // QRgb keeps red in the high colour byte and COLORREF keeps it in the low one, so the channels
    // are repacked, not compared as raw numbers.
    const QRgb p = image.pixel(x, y);
    return MakeColorRef(static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
                        static_cast<std::uint8_t>(qBlue(p)));
  }
};

TEST_F(DeviceRenderingTest, StretchDrawImageScalesOntoAPrinter) {
  // Red and green over blue and white. Stretched to 8 x 8, each source pixel covers a 4 x 4 block,
  // and the points probed below lie inside the blocks, away from their shared edges.
  const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  {
    PainterTarget printer(platform::kTrueColourRasterCaps);
    ASSERT_EQ(StretchDrawImage(printer.dc.get(), rgb.data(), 2, 2, 0, 0, 8, 8), 1);
    EXPECT_EQ(GetLastImageError(), kErrNone);
    EXPECT_EQ(printer.at(1, 1), 0x0000FFu);
    EXPECT_EQ(printer.at(6, 1), 0x00FF00u);
    EXPECT_EQ(printer.at(1, 6), 0xFF0000u);
    EXPECT_EQ(printer.at(6, 6), 0xFFFFFFu);
  }
  {
    // Only RC_STRETCHDIB is removed, so the refusal can be traced to that one capability.
    PainterTarget printer(platform::kTrueColourRasterCaps & ~platform::RC_STRETCHDIB);
    EXPECT_EQ(StretchDrawImage(printer.dc.get(), rgb.data(), 2, 2, 0, 0, 8, 8), 0);
    EXPECT_EQ(GetLastImageError(), kErrRasterCaps);
    EXPECT_EQ(printer.at(1, 1), MakeColorRef(9, 9, 9)) << "nothing drawn";
  }
  {
    PainterTarget printer(platform::kTrueColourRasterCaps);
    platform::FailGraphicsCallForTesting(GraphicsCall::kDrawDib);
    EXPECT_EQ(StretchDrawImage(printer.dc.get(), rgb.data(), 2, 2, 0, 0, 8, 8), 0);
    EXPECT_EQ(GetLastImageError(), kErrBlockTransfer) << "a failed draw is not a success";
    platform::FailNthBlockAllocationForTesting(1);
    EXPECT_EQ(StretchDrawImage(printer.dc.get(), rgb.data(), 2, 2, 0, 0, 8, 8), 0);
    EXPECT_EQ(GetLastImageError(), kErrNoMemory);
    EXPECT_EQ(StretchDrawImage(nullptr, rgb.data(), 2, 2, 0, 0, 8, 8), 0);
    EXPECT_EQ(GetLastImageError(), kErrParameter);
  }
}

TEST_F(DeviceRenderingTest, DrawImageOntoAWidgetPainter) {
  PainterTarget widget(platform::kTrueColourRasterCaps);
  const auto rgb = Gradient(3, 3);
  ASSERT_EQ(DrawImage(widget.dc.get(), rgb.data(), 3, 3, 4, 4, 3, 3, nullptr), 1);
  // The image covers (4, 4) to (6, 6), so this is source pixel (1, 2), or (40, 120, 190). The next
  // check looks just outside the top left corner.
  EXPECT_EQ(widget.at(5, 6), Rgb(rgb, 3, 1, 2));
  EXPECT_EQ(widget.at(3, 3), MakeColorRef(9, 9, 9));
}

}  // namespace
