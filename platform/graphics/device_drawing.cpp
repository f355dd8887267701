// The painting side of DeviceContext: the painter on its surface, shapes,
// fills, region calls, and putting images onto the surface.
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "platform/graphics/device_context.h"
#include "platform/graphics/raster_ops.h"

namespace platform {
namespace {

// Device coordinates are held to this range: far beyond any surface, and small
// enough that the painter's fixed-point arithmetic stays exact.
constexpr double kCoordinateLimit = 1e7;

QColor ToQColor(COLORREF c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Keeps infinities and NaN out of the painter. Positive infinity becomes 1e7; negative infinity
// and NaN both become -1e7, since a comparison with NaN is false.
double ClampCoordinate(double v) {
  if (!std::isfinite(v)) return v > 0 ? kCoordinateLimit : -kCoordinateLimit;
  return std::clamp(v, -kCoordinateLimit, kCoordinateLimit);
}

Qt::BrushStyle HatchStyle(int hatch) {
  switch (hatch) {
    case kHatchHorizontal: return Qt::HorPattern;
    case kHatchVertical: return Qt::VerPattern;
    case kHatchForwardDiagonal: return Qt::FDiagPattern;
    case kHatchBackwardDiagonal: return Qt::BDiagPattern;
    case kHatchCross: return Qt::CrossPattern;
    case kHatchDiagonalCross: return Qt::DiagCrossPattern;
    default: return Qt::HorPattern;
  }
}

// Rounds each edge to the nearest whole pixel, halves going up, and treats the right and bottom
// edges as exclusive. QRect's corner points are inclusive, hence the -1: edges 2.5 and 5.4 round
// to 3 and 5 and give pixels 3 and 4. Two boxes sharing an edge therefore never share a pixel.
QRect ToDeviceRect(const QRectF& r) {
  return QRect(QPoint(static_cast<int>(std::floor(r.left() + 0.5)),
                      static_cast<int>(std::floor(r.top() + 0.5))),
               QPoint(static_cast<int>(std::floor(r.right() + 0.5)) - 1,
                      static_cast<int>(std::floor(r.bottom() + 0.5)) - 1));
}

}  // namespace

// Converts a logical point to device space and clamps it afterwards, because the scaling itself
// can push an ordinary coordinate out of range.
QPointF DeviceContext::Map(int x, int y) const {
  const QPointF p = LogicalToDevice(QPointF(x, y));
  return QPointF(ClampCoordinate(p.x()), ClampCoordinate(p.y()));
}

// An external painter counts as a surface whatever the device kind. Without one, only a memory
// device with a selected bitmap that is not the stock one can be drawn on.
bool DeviceContext::HasSurface() const {
  if (external_ != nullptr) return true;
  return kind_ == DeviceKind::kMemory && bitmap_ != nullptr && !bitmap_->isStock();
}

QRect DeviceContext::SurfaceRect() const { return QRect(QPoint(0, 0), deviceSize()); }

// Opens the device's own painter on first use and keeps it open across calls until EndPaint. An
// external painter is handed back as it is and is never stored in ownPainter_, so EndPaint leaves
// it alone. Returns null when there is nothing to paint on or the painter cannot start.
QPainter* DeviceContext::BeginPaint() {
  if (external_ != nullptr) return external_;
  if (!HasSurface()) return nullptr;
  if (!ownPainter_) {
    // When a shadow image exists, drawing goes there instead of to the bitmap, and StoreShadow
    // later converts it to the bitmap's own format.
    QImage* target = shadow_.isNull() ? &bitmap_->pixels() : &shadow_;
    auto painter = std::make_unique<QPainter>();
    // The painter is stored only once it has started, so a failure leaves ownPainter_ empty and
    // the next call tries again.
    if (!painter->begin(target)) return nullptr;
    ownPainter_ = std::move(painter);
  }
  // Marked on each request, not just when the painter opens, because the caller is about to draw.
  // FlushToBitmap relies on this flag to know that the bitmap is behind the shadow.
  if (!shadow_.isNull()) shadowDirty_ = true;
  return ownPainter_.get();
}

void DeviceContext::EndPaint() {
  if (ownPainter_) {
    ownPainter_->end();
    ownPainter_.reset();
  }
}

// Brings the bitmap up to date with what has been drawn. The painter is ended first so that the
// shadow is complete before its pixels are converted, and an unchanged shadow costs no conversion.
void DeviceContext::FlushToBitmap() {
  EndPaint();
  if (shadowDirty_) {
    StoreShadow();
    shadowDirty_ = false;
  }
}

// Converts the 32-bit shadow to the bitmap's indexed pixels: one bit per pixel for a monochrome
// bitmap, otherwise one byte holding a system palette index.
void DeviceContext::StoreShadow() {
  if (bitmap_ == nullptr || bitmap_->isStock() || shadow_.isNull()) return;
  QImage& out = bitmap_->pixels();
  // Only the area common to both images is copied, so neither scan line is overrun if their sizes
  // differ.
  const int w = std::min(out.width(), shadow_.width());
  const int h = std::min(out.height(), shadow_.height());
  if (bitmap_->bitsPerPixel() == 1) {
    for (int y = 0; y < h; ++y) {
      const auto* src = reinterpret_cast<const QRgb*>(shadow_.constScanLine(y));
      std::uint8_t* dst = out.scanLine(y);
      for (int x = 0; x < w; ++x) {
        // The leftmost pixel sits in the highest bit. For x = 10 the byte is 10 >> 3 = 1 and the
        // mask is 0x80 >> 2 = 0x20.
        const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
        // Grey levels from 128 up set the bit and darker ones clear it. Both cases must write,
        // since the bitmap still holds its earlier contents.
        if (qGray(src[x]) >= 128) {
          dst[x >> 3] |= bit;
        } else {
          dst[x >> 3] &= static_cast<std::uint8_t>(~bit);
        }
      }
    }
    return;
  }
  // Remembers the index found for each distinct colour, so the palette search runs once per colour
  // in this call rather than once per pixel.
  std::unordered_map<QRgb, std::uint8_t> cache;
  for (int y = 0; y < h; ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(shadow_.constScanLine(y));
    std::uint8_t* dst = out.scanLine(y);
    for (int x = 0; x < w; ++x) {
      // Drops the alpha byte, so pixels differing only in alpha share one cache entry and the
      // lookup sees plain RGB.
      const QRgb c = src[x] & 0xFFFFFF;
      auto it = cache.find(c);
      if (it == cache.end()) it = cache.emplace(c, SystemIndexFor(c)).first;
      dst[x] = it->second;
    }
  }
}

// Gives a painter in a known state before each drawing operation. The painter outlives single
// calls, so a composition mode, background mode or clip set by one operation would otherwise leak
// into the next. Callers set their own modes after this returns.
QPainter* DeviceContext::Prepare() {
  QPainter* painter = BeginPaint();
  if (painter == nullptr) return nullptr;
  if (external_ != nullptr) {
    // Each call starts from the state the caller left the painter in.
    painter->restore();
    // Pushes the restored state again, so the stack depth stays the same and the next call has
    // something to restore. The first call depends on a save already being on the stack.
    painter->save();
    // The external painter may carry its owner's clip, so ours can only narrow it. On our own
    // painter below, ours replaces whatever was left from the previous operation.
    if (state_.clip) painter->setClipRegion(*state_.clip, Qt::IntersectClip);
  } else {
    painter->resetTransform();
    if (state_.clip) {
      painter->setClipRegion(*state_.clip, Qt::ReplaceClip);
    } else {
      painter->setClipping(false);
    }
  }
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
  // When the output is a PDF, this hint asks Qt to store images without lossy compression.
  if (kind_ == DeviceKind::kPrinter) painter->setRenderHint(QPainter::LosslessImageRendering, true);
  painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter->setBackgroundMode(Qt::TransparentMode);
  painter->setOpacity(1.0);
  // Anchors hatches and patterns to the surface origin, so neighbouring fills line up. MixPixels
  // reproduces the same anchor in its temporary image.
  painter->setBrushOrigin(0, 0);
  return painter;
}

// Translates the mix mode, a number from 1 to 16, into a composition mode on the painter. Modes 1
// and 16 ignore the pen and brush colour, so they return black or white through overrideColour,
// which is otherwise left untouched. A false result means that the mode changes nothing and the
// caller should skip drawing.
bool DeviceContext::ApplyMix(QPainter& painter, QColor* overrideColour) const {
  using CM = QPainter::CompositionMode;
  CM mode = CM::CompositionMode_SourceOver;
  switch (state_.mix) {
    case 1: *overrideColour = Qt::black; break;
    case 2: mode = CM::RasterOp_NotSourceAndNotDestination; break;
    case 3: mode = CM::RasterOp_NotSourceAndDestination; break;
    case 4: mode = CM::RasterOp_NotSource; break;
    case 5: mode = CM::RasterOp_SourceAndNotDestination; break;
    case 6: mode = CM::RasterOp_NotDestination; break;
    case 7: mode = CM::RasterOp_SourceXorDestination; break;
    case 8: mode = CM::RasterOp_NotSourceOrNotDestination; break;
    case 9: mode = CM::RasterOp_SourceAndDestination; break;
    case 10: mode = CM::RasterOp_NotSourceXorDestination; break;
    // Mode 11 leaves the destination as it is.
    case 11: return false;
    case 12: mode = CM::RasterOp_NotSourceOrDestination; break;
    case 14: mode = CM::RasterOp_SourceOrNotDestination; break;
    case 15: mode = CM::RasterOp_SourceOrDestination; break;
    case 16: *overrideColour = Qt::white; break;
    // Mode 13, a plain copy, lands here along with out-of-range values and keeps SourceOver.
    default: break;
  }
  painter.setCompositionMode(mode);
  return true;
}

// Builds the device-space pen from the logical one. Shapes call it to place their outline, and
// DrawShape calls it again to draw, so it must depend on nothing but the current state.
QPen DeviceContext::MakePen() const {
  const LogicalPen& pen = state_.pen;
  const int style = pen.style & kPenStyleMask;
  if (style == kPenNull) return QPen(Qt::NoPen);
  QPen q(ToQColor(pen.colour));
  const QSize size = deviceSize();
  // Upper bound for the width, tied to the surface: for 800 x 600 it is 4 * 800 + 16 = 3216
  // pixels. The 256 keeps the bound reasonable on a tiny or empty surface.
  const double limit = 4.0 * std::max({size.width(), size.height(), 256}) + 16;
  double width =
      pen.width <= 0 ? 1.0 : std::clamp(std::round(std::abs(pen.width) * ScaleX()), 1.0, limit);
  // The clamp already bounds an infinite width, but NaN passes through it, and this catches that.
  if (!std::isfinite(width)) width = 1.0;
  q.setWidthF(width);
  switch (pen.style & kPenEndCapMask) {
    case kPenEndCapSquare: q.setCapStyle(Qt::SquareCap); break;
    case kPenEndCapFlat: q.setCapStyle(Qt::FlatCap); break;
    // Without an explicit cap, thick pens get round ends, while one-pixel pens get flat ends so
    // that a line does not grow past its end points.
    default: q.setCapStyle(width > 1.5 ? Qt::RoundCap : Qt::FlatCap); break;
  }
  switch (pen.style & kPenJoinMask) {
    case kPenJoinBevel: q.setJoinStyle(Qt::BevelJoin); break;
    case kPenJoinMiter: q.setJoinStyle(Qt::MiterJoin); break;
    default: q.setJoinStyle(Qt::RoundJoin); break;
  }
  QList<qreal> dashes;
  switch (style) {
    case kPenDash: dashes = {18, 6}; break;
    case kPenDot: dashes = {3, 3}; break;
    case kPenDashDot: dashes = {9, 6, 3, 6}; break;
    case kPenDashDotDot: dashes = {9, 3, 3, 3, 3, 3}; break;
    default: break;
  }
  if (!dashes.isEmpty()) {
    // Dash lengths are device pixels for thin pens and scale with thick ones.
    if (width > 1.5) {
      // Qt measures dashes in pen widths. Dividing by 3 makes a dot one width long and an 18-unit
      // dash six widths, so a pen 4 pixels wide draws dashes of 24 pixels.
      for (qreal& d : dashes) d = std::max<qreal>(1.0, d / 3.0);
    }
    q.setDashPattern(dashes);
    // Overrides the cap chosen above. Round or square caps extend each dash by half a width at
    // both ends, which would close the one-width gaps of a dotted thick pen.
    q.setCapStyle(Qt::FlatCap);
  }
  return q;
}

QBrush DeviceContext::MakeBrush(const LogicalBrush& brush) const {
  switch (brush.style) {
    case BrushStyle::kSolid: return QBrush(ToQColor(brush.colour));
    case BrushStyle::kNull: return QBrush(Qt::NoBrush);
    case BrushStyle::kHatched: return QBrush(ToQColor(brush.colour), HatchStyle(brush.hatch));
    case BrushStyle::kPattern:
      // A pattern brush without an image falls back to its plain colour.
      if (brush.pattern.isNull()) return QBrush(ToQColor(brush.colour));
      return QBrush(brush.pattern);
  }
  return QBrush(Qt::NoBrush);
}

// Grows the recorded bounds, which are in device coordinates. The rectangle is normalized first,
// since mirrored targets arrive with negative sizes.
void DeviceContext::Accumulate(const QRectF& deviceRect) {
  const QRectF r = deviceRect.normalized();
  bounds_ = bounds_ ? bounds_->united(r) : r;
}

// From here until EndBoundsAccumulation the drawing calls record the area they would touch and
// leave the surface alone. Bounds from an earlier run are discarded.
void DeviceContext::BeginBoundsAccumulation() {
  accumulating_ = true;
  bounds_.reset();
}

// Hands over the bounds and clears them. The result is empty, not a zero rectangle, when nothing
// was recorded.
std::optional<QRectF> DeviceContext::EndBoundsAccumulation() {
  accumulating_ = false;
  return std::exchange(bounds_, std::nullopt);
}

// Common end of the line, polygon, box and arc calls: fills with the current brush, then strokes
// with the current pen, both through the mix mode. The two paths are separate because box-shaped
// figures have an outline that runs one pixel inside the right and bottom edges of their fill.
void DeviceContext::DrawShape(const QPainterPath& fillPath, const QPainterPath& outlinePath,
                              bool fill) {
  const QPen pen = MakePen();
  const bool drawFill = fill && state_.brush.style != BrushStyle::kNull;
  const bool drawOutline = pen.style() != Qt::NoPen;
  if (accumulating_) {
    if (drawFill) Accumulate(fillPath.boundingRect());
    if (drawOutline) {
      // The stroke is centred on the path, so half the pen width spills over each side.
      const double half = pen.widthF() / 2;
      Accumulate(outlinePath.boundingRect().adjusted(-half, -half, half, half));
    }
    return;
  }
  QPainter* painter = Prepare();
  if (painter == nullptr) return;
  // A default QColor is invalid, which is how the code below tells whether ApplyMix supplied a
  // colour.
  QColor overrideColour;
  if (!ApplyMix(*painter, &overrideColour)) return;
  if (drawFill) {
    QBrush brush = MakeBrush(state_.brush);
    if (overrideColour.isValid()) brush = QBrush(overrideColour);
    // Only a hatch has gaps to paint with the background colour; in transparent mode the gaps show
    // what is underneath.
    const bool opaqueHatch =
        state_.brush.style == BrushStyle::kHatched && state_.bkMode == BackgroundMode::kOpaque;
    painter->setBackgroundMode(opaqueHatch ? Qt::OpaqueMode : Qt::TransparentMode);
    painter->setBackground(QBrush(ToQColor(state_.bkColour)));
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush);
    painter->drawPath(fillPath);
  }
  // The outline comes second so that it covers the rim of the fill.
  if (drawOutline) {
    QPen p = pen;
    if (overrideColour.isValid()) p.setColor(overrideColour);
    // For a dashed pen, opaque mode paints the gaps in the background colour.
    painter->setBackgroundMode(state_.bkMode == BackgroundMode::kOpaque ? Qt::OpaqueMode
                                                                        : Qt::TransparentMode);
    painter->setBackground(QBrush(ToQColor(state_.bkColour)));
    painter->setPen(p);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(outlinePath);
  }
}

// ---- shapes ----------------------------------------------------------------------

void DeviceContext::MoveTo(int x, int y) { state_.position = QPointF(x, y); }

// Draws from the current position and then moves it to the new point, so successive calls form a
// connected line. The position is stored in logical units and mapped anew each time, so a changed
// mapping applies to the next segment's start too.
bool DeviceContext::LineTo(int x, int y) {
  QPainterPath path;
  path.moveTo(Map(static_cast<int>(state_.position.x()), static_cast<int>(state_.position.y())));
  path.lineTo(Map(x, y));
  state_.position = QPointF(x, y);
  DrawShape(QPainterPath(), path, false);
  return true;
}

// Draws the points as one path, so the pen's join style applies at the corners. The current
// position is neither used nor moved.
bool DeviceContext::Polyline(std::span<const QPoint> points) {
  if (points.size() < 2) return false;
  QPainterPath path;
  path.moveTo(Map(points[0].x(), points[0].y()));
  for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(Map(points[i].x(), points[i].y()));
  DrawShape(QPainterPath(), path, false);
  return true;
}

bool DeviceContext::Polygon(std::span<const QPoint> points) {
  if (points.size() < 2) return false;
  const std::vector<QPoint> one(points.begin(), points.end());
  return PolyPolygon(std::span<const std::vector<QPoint>>(&one, 1));
}

// Puts the polygons into one path as closed subpaths, so the fill rule works across them: under
// the odd-even rule, a polygon inside another cuts a hole. Entries with fewer than two points are
// skipped, and the call fails only if nothing is left to draw.
bool DeviceContext::PolyPolygon(std::span<const std::vector<QPoint>> polygons) {
  QPainterPath path;
  path.setFillRule(state_.fillMode == PolyFillMode::kWinding ? Qt::WindingFill : Qt::OddEvenFill);
  for (const std::vector<QPoint>& polygon : polygons) {
    if (polygon.size() < 2) continue;
    path.moveTo(Map(polygon[0].x(), polygon[0].y()));
    for (std::size_t i = 1; i < polygon.size(); ++i) {
      path.lineTo(Map(polygon[i].x(), polygon[i].y()));
    }
    path.closeSubpath();
  }
  if (path.isEmpty()) return false;
  DrawShape(path, path, true);
  return true;
}

namespace {

// The outline of a box-shaped figure runs on its outermost pixels, one pixel
// in from the right and bottom edges; an inside-frame pen stays within it.
QRectF OutlineBox(const QRectF& box, const QPen& pen, bool insideFrame) {
  // For a box from 10 to 20 the outline runs from 10 to 19. An inside-frame pen of width 5 moves
  // it in by (5 - 1) / 2 = 2, to 12 and 17, so the stroke covers pixels 10 to 19.
  QRectF r = box.adjusted(0, 0, -1, -1);
  if (insideFrame && pen.widthF() > 1) {
    const double half = (pen.widthF() - 1) / 2;
    r = r.adjusted(half, half, -half, -half);
  }
  return r;
}

}  // namespace

bool DeviceContext::Rectangle(int left, int top, int right, int bottom) {
  const QRectF box = MapRect(left, top, right, bottom);
  // Refused only if both sides are below one pixel; a long, thin box is still drawn.
  if (box.width() < 1 && box.height() < 1) return false;
  QPainterPath fill;
  fill.addRect(box);
  QPainterPath outline;
  outline.addRect(
      OutlineBox(box, MakePen(), (state_.pen.style & kPenStyleMask) == kPenInsideFrame));
  DrawShape(fill, outline, true);
  return true;
}

bool DeviceContext::RoundRect(int left, int top, int right, int bottom, int ellipseWidth,
                              int ellipseHeight) {
  const QRectF box = MapRect(left, top, right, bottom);
  // The corner ellipse is given by its full width and height, hence the halving. The radius stops
  // at half the box: a 40-pixel box with a 100-pixel ellipse gets min(20, 50) = 20.
  const double rx = std::min(box.width() / 2, std::abs(ellipseWidth * ScaleX()) / 2);
  const double ry = std::min(box.height() / 2, std::abs(ellipseHeight * ScaleY()) / 2);
  QPainterPath fill;
  fill.addRoundedRect(box, rx, ry);
  QPainterPath outline;
  outline.addRoundedRect(
      OutlineBox(box, MakePen(), (state_.pen.style & kPenStyleMask) == kPenInsideFrame), rx, ry);
  DrawShape(fill, outline, true);
  return true;
}

bool DeviceContext::Ellipse(int left, int top, int right, int bottom) {
  const QRectF box = MapRect(left, top, right, bottom);
  QPainterPath fill;
  fill.addEllipse(box);
  QPainterPath outline;
  outline.addEllipse(
      OutlineBox(box, MakePen(), (state_.pen.style & kPenStyleMask) == kPenInsideFrame));
  DrawShape(fill, outline, true);
  return true;
}

// Shared by Arc, Pie and Chord, which differ only in how the curve is closed and whether it is
// filled. The two points merely give directions from the centre and need not lie on the ellipse.
bool DeviceContext::DrawArcShape(ArcKind kind, int left, int top, int right, int bottom, int xStart,
                                 int yStart, int xEnd, int yEnd) {
  // An inside-frame pen has no effect on these figures, so a default pen is enough here.
  const QRectF box = OutlineBox(MapRect(left, top, right, bottom), QPen(), false);
  // Also protects angleOf, which divides by both radii.
  if (box.width() <= 0 || box.height() <= 0) return false;
  const QPointF c = box.center();
  const double rx = box.width() / 2;
  const double ry = box.height() / 2;
  // Angles on the ellipse of the radials through the two points; the figure
  // runs counterclockwise on the device from the first to the second.
  auto angleOf = [&](QPointF p) {
    // Offsets are divided by the radii because arcTo expects the angle of the ellipse's parameter,
    // not the geometric one. With rx = 100 and ry = 50, the offset (100, -50) gives 45 degrees.
    // The y offset is negated since device y grows downwards.
    return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180.0 / std::numbers::pi;
  };
  const double start = angleOf(Map(xStart, yStart));
  // The loop below makes the sweep positive: a start at 90 and an end at 0 give -90, then 270.
  // Equal directions give 0 and so a full turn.
  double sweep = angleOf(Map(xEnd, yEnd)) - start;
  while (sweep <= 0) sweep += 360.0;
  QPainterPath path;
  if (kind == ArcKind::kPie) {
    path.moveTo(c);
    // Starting from the centre, arcTo first adds a straight line to the start of the arc; closing
    // the path adds the second radius.
    path.arcTo(box, start, sweep);
    path.closeSubpath();
  } else {
    path.arcMoveTo(box, start);
    path.arcTo(box, start, sweep);
    if (kind == ArcKind::kChord) path.closeSubpath();
  }
  DrawShape(path, path, kind != ArcKind::kArc);
  return true;
}

bool DeviceContext::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                        int yEnd) {
  return DrawArcShape(ArcKind::kArc, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

bool DeviceContext::Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                        int yEnd) {
  return DrawArcShape(ArcKind::kPie, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

bool DeviceContext::Chord(int left, int top, int right, int bottom, int xStart, int yStart,
                          int xEnd, int yEnd) {
  return DrawArcShape(ArcKind::kChord, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

// Colours the single device pixel containing the mapped point, whatever the scale. Pen, brush and
// mix mode play no part.
bool DeviceContext::SetPixel(int x, int y, COLORREF colour) {
  const QPointF p = Map(x, y);
  const QRectF pixel(std::floor(p.x()), std::floor(p.y()), 1, 1);
  if (accumulating_) {
    Accumulate(pixel);
    return true;
  }
  QPainter* painter = Prepare();
  if (painter == nullptr) return false;
  painter->fillRect(pixel, ToQColor(colour));
  return true;
}

bool DeviceContext::FillRect(const QRect& rect, const LogicalBrush& brush) {
  // Adds the width to the left edge because QRect::right() is one less than the exclusive edge
  // MapRect is given elsewhere.
  const QRectF box =
      MapRect(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
  if (accumulating_) {
    Accumulate(box);
    return true;
  }
  if (brush.style == BrushStyle::kNull) return true;
  QPainter* painter = Prepare();
  if (painter == nullptr) return false;
  painter->setBackgroundMode(brush.style == BrushStyle::kHatched &&
                                     state_.bkMode == BackgroundMode::kOpaque
                                 ? Qt::OpaqueMode
                                 : Qt::TransparentMode);
  painter->setBackground(QBrush(ToQColor(state_.bkColour)));
  painter->fillRect(box, MakeBrush(brush));
  return true;
}

bool DeviceContext::FillRect(const QRect& rect, const Brush& brush) {
  return FillRect(rect, brush.description());
}

bool DeviceContext::PatternBlit(int x, int y, int width, int height, std::uint32_t rop) {
  return BlitWithoutSource(MapRect(x, y, x + width, y + height), rop);
}

// Handles raster operations that need no source image. Pattern copy, blackness and whiteness are
// plain fills the painter can do on any device; the others depend on the existing pixels and go
// through MixPixels.
bool DeviceContext::BlitWithoutSource(const QRectF& box, std::uint32_t rop) {
  if (accumulating_) {
    Accumulate(box);
    return true;
  }
  if (!HasSurface()) return false;
  if (rop == kRopPatternCopy || rop == kRopBlackness || rop == kRopWhiteness) {
    QPainter* painter = Prepare();
    if (painter == nullptr) return false;
    if (rop == kRopPatternCopy) {
      if (state_.brush.style == BrushStyle::kNull) return true;
      painter->setBackgroundMode(state_.brush.style == BrushStyle::kHatched &&
                                         state_.bkMode == BackgroundMode::kOpaque
                                     ? Qt::OpaqueMode
                                     : Qt::TransparentMode);
      painter->setBackground(QBrush(ToQColor(state_.bkColour)));
      painter->fillRect(box, MakeBrush(state_.brush));
    } else {
      painter->fillRect(box, rop == kRopBlackness ? Qt::black : Qt::white);
    }
    return true;
  }
  // Cut to the surface first, because MixPixels reads the pixels back. Nothing visible counts as
  // success.
  const QRect target = ToDeviceRect(box) & SurfaceRect();
  return target.isEmpty() || MixPixels(target, nullptr, rop);
}

bool DeviceContext::FillRegion(const QRegion& region, const LogicalBrush& brush) {
  const QRegion device = MapRegion(region);
  if (accumulating_) {
    Accumulate(device.boundingRect());
    return true;
  }
  if (brush.style == BrushStyle::kNull) return true;
  QPainter* painter = Prepare();
  if (painter == nullptr) return false;
  const QBrush b = MakeBrush(brush);
  for (const QRect& r : device) painter->fillRect(r, b);
  return true;
}

// Paints a border inside the region, w pixels thick at vertical edges and h at horizontal ones.
// Both are at least 1, so a frame does not vanish when scaled down.
bool DeviceContext::FrameRegion(const QRegion& region, const LogicalBrush& brush, int width,
                                int height) {
  const QRegion device = MapRegion(region);
  const int w = std::clamp(static_cast<int>(std::lround(std::abs(width) * ScaleX())), 1, 4096);
  const int h = std::clamp(static_cast<int>(std::lround(std::abs(height) * ScaleY())), 1, 4096);
  // A pixel is inner if the pixels w to its left and right and h above and below also belong to
  // the region. For a region covering 0 to 9 with w = h = 2, inner covers 2 to 7, leaving a ring
  // two pixels thick.
  const QRegion inner = device & device.translated(w, 0) & device.translated(-w, 0) &
                        device.translated(0, h) & device.translated(0, -h);
  const QRegion frame = device - inner;
  if (accumulating_) {
    Accumulate(frame.boundingRect());
    return true;
  }
  QPainter* painter = Prepare();
  if (painter == nullptr) return false;
  const QBrush b = MakeBrush(brush);
  for (const QRect& r : frame) painter->fillRect(r, b);
  return true;
}

bool DeviceContext::InvertRegion(const QRegion& region) {
  const QRegion device = MapRegion(region) & QRegion(SurfaceRect());
  if (accumulating_) {
    Accumulate(device.boundingRect());
    return true;
  }
  // The rectangles of a QRegion do not overlap, so no pixel is inverted twice. If one fails, those
  // before it stay inverted.
  for (const QRect& r : device) {
    if (!MixPixels(r, nullptr, kRopDestinationInvert)) return false;
  }
  return true;
}

// ---- pixels ------------------------------------------------------------------------

QImage DeviceContext::ReadSurface(const QRect& deviceRect) {
  // Pixels can be read back from an external painter only when it paints on a QImage. Elsewhere
  // the null result makes MixPixels, and the operations built on it, return false.
  if (external_ != nullptr) {
    QPaintDevice* device = external_->device();
    if (device == nullptr || device->devType() != QInternal::Image) return QImage();
    return static_cast<QImage*>(device)->copy(deviceRect).convertToFormat(QImage::Format_RGB32);
  }
  if (!HasSurface()) return QImage();
  // Ends our painter before its target is read. The next Prepare opens a new one, so a painter
  // pointer obtained earlier must not be used after this call.
  EndPaint();
  const QImage& surface = shadow_.isNull() ? bitmap_->pixels() : shadow_;
  return surface.copy(deviceRect).convertToFormat(QImage::Format_RGB32);
}

// Does a raster operation by hand: reads the destination, combines it with pattern and source, and
// writes the result back. Callers pass a rectangle already cut to the surface, and a source, if
// any, of that same size.
bool DeviceContext::MixPixels(const QRect& deviceRect, const QImage* source, std::uint32_t rop) {
  QImage destination = ReadSurface(deviceRect);
  if (destination.isNull()) return false;
  QImage pattern;
  if (RopUsesPattern(rop)) {
    pattern = QImage(deviceRect.size(), QImage::Format_RGB32);
    // Black stands in wherever the brush paints nothing, such as between hatch lines.
    pattern.fill(Qt::black);
    QPainter p(&pattern);
    // Shifts the pattern to match the surface origin. For a rectangle at (10, 6) the origin is
    // (-10, -6), so the image's first pixel gets the part of the pattern that belongs at device
    // pixel (10, 6).
    p.setBrushOrigin(-deviceRect.topLeft());
    p.fillRect(pattern.rect(), MakeBrush(state_.brush));
  }
  CombineImages(rop, pattern, source != nullptr ? *source : QImage(), destination);
  // Must follow ReadSurface, which ends our painter. Writing through the painter rather than into
  // the pixels keeps the clip in force.
  QPainter* painter = Prepare();
  if (painter == nullptr) return false;
  painter->setCompositionMode(QPainter::CompositionMode_Source);
  painter->drawImage(deviceRect.topLeft(), destination);
  return true;
}

// Gives direct access to the live surface, not a copy, when its format has no alpha channel. The
// device keeps ownership, and later drawing shows through the pointer. Null for external painters
// and other formats.
const QImage* DeviceContext::PaintableSurface() {
  if (external_ != nullptr || !HasSurface()) return nullptr;
  EndPaint();
  const QImage& surface = shadow_.isNull() ? bitmap_->pixels() : shadow_;
  const bool opaque =
      surface.format() == QImage::Format_RGB32 || surface.format() == QImage::Format_RGB888;
  return opaque ? &surface : nullptr;
}

bool DeviceContext::PutImage(const QRectF& target, const QImage& image, std::uint32_t rop,
                             bool smooth) {
  return PutImage(target, image, image.rect(), rop, smooth);
}

// Draws part of an image into a device rectangle, stretching as needed; a negative width or height
// mirrors it. Copies go straight through the painter, operations without a source go to
// BlitWithoutSource, and the rest are resampled and passed to MixPixels.
bool DeviceContext::PutImage(const QRectF& target, const QImage& image, const QRect& sourceRect,
                             std::uint32_t rop, bool smooth) {
  if (accumulating_) {
    Accumulate(target);
    return true;
  }
  if (!HasSurface() || image.isNull() || sourceRect.isEmpty()) return false;
  const bool mirrored = target.width() < 0 || target.height() < 0;
  if (sourceRect != image.rect() && (mirrored || rop != kRopSourceCopy)) {
    // Only a plain copy paints straight from part of an image.
    return PutImage(target, image.copy(sourceRect), rop, smooth);
  }
  QImage picture = image;
  if (mirrored) picture = picture.mirrored(target.width() < 0, target.height() < 0);
  const QRectF box(QPointF(ClampCoordinate(target.normalized().left()),
                           ClampCoordinate(target.normalized().top())),
                   QPointF(ClampCoordinate(target.normalized().right()),
                           ClampCoordinate(target.normalized().bottom())));
  if (rop == kRopSourceCopy || rop == kRopNotSourceCopy) {
    if (rop == kRopNotSourceCopy) {
      // Converted first so that colour values are inverted, not indices into a colour table.
      picture = picture.convertToFormat(QImage::Format_RGB32);
      picture.invertPixels();
    }
    QPainter* painter = Prepare();
    if (painter == nullptr) return false;
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    // Source mode replaces the destination instead of blending with it.
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(box, picture, QRectF(sourceRect));
    return true;
  }
  if (!RopUsesSource(rop)) return BlitWithoutSource(box, rop);
  const QRect visible = ToDeviceRect(box) & SurfaceRect();
  if (visible.isEmpty()) return true;
  // The source resampled onto the visible pixels only.
  QImage section(visible.size(), QImage::Format_RGB32);
  section.fill(Qt::black);
  {
    // The enclosing block ends this painter before MixPixels reads the section.
    QPainter p(&section);
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Moves the box so that the section's first pixel matches the first visible device pixel;
    // whatever falls outside the section is cut off.
    p.drawImage(box.translated(-visible.topLeft()), picture);
  }
  return MixPixels(visible, &section, rop);
}

}  // namespace platform
