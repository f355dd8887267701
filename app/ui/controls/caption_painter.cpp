/*
 * Places the caption's parts and renders them into one image for each activation state. Bitmap
 * drops both images when the caption rectangle or pixel ratio differs from the last call, then
 * builds the requested one if it is missing. Build reads captionRect_, pixelRatio_ and the fonts,
 * so these must be set first, as Bitmap does. Other changes in the content, such as titles, icon,
 * button flags or the maximised state, are not detected here and need a call to Invalidate.
 */
#include "app/ui/controls/caption_painter.h"

#include <cmath>

#include <QFontMetrics>
#include <QPainter>

#include "app/ui/controls/caption_gradient.h"
#include "app/ui/desktop/system_metrics.h"

namespace {

CaptionRgb ToRgb(const QColor& c) { return CaptionRgb{c.red(), c.green(), c.blue()}; }
QColor ToColour(CaptionRgb c) { return QColor(c.r, c.g, c.b); }

const QString kUntitled = QStringLiteral("Untitled");

}  // namespace

// Works by sliding one rectangle leftwards from the right edge. With width 400 and 18 by 18 button
// metrics, the icon spans columns 2 to 17, close 382 to 397, maximise 364 to 379 and minimise 348
// to 363, which leaves the text 20 to 345.
CaptionLayout ComputeCaptionLayout(int width, bool maximizeBox, bool minimizeBox) {
  const int cx = GetSystemMetric(SystemMetric::CaptionButtonWidth);
  const int cy = GetSystemMetric(SystemMetric::CaptionButtonHeight);
  CaptionLayout layout;
  // Rectangles here are built from edges (left, top, right, bottom exclusive).
  auto fromEdges = [](int l, int t, int r, int b) {
    // QRect takes its bottom right corner as inclusive, hence the subtraction.
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
  };
  int l = 2, t = 1, r = cx, b = cy - 1;
  layout.icon = fromEdges(l, t, r, b);
  t += 1;
  b -= 1;
  l += width - cx - 2;
  r += width - cx - 2;
  layout.close = fromEdges(l, t, r, b);
  int lastLeft = l;
  if (maximizeBox) {
    l -= cx;
    r -= cx;
    layout.maximize = fromEdges(l, t, r, b);
    lastLeft = l;
  }
  if (minimizeBox) {
    // The shift is two less than for maximise, so minimise touches its right neighbour, while
    // maximise keeps a two-pixel gap from close.
    l -= cx - 2;
    r -= cx - 2;
    layout.minimize = fromEdges(l, t, r, b);
    lastLeft = l;
  }
  layout.textLeft = cx + 2;
  layout.textRight = lastLeft - 2;
  return layout;
}

QRect CaptionRectangle(QSize windowSize, bool sizingBorder) {
  const int bx = GetSystemMetric(sizingBorder ? SystemMetric::SizingFrameWidth
                                              : SystemMetric::DialogFrameWidth);
  const int by = GetSystemMetric(sizingBorder ? SystemMetric::SizingFrameHeight
                                              : SystemMetric::DialogFrameHeight);
  const int left = bx;
  const int right = windowSize.width() - bx;
  const int top = by;
  // CaptionBar::sizeHint uses the same height; change both together, or the bitmap will not fit
  // the bar.
  const int bottom = top + GetSystemMetric(SystemMetric::CaptionHeight) -
                     GetSystemMetric(SystemMetric::BorderHeight);
  return QRect(left, top, right - left, bottom - top);
}

// The result refers to an element of bitmaps_, so a later Bitmap, Invalidate or ResetFonts call
// can replace the image behind it.
const QImage& CaptionPainter::Bitmap(bool active, const CaptionContent& content) {
  const QRect rect = CaptionRectangle(content.windowSize, content.sizingBorder);
  if (rect != captionRect_ || content.pixelRatio != pixelRatio_) {
    bitmaps_[0] = QImage();
    bitmaps_[1] = QImage();
    captionRect_ = rect;
    pixelRatio_ = content.pixelRatio;
  }
  QImage& bitmap = bitmaps_[active ? 1 : 0];
  // An empty caption leaves the image null, so Build is tried again on each call and builds_ still
  // goes up.
  if (bitmap.isNull()) {
    EnsureFonts();
    bitmap = Build(active, content);
    ++builds_;
  }
  return bitmap;
}

