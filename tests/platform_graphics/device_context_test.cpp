// Contexts: what they report, what they start with, which selections they
// refuse, how objects and contexts outlive each other, and the mapping from
// logical to device coordinates.
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include "platform/graphics/device_context.h"
#include "tests/support/render_graphics_fixture.h"

namespace {

using platform::Bitmap;
using platform::DeviceContext;
using platform::MapMode;

using DeviceContextTest = GraphicsTest;

// Checks the real screen first and then an injected display, whose values replace the real ones
// for contexts made after the call.
TEST_F(DeviceContextTest, ScreenDescribesThePrimaryScreenOrTheTestDisplay) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  auto dc = DeviceContext::Screen();
  ASSERT_TRUE(dc);
  EXPECT_EQ(dc->kind(), platform::DeviceKind::kScreen);
  EXPECT_EQ(dc->dpiX(), qRound(screen->logicalDotsPerInchX()));
  EXPECT_EQ(dc->dpiY(), qRound(screen->logicalDotsPerInchY()));
  // Depth is reported in two steps: 8 bits or fewer count as 8, anything deeper as 32, so a 24-bit
  // screen reports 32.
  EXPECT_EQ(dc->bitsPerPixel(), screen->depth() <= 8 ? 8 : 32);
  EXPECT_TRUE(dc->hasCaps(platform::kTrueColourRasterCaps));
  EXPECT_FALSE(dc->hasCaps(platform::RC_PALETTE));

  // Horizontal and vertical resolution differ on purpose, so a mix-up of the two axes would show
  // in the checks below.
  platform::SetDisplayForTesting({120, 144, 8, platform::RC_DI_BITMAP | platform::RC_PALETTE});
  auto palette = DeviceContext::Screen();
  EXPECT_EQ(palette->dpiX(), 120);
  EXPECT_EQ(palette->dpiY(), 144);
  EXPECT_EQ(palette->bitsPerPixel(), 8);
  EXPECT_TRUE(palette->hasCaps(platform::RC_PALETTE));
  // The injected flags replace the whole set of capabilities rather than adding to the true colour
  // ones.
  EXPECT_FALSE(palette->hasCaps(platform::RC_BITBLT));
  // Memory contexts take after the screen.
  auto memory = DeviceContext::CreateMemory(nullptr);
  EXPECT_EQ(memory->dpiY(), 144);
  EXPECT_EQ(memory->rasterCaps(), palette->rasterCaps());
}

TEST_F(DeviceContextTest, MemoryContextStartsWithOneMonochromePixel) {
  auto screen = DeviceContext::Screen();
  auto memory = DeviceContext::CreateMemory(screen.get());
  ASSERT_TRUE(memory);
  // A memory context holds a bitmap from the start, so code may ask for the selected bitmap
  // without having selected one.
  ASSERT_NE(memory->selectedBitmap(), nullptr);
  EXPECT_EQ(memory->selectedBitmap()->bitsPerPixel(), 1);
  EXPECT_EQ(memory->deviceSize(), QSize(1, 1));
  // Compatible with the fresh memory context means monochrome; with the
  // screen, the screen's depth.
  EXPECT_EQ(Bitmap::CreateCompatible(*memory, 5, 5)->bitsPerPixel(), 1);
  auto colour = Bitmap::CreateCompatible(*screen, 5, 5);
  EXPECT_EQ(colour->bitsPerPixel(), 32);
  // SelectBitmap returns the bitmap it replaces and null when it refuses, so a non-null result is
  // the sign of success.
  ASSERT_NE(memory->SelectBitmap(colour.get()), nullptr);
  // The depth follows the bitmap selected at this moment: the same call gave 1 bit before the
  // colour bitmap went in.
  EXPECT_EQ(Bitmap::CreateCompatible(*memory, 2, 2)->bitsPerPixel(), 32);
  // The device size is that of the selected bitmap too, so it changes with each successful
  // selection.
  EXPECT_EQ(memory->deviceSize(), QSize(5, 5));
  // Drawing on the stock bitmap is refused, so contexts never share pixels.
  auto other = DeviceContext::CreateMemory(nullptr);
  EXPECT_FALSE(other->PutImage(QRectF(0, 0, 1, 1), QImage(1, 1, QImage::Format_RGB32),
                               platform::kRopSourceCopy, false));
}

