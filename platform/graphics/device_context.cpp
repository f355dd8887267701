/*
 * Keeps what drawing through a context depends on: its selected objects, attributes, mapping,
 * saved states and clipping region. A point goes from logical units through the window and
 * viewport mapping, then the playback transform, to device pixels. The clipping region is stored
 * in device pixels, so a later change of mapping does not move it. Objects are held by plain
 * pointer, and Hold and ObjectDestroyed let a context and its objects go in either order. Save and
 * Restore copy the whole State, but the selected bitmap and the playback transform lie outside it.
 */
#include "platform/graphics/device_context.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/graphics/display.h"
#include "platform/graphics/graphics_faults.h"

namespace platform {
namespace {

// Deeper nesting of saved states than any real picture uses; it bounds what a
// hostile metafile can make us keep.
constexpr std::size_t kMaxSavedStates = 1024;

// Logical units per inch of the fixed mapping modes.
double UnitsPerInch(MapMode mode) {
  // An inch is 25.4 mm, so units of 0.1 mm give 254. The modes without a fixed unit yield 0, which
  // must not be used as a divisor; MappingScales asks only for the five fixed modes.
  switch (mode) {
    case MapMode::kLoMetric: return 254.0;
    case MapMode::kHiMetric: return 2540.0;
    case MapMode::kLoEnglish: return 100.0;
    case MapMode::kHiEnglish: return 1000.0;
    case MapMode::kTwips: return 1440.0;
    case MapMode::kText:
    case MapMode::kIsotropic:
    case MapMode::kAnisotropic: return 0.0;
  }
  return 0.0;
}

}  // namespace

DeviceContext::DeviceContext(DeviceKind kind, int dpiX, int dpiY, int bitsPerPixel, unsigned caps)
    : kind_(kind), dpiX_(dpiX), dpiY_(dpiY), bitsPerPixel_(bitsPerPixel), rasterCaps_(caps) {
  graphics_internal::CountObject(+1);
  // Palette and font start at the defaults, and the selectors refuse null, so later code
  // dereferences them without a test.
  state_.palette = Palette::Default();
  state_.fontObject = Font::Default();
  if (kind_ == DeviceKind::kMemory) bitmap_ = Bitmap::StockMonochrome();
}

// The order matters: painting ends first, then the shadow is stored while the bitmap is still
// selected, and only then are the links cut. The final restore pairs with the save in ForPainter,
// so a wrapped painter must outlive its context.
DeviceContext::~DeviceContext() {
  EndPaint();
  if (bitmap_ != nullptr && !bitmap_->isStock()) {
    if (shadowDirty_) StoreShadow();
    bitmap_->selectedInto_ = nullptr;
  }
  for (GraphicsObject* object : held_) object->DetachFrom(this);
  if (external_ != nullptr) external_->restore();
  graphics_internal::CountObject(-1);
}

std::unique_ptr<DeviceContext> DeviceContext::Screen() {
  if (graphics_internal::ShouldFail(GraphicsCall::kScreenContext)) return nullptr;
  const DisplayProfile display = CurrentDisplay();
  return std::unique_ptr<DeviceContext>(new DeviceContext(
      DeviceKind::kScreen, display.dpiX, display.dpiY, display.bitsPerPixel, display.rasterCaps));
}

std::unique_ptr<DeviceContext> DeviceContext::CreateMemory(const DeviceContext* reference) {
  if (graphics_internal::ShouldFail(GraphicsCall::kMemoryContext)) return nullptr;
  if (reference != nullptr) {
    return std::unique_ptr<DeviceContext>(
        new DeviceContext(DeviceKind::kMemory, reference->dpiX_, reference->dpiY_,
                          reference->bitsPerPixel_, reference->rasterCaps_));
  }
  const DisplayProfile display = CurrentDisplay();
  return std::unique_ptr<DeviceContext>(new DeviceContext(
      DeviceKind::kMemory, display.dpiX, display.dpiY, display.bitsPerPixel, display.rasterCaps));
}

std::unique_ptr<DeviceContext> DeviceContext::ForPainter(QPainter& painter,
                                                         const DeviceDescription& description) {
  // At least one pixel per inch keeps the scales of the fixed mapping modes from becoming zero,
  // which could not be inverted.
  auto dc = std::unique_ptr<DeviceContext>(new DeviceContext(
      description.kind, std::max(1, description.dpiX), std::max(1, description.dpiY),
      description.bitsPerPixel, description.rasterCaps));
  dc->external_ = &painter;
  dc->externalSize_ = QSize(std::max(0, description.width), std::max(0, description.height));
  painter.save();
  return dc;
}

QSize DeviceContext::deviceSize() const {
  if (external_ != nullptr) return externalSize_;
  if (bitmap_ != nullptr) return bitmap_->pixels().size();
  // A screen context has no surface, and the default QSize is invalid (-1 x -1), not 0 x 0.
  return {};
}

// ---- object lifetimes ------------------------------------------------------

void DeviceContext::Hold(GraphicsObject* object) {
  // Stock objects are shared and not tracked. Others are listed once however often they are
  // selected, and stay listed after being selected out, because a saved state may still point to
  // them.
  if (object == nullptr || object->isStock()) return;
  object->AttachTo(this);
  if (std::find(held_.begin(), held_.end(), object) == held_.end()) held_.push_back(object);
}

void DeviceContext::ObjectDestroyed(GraphicsObject* object) {
  held_.erase(std::remove(held_.begin(), held_.end(), object), held_.end());
  if (object == bitmap_) {
    EndPaint();
    bitmap_->selectedInto_ = nullptr;
    bitmap_ = Bitmap::StockMonochrome();
    // The shadow is dropped without being stored, since the bitmap it would go to is being
    // destroyed.
    shadow_ = QImage();
    shadowDirty_ = false;
  }
  auto drop = [object](State& s) {
    if (s.palette == object) {
      s.palette = Palette::Default();
      s.paletteMapping.clear();
    }
    if (s.fontObject == object) {
      s.fontObject = Font::Default();
      s.font = LogicalFont{};
    }
  };
  drop(state_);
  // Saved states are cleared of the object too; otherwise a later Restore would bring back a
  // dangling pointer.
  for (State& s : saved_) drop(s);
}

// ---- selection ---------------------------------------------------------------

Bitmap* DeviceContext::SelectBitmap(Bitmap* bitmap) {
  if (kind_ != DeviceKind::kMemory || bitmap == nullptr) return nullptr;
  if (bitmap == bitmap_) return bitmap_;
  if (bitmap->selectedInto_ != nullptr && bitmap->selectedInto_ != this) return nullptr;
  const bool colour = bitmap->bitsPerPixel() != 1;
  const bool deviceColour = bitsPerPixel_ != 1;
  // Monochrome bitmaps fit any context. For colour, only 8-bit against deeper is told apart: a
  // 32-bit context takes 24 and 32 bits but not 8, an 8-bit context takes only 8, and a 1-bit
  // context takes none.
  if (colour && (!deviceColour || (bitmap->bitsPerPixel() == 8) != (bitsPerPixel_ == 8))) {
    return nullptr;
  }
  if (graphics_internal::ShouldFail(GraphicsCall::kSelectBitmap)) return nullptr;

  // What was painted belongs to the previous bitmap, so it is flushed before bitmap_ changes. The
  // refusals above come earlier and leave the selection untouched.
  FlushToBitmap();
  shadow_ = QImage();
  Bitmap* previous = bitmap_;
  if (previous != nullptr && !previous->isStock()) previous->selectedInto_ = nullptr;
  bitmap_ = bitmap;
  Hold(bitmap_);
  // The stock bitmap gets no owner link, so many contexts can hold it at once. Bitmaps of 1 and 8
  // bits are drawn through an RGB32 copy that starts with their present pixels.
  if (!bitmap_->isStock()) {
    bitmap_->selectedInto_ = this;
    if (bitmap_->bitsPerPixel() == 1 || bitmap_->bitsPerPixel() == 8) shadow_ = bitmap_->ToRgb32();
  }
  return previous;
}

Palette* DeviceContext::SelectPalette(Palette* palette, bool /*forceBackground*/) {
  if (palette == nullptr) return nullptr;
  Palette* previous = state_.palette;
  state_.palette = palette;
  // The old mapping is indexed by entries of the old palette, so it cannot serve the new one.
  // Until RealizePalette runs, SystemIndexFor falls back to the reserved colours.
  state_.paletteMapping.clear();
  Hold(palette);
  return previous;
}

int DeviceContext::RealizePalette() {
  if (!hasCaps(RC_PALETTE)) return 0;
  state_.paletteMapping = RealizeInSystemPalette(*state_.palette, false);
  return static_cast<int>(state_.paletteMapping.size());
}

Font* DeviceContext::SelectFont(Font* font) {
  if (font == nullptr) return nullptr;
  if (graphics_internal::ShouldFail(GraphicsCall::kSelectFont)) return nullptr;
  Font* previous = state_.fontObject;
  state_.fontObject = font;
  state_.font = font->description();
  Hold(font);
  return previous;
}

void DeviceContext::SetFontDescription(const LogicalFont& font) {
  state_.font = font;
  // With the default font as the object, destroying the font selected earlier no longer resets
  // this description.
  state_.fontObject = Font::Default();
}

std::uint8_t DeviceContext::SystemIndexFor(QRgb colour) const {
  const auto r = static_cast<std::uint8_t>(qRed(colour));
  const auto g = static_cast<std::uint8_t>(qGreen(colour));
  const auto b = static_cast<std::uint8_t>(qBlue(colour));
  if (!state_.paletteMapping.empty()) {
    const int i = state_.palette->NearestIndex(r, g, b);
    return state_.paletteMapping[static_cast<std::size_t>(i)];
  }
  // Without a realised palette only the reserved colours can be shown.
  const int i = Palette::Default()->NearestIndex(r, g, b);
  // The reserved colours sit at both ends of the 256 entries: 9 stays 9, 10 becomes 246 and 19
  // becomes 255.
  return static_cast<std::uint8_t>(i < 10 ? i : i - 10 + 246);
}

// ---- attributes --------------------------------------------------------------

COLORREF DeviceContext::SetTextColour(COLORREF colour) {
  return std::exchange(state_.textColour, colour & 0xFFFFFF);
}
COLORREF DeviceContext::SetBackgroundColour(COLORREF colour) {
  return std::exchange(state_.bkColour, colour & 0xFFFFFF);
}
BackgroundMode DeviceContext::SetBackgroundMode(BackgroundMode mode) {
  return std::exchange(state_.bkMode, mode);
}
unsigned DeviceContext::SetTextAlign(unsigned align) {
  return std::exchange(state_.textAlign, align);
}
int DeviceContext::SetTextCharacterExtra(int extra) {
  return std::exchange(state_.charExtra, extra);
}
PolyFillMode DeviceContext::SetPolyFillMode(PolyFillMode mode) {
  return std::exchange(state_.fillMode, mode);
}
int DeviceContext::SetMixMode(int mix) {
  // A refused value returns the mode still in force.
  if (mix < 1 || mix > 16) return state_.mix;
  return std::exchange(state_.mix, mix);
}
int DeviceContext::SetStretchMode(int mode) {
  if (mode < 1 || mode > 4) return state_.stretchMode;
  return std::exchange(state_.stretchMode, mode);
}

// ---- mapping -----------------------------------------------------------------

MapMode DeviceContext::SetMapMode(MapMode mode) {
  const MapMode previous = state_.mapMode;
  state_.mapMode = mode;
  // Leaving the two scalable modes resets the extents, so a later return to them starts at 1:1.
  // Switching between those two keeps the extents, and the origins survive every change.
  if (mode != MapMode::kIsotropic && mode != MapMode::kAnisotropic) {
    state_.windowExt = QPoint(1, 1);
    state_.viewportExt = QPoint(1, 1);
  }
  return previous;
}

void DeviceContext::SetWindowOrg(int x, int y) { state_.windowOrg = QPoint(x, y); }
void DeviceContext::SetViewportOrg(int x, int y) { state_.viewportOrg = QPoint(x, y); }
void DeviceContext::OffsetWindowOrg(int dx, int dy) { state_.windowOrg += QPoint(dx, dy); }
void DeviceContext::OffsetViewportOrg(int dx, int dy) { state_.viewportOrg += QPoint(dx, dy); }

void DeviceContext::SetWindowExt(int x, int y) {
  // Extents are divisors in MappingScales and in its inverse, so zero must never be stored.
  if (x == 0 || y == 0) return;
  if (state_.mapMode != MapMode::kIsotropic && state_.mapMode != MapMode::kAnisotropic) return;
  state_.windowExt = QPoint(x, y);
}

void DeviceContext::SetViewportExt(int x, int y) {
  if (x == 0 || y == 0) return;
  if (state_.mapMode != MapMode::kIsotropic && state_.mapMode != MapMode::kAnisotropic) return;
  state_.viewportExt = QPoint(x, y);
}

void DeviceContext::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom) {
  if (xNum == 0 || xDenom == 0 || yNum == 0 || yDenom == 0) return;
  // Multiplying first, in 64 bits, keeps precision: 100 scaled by 3/2 gives 150. An extent of 1
  // scaled by 1/2 truncates to 0, and then neither axis changes.
  const long long x = static_cast<long long>(state_.windowExt.x()) * xNum / xDenom;
  const long long y = static_cast<long long>(state_.windowExt.y()) * yNum / yDenom;
  if (x == 0 || y == 0 || std::llabs(x) > INT32_MAX || std::llabs(y) > INT32_MAX) return;
  SetWindowExt(static_cast<int>(x), static_cast<int>(y));
}