void CaptionPainter::Invalidate() {
  captionRect_ = QRect();
  bitmaps_[0] = QImage();
  bitmaps_[1] = QImage();
}

void CaptionPainter::ResetFonts() {
  captionFont_.reset();
  boldCaptionFont_.reset();
  Invalidate();
}

void CaptionPainter::EnsureFonts() {
  // Both fonts are set and reset together, so testing one is enough.
  if (captionFont_) return;
  QFont font(QStringLiteral("Tahoma"), 12);
  // The pixel size replaces the 12 points given to the constructor.
  font.setPixelSize(GetSystemMetric(SystemMetric::CaptionFontHeight));
  captionFont_ = font;
  font.setWeight(QFont::Bold);
  boldCaptionFont_ = font;
}

QImage CaptionPainter::Build(bool active, const CaptionContent& content) const {
  const int w = captionRect_.width();
  const int h = captionRect_.height();
  if (w <= 0 || h <= 0) return QImage();
  const qreal ratio = pixelRatio_ > 0 ? pixelRatio_ : 1.0;
  // Rounded up so that no logical pixel is cut off: 401 at a ratio of 1.25 is 501.25 and takes 502
  // device pixels.
  QImage image(static_cast<int>(std::ceil(w * ratio)), static_cast<int>(std::ceil(h * ratio)),
               QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  QPainter p(&image);  // in logical pixels from here on

  if (active) {
    for (const CaptionBand& band :
         ActiveCaptionBands(w, ToRgb(GetSystemColour(SystemColour::ActiveCaption)))) {
      p.fillRect(QRect(band.x, 0, band.width, h), ToColour(band.colour));
    }
  } else {
    p.fillRect(QRect(0, 0, w, h), GetSystemColour(SystemColour::InactiveCaption));
  }

  const CaptionLayout layout = ComputeCaptionLayout(w, content.maximizeBox, content.minimizeBox);
  if (!content.icon.isNull()) {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap pm = content.icon.pixmap(QSize(32, 32));
    // Drawing into a rectangle scales the pixmap to fit it, which is why smooth scaling is
    // switched on above.
    p.drawPixmap(layout.icon, pm);
  }
  DrawCaptionButton(p, layout.close, CaptionButton::Close, false);
  if (layout.maximize) {
    DrawCaptionButton(p, *layout.maximize,
                      content.maximized ? CaptionButton::Restore : CaptionButton::Maximize, false);
  }
  if (layout.minimize) DrawCaptionButton(p, *layout.minimize, CaptionButton::Minimize, false);

  // The text area takes the bitmap's own height, so that the titles are centred
  // in the caption and not in a rectangle offset by the window's border.
  QRect area(QPoint(layout.textLeft, 0), QPoint(layout.textRight - 1, h - 1));
  const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

  // The trailing space separates the two titles, as its advance is counted when the area is moved
  // on.
  const QString appText = content.applicationTitle + QLatin1Char(' ');
  p.setFont(*boldCaptionFont_);
  p.setPen(QColor(255, 255, 255));
  const QFontMetrics boldMetrics(*boldCaptionFont_);
  if (area.width() > 0) {
    p.drawText(area, flags, boldMetrics.elidedText(appText, Qt::ElideRight, area.width()));
  }
  // This uses the full width of the text, not the elided one. If the application title had to be
  // shortened, the area left is empty and the document title is omitted.
  area.setLeft(area.left() + boldMetrics.horizontalAdvance(appText));

  if (area.width() > 0) {
    // The lightness rule applies to the active caption alone; the inactive text colour is used as
    // it is.
    const QColor colour =
        active
            ? ToColour(ActiveDocumentTitleColour(ToRgb(GetSystemColour(SystemColour::CaptionText))))
            : GetSystemColour(SystemColour::InactiveCaptionText);
    const QString title = content.documentTitle.isEmpty() ? kUntitled : content.documentTitle;
    const QFontMetrics metrics(*captionFont_);
    p.setFont(*captionFont_);
    p.setPen(colour);
    p.drawText(area, flags, metrics.elidedText(title, Qt::ElideRight, area.width()));
  }
  return image;
}
