// The text side of DeviceContext: measuring a line and drawing it with the
// alignment, background, spacing and clipping the context asks for.
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/graphics/device_context.h"
#include "platform/graphics/font_resolver.h"

namespace platform {
namespace {

// Largest glyph size drawn: beyond it glyph rendering only costs time and
// memory, and no surface is that large.
constexpr int kMaxGlyphPixels = 8192;

QColor ToQColor(COLORREF c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// A line of text laid out in device units: one string per character with its
// advance when characters are placed one by one (advances given, or extra
// character spacing), else the whole line at once.
struct TextLine {
  QString whole;
  std::vector<QString> glyphs;
  std::vector<double> steps;
  double total = 0;
  bool perCharacter = false;
};

TextLine LayOutLine(const QFontMetricsF& metrics, std::string_view text,
                    std::span<const int> advances, int charExtra, double scaleX) {
  TextLine line;
  line.whole = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QList<uint> codePoints = line.whole.toUcs4();
  const bool explicitAdvances = !advances.empty();
  line.perCharacter = explicitAdvances || charExtra != 0;
  line.glyphs.reserve(static_cast<std::size_t>(codePoints.size()));
  line.steps.reserve(static_cast<std::size_t>(codePoints.size()));
  for (qsizetype i = 0; i < codePoints.size(); ++i) {
    const char32_t cp = codePoints[i];
    line.glyphs.push_back(QString::fromUcs4(&cp, 1));
    double step = 0;
    if (explicitAdvances && static_cast<std::size_t>(i) < advances.size()) {
      step = advances[static_cast<std::size_t>(i)] * scaleX;
    } else {
      step = metrics.horizontalAdvance(line.glyphs.back()) + charExtra * scaleX;
    }
    if (!std::isfinite(step)) step = 0;
    line.steps.push_back(step);
    line.total += step;
  }
  if (!line.perCharacter) {
    line.whole = QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()),
                                   codePoints.size());
    line.total = metrics.horizontalAdvance(line.whole);
  }
  return line;
}

// Where a line of `width` goes: the transform from line space (the reference
// point at the origin, the baseline at y = baseline) to the device, and the
// character cell the line fills.
struct LineFrame {
  QTransform placement;
  QRectF cell;
  double startX = 0;
  double baseline = 0;
};

LineFrame FrameLine(double width, const QFontMetricsF& metrics, unsigned textAlign,
                    double angleDegrees, QPointF reference, double stretch) {
  LineFrame frame;
  switch (textAlign & kAlignHorizontalMask) {
    case kAlignRight: frame.startX = -width; break;
    case kAlignCenter: frame.startX = -width / 2; break;
    default: break;
  }
  const double ascent = metrics.ascent();
  const double descent = metrics.descent();
  frame.baseline = ascent;  // top alignment
  switch (textAlign & kAlignVerticalMask) {
    case kAlignBottom: frame.baseline = -descent; break;
    case kAlignBaseline: frame.baseline = 0; break;
    default: break;
  }
  frame.placement.translate(reference.x(), reference.y());
  frame.placement.scale(stretch, 1.0);
  frame.placement.rotate(-angleDegrees);
  frame.cell = QRectF(frame.startX, frame.baseline - ascent, width, ascent + descent);
  return frame;
}

void PaintLine(QPainter& painter, const TextLine& line, const LineFrame& frame, const QFont& font,
               const QColor& colour) {
  const bool aliased = font.styleStrategy() & QFont::NoAntialias;
  painter.setRenderHint(QPainter::TextAntialiasing, !aliased);
  painter.setFont(font);
  painter.setPen(colour);
  if (line.perCharacter) {
    double x = frame.startX;
    for (std::size_t i = 0; i < line.glyphs.size(); ++i) {
      painter.drawText(QPointF(x, frame.baseline), line.glyphs[i]);
      x += line.steps[i];
    }
  } else {
    painter.drawText(QPointF(frame.startX, frame.baseline), line.whole);
  }
}

}  // namespace