void DeviceContext::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom) {
  if (xNum == 0 || xDenom == 0 || yNum == 0 || yDenom == 0) return;
  const long long x = static_cast<long long>(state_.viewportExt.x()) * xNum / xDenom;
  const long long y = static_cast<long long>(state_.viewportExt.y()) * yNum / yDenom;
  if (x == 0 || y == 0 || std::llabs(x) > INT32_MAX || std::llabs(y) > INT32_MAX) return;
  SetViewportExt(static_cast<int>(x), static_cast<int>(y));
}

void DeviceContext::MappingScales(double& sx, double& sy) const {
  switch (state_.mapMode) {
    case MapMode::kText:
      sx = 1.0;
      sy = 1.0;
      return;
    case MapMode::kLoMetric:
    case MapMode::kHiMetric:
    case MapMode::kLoEnglish:
    case MapMode::kHiEnglish:
    case MapMode::kTwips:
      // At 96 pixels per inch, 254 units of kLoMetric span 96 pixels. The negative y scale makes
      // logical y grow upwards.
      sx = dpiX_ / UnitsPerInch(state_.mapMode);
      sy = -dpiY_ / UnitsPerInch(state_.mapMode);
      return;
    case MapMode::kIsotropic: {
      sx = static_cast<double>(state_.viewportExt.x()) / state_.windowExt.x();
      sy = static_cast<double>(state_.viewportExt.y()) / state_.windowExt.y();
      // Both axes take the smaller magnitude but keep their signs: a viewport of (200, -100) over
      // a window of (100, 100) gives 2 and -1, which become 1 and -1.
      const double m = std::min(std::abs(sx), std::abs(sy));
      sx = std::copysign(m, sx);
      sy = std::copysign(m, sy);
      return;
    }
    case MapMode::kAnisotropic:
      sx = static_cast<double>(state_.viewportExt.x()) / state_.windowExt.x();
      sy = static_cast<double>(state_.viewportExt.y()) / state_.windowExt.y();
      return;
  }
}