TEST_F(DeviceContextTest, SelectionsThatAreRefused) {
  auto screen = DeviceContext::Screen();
  auto first = DeviceContext::CreateMemory(screen.get());
  auto second = DeviceContext::CreateMemory(screen.get());
  auto colour = Bitmap::Create(4, 4, 32);
  auto indexed = Bitmap::Create(4, 4, 8);
  auto mono = Bitmap::Create(4, 4, 1);
  // Kept so that the first accepted selection can be shown to hand back the stock bitmap.
  Bitmap* stock = first->selectedBitmap();

  EXPECT_EQ(screen->SelectBitmap(colour.get()), nullptr) << "only memory contexts hold bitmaps";
  // Null is refused and leaves the stock bitmap in place, as the accepted selection below shows by
  // returning it.
  EXPECT_EQ(first->SelectBitmap(nullptr), nullptr);
  EXPECT_EQ(first->SelectBitmap(indexed.get()), nullptr) << "8 bits into a 32-bit context";
  EXPECT_EQ(first->SelectBitmap(colour.get()), stock);
  // A bitmap belongs to at most one context at a time; it must leave the first before the second
  // can take it.
  EXPECT_EQ(second->SelectBitmap(colour.get()), nullptr) << "already selected elsewhere";
  // Swapping in the monochrome bitmap also releases the colour one, so its back pointer is null on
  // the next line.
  EXPECT_EQ(first->SelectBitmap(mono.get()), colour.get()) << "monochrome fits any context";
  EXPECT_EQ(colour->selectedInto(), nullptr);
  EXPECT_EQ(mono->selectedInto(), first.get());
  // The colour bitmap is free again and was accepted before, so the refusal here comes from the
  // injected fault alone. A failed selection must keep the previous bitmap.
  platform::FailGraphicsCallForTesting(platform::GraphicsCall::kSelectBitmap);
  EXPECT_EQ(first->SelectBitmap(colour.get()), nullptr);
  EXPECT_EQ(first->selectedBitmap(), mono.get());
}

TEST_F(DeviceContextTest, ObjectsAndContextsMayGoInEitherOrder) {
  auto dc = DeviceContext::CreateMemory(nullptr);
  auto bitmap = Bitmap::Create(3, 3, 32);
  auto palette = platform::Palette::Create(std::vector<platform::PaletteEntry>{{1, 2, 3, 0}});
  auto font = platform::Font::Create(platform::LogicalFont{});
  ASSERT_TRUE(palette && font);
  dc->SelectBitmap(bitmap.get());
  dc->SelectPalette(palette.get(), false);
  // Depth 1 is saved with the created palette and the font still at its default; the second Save
  // below also captures the created font.
  dc->Save();  // the saved state refers to the palette and font too
  dc->SelectFont(font.get());
  dc->Save();

  // The objects are destroyed while selected. The context must fall back to the stock bitmap and
  // the default palette and font instead of keeping dangling pointers.
  bitmap.reset();
  palette.reset();
  font.reset();
  EXPECT_TRUE(dc->selectedBitmap()->isStock());
  EXPECT_EQ(dc->selectedPalette(), platform::Palette::Default());
  EXPECT_EQ(dc->selectedFont(), platform::Font::Default());
  // Depth 1 was saved while the palette was alive, so replacing the current selection is not
  // enough: saved states must drop the destroyed palette as well.
  ASSERT_TRUE(dc->Restore(1));
  EXPECT_EQ(dc->selectedPalette(), platform::Palette::Default());

  auto kept = Bitmap::Create(2, 2, 32);
  auto other = DeviceContext::CreateMemory(nullptr);
  other->SelectBitmap(kept.get());
  // The opposite order: the context dies first and must clear the bitmap's back pointer, or the
  // bitmap would still count as selected.
  other.reset();
  EXPECT_EQ(kept->selectedInto(), nullptr);
}