// Text is laid out in page space (after the window-to-viewport mapping, which
// never stretches glyphs) at the size it takes on the device, and the
// playback transform's stretch is applied to the glyphs as drawn, as a
// metafile scaled into a rectangle stretches its text.
DeviceContext::TextScales DeviceContext::TextScalesNow() const {
  double sx = 1, sy = 1;
  MappingScales(sx, sy);
  TextScales s;
  const double px = std::hypot(playback_.m11(), playback_.m12());
  const double py = std::hypot(playback_.m21(), playback_.m22());
  s.playbackY = py > 0 && std::isfinite(py) ? py : 1.0;
  s.stretch = px > 0 && std::isfinite(px) ? px / s.playbackY : 1.0;
  s.x = std::abs(sx) * s.playbackY;
  s.y = std::abs(sy) * s.playbackY;
  if (!(s.x > 0) || !std::isfinite(s.x)) s.x = 1.0;
  if (!(s.y > 0) || !std::isfinite(s.y)) s.y = 1.0;
  return s;
}

QSize DeviceContext::MeasureText(std::string_view text) {
  if (!FontsAvailable()) return QSize(0, 0);
  const TextScales scales = TextScalesNow();
  const bool monochrome = bitmap_ != nullptr && bitmap_->bitsPerPixel() == 1;
  const graphics_internal::DeviceFont df = graphics_internal::ResolveDeviceFont(
      state_.font, scales.x, scales.y, dpiY_, monochrome, kMaxGlyphPixels);
  const QFontMetricsF metrics(df.font);
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const double extra = state_.charExtra * scales.x * static_cast<double>(s.toUcs4().size());
  const double width = metrics.horizontalAdvance(s) + extra;
  const double height = metrics.ascent() + metrics.descent();
  return QSize(static_cast<int>(std::ceil(std::max(0.0, width) / scales.x - 1e-9)),
               static_cast<int>(std::ceil(height / scales.y - 1e-9)));
}

bool DeviceContext::TextOut(int x, int y, std::string_view text) {
  return DrawText(QPointF(x, y), 0, nullptr, text, {}, (state_.textAlign & kAlignUpdateCp) != 0);
}

bool DeviceContext::ExtTextOut(int x, int y, unsigned options, const QRect* rect,
                               std::string_view text, std::span<const int> advances) {
  return DrawText(QPointF(x, y), options, rect, text, advances,
                  (state_.textAlign & kAlignUpdateCp) != 0);
}

bool DeviceContext::DrawText(QPointF origin, unsigned options, const QRect* rect,
                             std::string_view text, std::span<const int> advances,
                             bool updateCurrentPosition) {
  const QRectF box = rect != nullptr
                         ? MapRect(rect->left(), rect->top(), rect->right() + 1, rect->bottom() + 1)
                         : QRectF();
  if (rect != nullptr && (options & kTextOptionOpaque) != 0 && !accumulating_) {
    if (QPainter* painter = Prepare()) painter->fillRect(box, ToQColor(state_.bkColour));
  }
  if (text.empty()) return true;
  if (!FontsAvailable()) return false;

  const TextScales scales = TextScalesNow();
  const bool monochrome = bitmap_ != nullptr && bitmap_->bitsPerPixel() == 1;
  const graphics_internal::DeviceFont df = graphics_internal::ResolveDeviceFont(
      state_.font, scales.x, scales.y, dpiY_, monochrome, kMaxGlyphPixels);
  const QFontMetricsF metrics(df.font);
  const TextLine line = LayOutLine(metrics, text, advances, state_.charExtra, scales.x);

  const QPointF reference =
      updateCurrentPosition
          ? Map(static_cast<int>(state_.position.x()), static_cast<int>(state_.position.y()))
          : Map(static_cast<int>(origin.x()), static_cast<int>(origin.y()));
  const LineFrame frame = FrameLine(line.total, metrics, state_.textAlign,
                                    state_.font.escapement / 10.0, reference, scales.stretch);

  if (updateCurrentPosition) {
    const double advanceLogical = line.total / scales.x;
    const double sign = (state_.textAlign & kAlignHorizontalMask) == kAlignRight ? -1 : 1;
    if ((state_.textAlign & kAlignHorizontalMask) != kAlignCenter) {
      state_.position.rx() += sign * advanceLogical;
    }
  }

  if (accumulating_) {
    Accumulate(frame.placement.mapRect(frame.cell));
    return true;
  }
  QPainter* painter = Prepare();
  if (painter == nullptr) return false;
  if (rect != nullptr && (options & kTextOptionClipped) != 0) {
    painter->setClipRect(box, painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  }
  painter->setTransform(frame.placement, external_ != nullptr);
  if (state_.bkMode == BackgroundMode::kOpaque && (options & kTextOptionOpaque) == 0) {
    painter->fillRect(frame.cell, ToQColor(state_.bkColour));
  }
  PaintLine(*painter, line, frame, df.font, ToQColor(state_.textColour));
  return true;
}

}  // namespace platform