QPointF DeviceContext::LogicalToDevice(QPointF point) const {
  double sx = 1, sy = 1;
  MappingScales(sx, sy);
  // With window origin 10, viewport origin 5 and scale 2, x = 30 lands at 45 before the playback
  // transform.
  const QPointF page((point.x() - state_.windowOrg.x()) * sx + state_.viewportOrg.x(),
                     (point.y() - state_.windowOrg.y()) * sy + state_.viewportOrg.y());
  return playback_.map(page);
}

QPointF DeviceContext::DeviceToLogical(QPointF point) const {
  bool invertible = false;
  const QPointF page = playback_.inverted(&invertible).map(point);
  double sx = 1, sy = 1;
  MappingScales(sx, sy);
  // An uninvertible mapping hands the point back unchanged, with no sign of failure; the array
  // overload therefore tests the transform itself.
  if (!invertible || sx == 0 || sy == 0) return point;
  return QPointF((page.x() - state_.viewportOrg.x()) / sx + state_.windowOrg.x(),
                 (page.y() - state_.viewportOrg.y()) / sy + state_.windowOrg.y());
}

bool DeviceContext::DeviceToLogical(QPoint* points, int count) const {
  if (points == nullptr || count < 0) return false;
  bool invertible = false;
  (void)playback_.inverted(&invertible);
  // Tested before the loop, so on failure no point has been altered.
  if (!invertible) return false;
  for (int i = 0; i < count; ++i) {
    const QPointF l = DeviceToLogical(QPointF(points[i]));
    points[i] = QPoint(static_cast<int>(std::lround(l.x())), static_cast<int>(std::lround(l.y())));
  }
  return true;
}