TEST_F(DeviceContextTest, CreationFailuresCanBeInjected) {
  using platform::GraphicsCall;
  // An injected fault hits the next call of that kind; creation then reports failure by returning
  // null.
  platform::FailGraphicsCallForTesting(GraphicsCall::kScreenContext);
  EXPECT_FALSE(DeviceContext::Screen());
  platform::FailGraphicsCallForTesting(GraphicsCall::kMemoryContext);
  EXPECT_FALSE(DeviceContext::CreateMemory(nullptr));
  // The second argument picks the call that fails. With 2, the first creation passes, the second
  // fails and the third passes again.
  platform::FailGraphicsCallForTesting(GraphicsCall::kCreateBitmap, 2);
  EXPECT_TRUE(Bitmap::Create(1, 1, 1));
  EXPECT_FALSE(Bitmap::Create(1, 1, 1));
  EXPECT_TRUE(Bitmap::Create(1, 1, 1)) << "a fault fires once";
  platform::FailGraphicsCallForTesting(GraphicsCall::kCreateBrush);
  EXPECT_FALSE(platform::Brush::CreateSolid(0));
  platform::FailGraphicsCallForTesting(GraphicsCall::kCreateFont);
  EXPECT_FALSE(platform::Font::Create({}));
  platform::FailGraphicsCallForTesting(GraphicsCall::kCreatePalette);
  EXPECT_FALSE(platform::Palette::Create(std::vector<platform::PaletteEntry>{{0, 0, 0, 0}}));
}

TEST_F(DeviceContextTest, BitmapSizesAreChecked) {
  EXPECT_FALSE(Bitmap::Create(0, 5, 32));
  EXPECT_FALSE(Bitmap::Create(5, -1, 32));
  EXPECT_FALSE(Bitmap::Create(5, 5, 16)) << "no 16-bit device bitmaps";
  platform::SetBitmapByteLimitForTesting(1000);
  // The limit is inclusive: 10 pixels of 4 bytes times 25 rows is exactly 1000 bytes, while 26
  // rows need 1040.
  EXPECT_TRUE(Bitmap::Create(10, 25, 32));
  EXPECT_FALSE(Bitmap::Create(10, 26, 32));
  // Zero brings the built-in limit back. The size asked for next is 65536 x 65536 x 4 bytes, or
  // 2^34, which no longer fits 32-bit arithmetic.
  platform::SetBitmapByteLimitForTesting(0);
  EXPECT_FALSE(Bitmap::Create(1 << 16, 1 << 16, 32)) << "beyond the built-in limit";
}

// One mapping setup with a logical point and the device point it must give. The test runs the pair
// in both directions.
struct MappingCase {
  const char* name;
  MapMode mode;
  QPoint windowOrg, windowExt, viewportOrg, viewportExt;
  QPointF logical, device;
};

TEST_F(DeviceContextTest, LogicalToDeviceMapping) {
  // The context is at 100 dpi, so one hundredth of an inch is one pixel.
  platform::SetDisplayForTesting({100, 100, 32, platform::kTrueColourRasterCaps});
  // Device is (logical - window origin) x scale + viewport origin. Text: 15 - 10 + 1 = 6, extents
  // ignored. Twips: 1440 to the inch gives 100 pixels, and y up turns -720 into +50. Anisotropic:
  // (150 - 100) x 400/200 + 10 = 110 and 40 x -50/100 + 10 = -10. Isotropic: of the scales 4 and 2
  // the smaller serves both axes, and y keeps its minus sign.
  const MappingCase cases[] = {
      {"text, origins only", MapMode::kText, {10, 20}, {5, 5}, {1, 2}, {7, 7}, {15, 25}, {6, 7}},
      {"low english is y up",
       MapMode::kLoEnglish,
       {0, 0},
       {1, 1},
       {0, 100},
       {1, 1},
       {30, 40},
       {30, 60}},
      {"twips", MapMode::kTwips, {0, 0}, {1, 1}, {0, 0}, {1, 1}, {1440, -720}, {100, 50}},
      {"anisotropic scales",
       MapMode::kAnisotropic,
       {100, 0},
       {200, 100},
       {10, 10},
       {400, -50},
       {150, 40},
       {110, -10}},
      {"isotropic takes the smaller scale",
       MapMode::kIsotropic,
       {0, 0},
       {100, 100},
       {0, 0},
       {400, -200},
       {10, 10},
       {20, -20}},
  };
  for (const MappingCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto dc = DeviceContext::CreateMemory(nullptr);
    // The mode has to come before the extents, which are ignored while a mode with a fixed scale
    // is in force.
    dc->SetMapMode(c.mode);
    dc->SetWindowOrg(c.windowOrg.x(), c.windowOrg.y());
    dc->SetWindowExt(c.windowExt.x(), c.windowExt.y());
    dc->SetViewportOrg(c.viewportOrg.x(), c.viewportOrg.y());
    dc->SetViewportExt(c.viewportExt.x(), c.viewportExt.y());
    const QPointF d = dc->LogicalToDevice(c.logical);
    EXPECT_NEAR(d.x(), c.device.x(), 1e-9);
    EXPECT_NEAR(d.y(), c.device.y(), 1e-9);
    // The inverse starts from the computed point, so the round trip must come back to the logical
    // point.
    const QPointF back = dc->DeviceToLogical(d);
    EXPECT_NEAR(back.x(), c.logical.x(), 1e-9);
    EXPECT_NEAR(back.y(), c.logical.y(), 1e-9);
  }
}

TEST_F(DeviceContextTest, DefaultMappingKeepsDevicePoints) {
  auto dc = DeviceContext::CreateMemory(nullptr);
  QPoint p(0, 17);
  // This overload converts an array in place; the second argument is the number of points.
  ASSERT_TRUE(dc->DeviceToLogical(&p, 1));
  EXPECT_EQ(p, QPoint(0, 17));
  // Extents only apply in the two scalable modes; zero extents are ignored.
  dc->SetWindowExt(10, 10);
  EXPECT_EQ(dc->LogicalToDevice(QPointF(3, 3)), QPointF(3, 3));
  dc->SetMapMode(MapMode::kAnisotropic);
  dc->SetWindowExt(0, 10);
  // Neither the extent set in text mode nor the one with a zero width has changed the scale, so 3
  // still maps to 3.
  EXPECT_EQ(dc->LogicalToDevice(QPointF(3, 3)), QPointF(3, 3));
}

TEST_F(DeviceContextTest, SavedStatesComeBackByDepthOrCountingBack) {
  auto dc = DeviceContext::CreateMemory(nullptr);
  EXPECT_FALSE(dc->Restore(-1)) << "nothing saved";
  dc->SetTextColour(1);
  // Save returns the new depth, counted from 1. Restore takes such a depth, or a negative number
  // that counts back from the latest state.
  EXPECT_EQ(dc->Save(), 1);
  dc->SetTextColour(2);
  EXPECT_EQ(dc->Save(), 2);
  dc->SetTextColour(3);
  EXPECT_EQ(dc->Save(), 3);
  dc->SetTextColour(4);
  // With three states saved, -4 reaches below the first and 4 above the last. Both are refused
  // without dropping a state, as the next Restore shows.
  EXPECT_FALSE(dc->Restore(-4));
  EXPECT_FALSE(dc->Restore(4));
  ASSERT_TRUE(dc->Restore(-1));
  EXPECT_EQ(dc->textColour(), 3u);
  // Going back to depth 1 also discards depth 2, so nothing is left for the second Restore(1).
  ASSERT_TRUE(dc->Restore(1));
  EXPECT_EQ(dc->textColour(), 1u);
  EXPECT_FALSE(dc->Restore(1));

  // The stack is empty here, so the loop counts the whole capacity; Save returns 0 once it is
  // full, and without that bound the loop would not end.
  int depth = 0;
  while (dc->Save() != 0) ++depth;
  EXPECT_EQ(depth, 1024) << "saved states are bounded";
}

}  // namespace