double DeviceContext::ScaleX() const {
  double sx = 1, sy = 1;
  MappingScales(sx, sy);
  // The length of the transformed x unit vector, not m11 alone: a quarter turn has m11 = 0 yet
  // still scales by 1.
  return std::abs(sx) * std::hypot(playback_.m11(), playback_.m12());
}

double DeviceContext::ScaleY() const {
  double sx = 1, sy = 1;
  MappingScales(sx, sy);
  return std::abs(sy) * std::hypot(playback_.m21(), playback_.m22());
}

// ---- saved states --------------------------------------------------------------

int DeviceContext::Save() {
  if (saved_.size() >= kMaxSavedStates) return 0;
  saved_.push_back(state_);
  // Depths count from 1, so 0 can mean failure, and Restore refuses it.
  return static_cast<int>(saved_.size());
}

bool DeviceContext::Restore(int level) {
  if (saved_.empty() || level == 0) return false;
  std::size_t target = 0;  // number of states that stay saved
  if (level < 0) {
    // Widened before negation, because the lowest int has no positive counterpart. With three
    // states saved, -1 gives target 2 and undoes the last Save, while level 1 gives target 0 and
    // discards all three.
    if (static_cast<std::size_t>(-static_cast<long long>(level)) > saved_.size()) return false;
    target = saved_.size() - static_cast<std::size_t>(-static_cast<long long>(level));
  } else {
    if (static_cast<std::size_t>(level) > saved_.size()) return false;
    target = static_cast<std::size_t>(level) - 1;
  }
  // Moved out before the resize, which destroys this entry and the newer ones.
  state_ = std::move(saved_[target]);
  saved_.resize(target);
  return true;
}

// ---- clipping ------------------------------------------------------------------

QRectF DeviceContext::MapRect(int left, int top, int right, int bottom) const {
  // Modes with y upwards swap top and bottom, so the corners are put back in order.
  return QRectF(Map(left, top), Map(right, bottom)).normalized();
}

QRegion DeviceContext::MapRegion(const QRegion& logical) const {
  QRegion device;
  for (const QRect& r : logical) {
    // QRect's right and bottom are the last pixels inside, so 1 is added to scale true edges and
    // taken off afterwards. At scale 2, columns 0 to 9 become 0 to 19; without the addition they
    // would end at 17.
    const QRectF d = MapRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    device += QRect(
        QPoint(static_cast<int>(std::lround(d.left())), static_cast<int>(std::lround(d.top()))),
        QPoint(static_cast<int>(std::lround(d.right())) - 1,
               static_cast<int>(std::lround(d.bottom())) - 1));
  }
  return device;
}

namespace {

QRect DeviceClipRect(const QRectF& r) {
  // Device rectangles span whole pixels; huge values are held to what a
  // device can have.
  auto clampCoord = [](double v) {
    // The limit of 2^24 either way also keeps the result within int.
    return static_cast<int>(std::clamp(std::lround(v), -(1L << 24), 1L << 24));
  };
  return QRect(QPoint(clampCoord(r.left()), clampCoord(r.top())),
               QPoint(clampCoord(r.right()) - 1, clampCoord(r.bottom()) - 1));
}

}  // namespace

void DeviceContext::IntersectClipRect(int left, int top, int right, int bottom) {
  const QRect r = DeviceClipRect(MapRect(left, top, right, bottom));
  // No region means no clipping, whereas an empty region hides everything. An empty rectangle
  // therefore clips all drawing away.
  if (state_.clip) {
    *state_.clip &= QRegion(r);
  } else {
    state_.clip = QRegion(r);
  }
}

void DeviceContext::ExcludeClipRect(int left, int top, int right, int bottom) {
  const QRect r = DeviceClipRect(MapRect(left, top, right, bottom));
  // Subtraction needs something to start from: this square covers exactly the range DeviceClipRect
  // can return, -2^24 to 2^24 - 1.
  if (!state_.clip) state_.clip = QRegion(QRect(-(1 << 24), -(1 << 24), 1 << 25, 1 << 25));
  *state_.clip -= QRegion(r);
}

void DeviceContext::OffsetClipRegion(int dx, int dy) {
  if (!state_.clip) return;
  // Subtracting the mapped origin cancels the window and viewport origins and leaves the scaled
  // distance: an offset of 3 at scale 2 moves the region 6 pixels. Clamping comes before rounding
  // so the casts stay in range.
  const QPointF d = Map(dx, dy) - Map(0, 0);
  state_.clip->translate(static_cast<int>(std::lround(std::clamp(d.x(), -1e7, 1e7))),
                         static_cast<int>(std::lround(std::clamp(d.y(), -1e7, 1e7))));
}

void DeviceContext::SelectClipRegion(const QRegion* deviceRegion) {
  if (deviceRegion == nullptr) {
    state_.clip.reset();
  } else {
    // Copied as it stands, without mapping, so the caller's region may go afterwards.
    state_.clip = *deviceRegion;
  }
}

}  // namespace platform
