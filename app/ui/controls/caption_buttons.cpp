/*
 * Draws a caption button in layers: the face, two nested one-pixel edges that make it look raised
 * or sunken, then a glyph sized from the button. Everything is made of filled rectangles, so the
 * result does not depend on pen or line rules.
 */
#include "app/ui/controls/caption_buttons.h"

#include <algorithm>

#include <QPainter>

#include "app/ui/desktop/system_metrics.h"

namespace {

// The top and left strips stop one pixel short, which leaves the top right and bottom left corners
// to the bottomRight colour.
void Edge(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
  p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
  p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

// The glyph box: centred, about half the button's smaller side, even-sized so
// that the cross stays symmetric.
QRect GlyphBox(const QRect& r) {
  // A 16 by 14 button gives 14 - 5 = 9, made even as 8, so the box starts 4 pixels in and 3 down.
  int side = std::max(4, (std::min(r.width(), r.height()) - 5) & ~1);
  return QRect(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
}

void DrawCross(QPainter& p, const QRect& g, const QColor& c) {
  const int n = g.width();
  for (int i = 0; i < n; ++i) {
    // Each row has two pixels of both strokes, except the last, where min(2, n - i) is 1 to stay
    // inside the box.
    p.fillRect(QRect(g.left() + i, g.top() + i, std::min(2, n - i), 1), c);
    p.fillRect(QRect(g.right() - i - std::min(2, n - i) + 1, g.top() + i, std::min(2, n - i), 1),
               c);
  }
}

void DrawWindowGlyph(QPainter& p, const QRect& g, const QColor& c) {
  p.fillRect(QRect(g.left(), g.top(), g.width(), 2), c);
  p.fillRect(QRect(g.left(), g.top(), 1, g.height()), c);
  p.fillRect(QRect(g.right(), g.top(), 1, g.height()), c);
  p.fillRect(QRect(g.left(), g.bottom(), g.width(), 1), c);
}

}  // namespace

void DrawCaptionButton(QPainter& p, const QRect& rect, CaptionButton button, bool pushed) {
  // Two nested edges take up four pixels in each direction.
  if (rect.width() < 4 || rect.height() < 4) return;
  const QColor face = GetSystemColour(SystemColour::ButtonFace);
  const QColor light = GetSystemColour(SystemColour::ButtonHighlight);
  const QColor shadow = GetSystemColour(SystemColour::ButtonShadow);
  const QColor dark = GetSystemColour(SystemColour::ButtonDarkShadow);
  const QColor ink = GetSystemColour(SystemColour::ButtonText);

  p.fillRect(rect, face);
  if (pushed) {
    Edge(p, rect, dark, light);
    Edge(p, rect.adjusted(1, 1, -1, -1), shadow, face);
  } else {
    Edge(p, rect, face, dark);
    Edge(p, rect.adjusted(1, 1, -1, -1), light, shadow);
  }

  QRect g = GlyphBox(rect);
  if (pushed) g.translate(1, 1);
  switch (button) {
    case CaptionButton::Close: DrawCross(p, g, ink); break;
    case CaptionButton::Maximize: DrawWindowGlyph(p, g, ink); break;
    case CaptionButton::Restore: {
      const int s = g.width() * 3 / 4;
      const QRect back(g.right() - s + 1, g.top(), s, s);
      const QRect front(g.left(), g.bottom() - s + 1, s, s);
      DrawWindowGlyph(p, back, ink);
      // Blanks the part of the back window that the front one covers. With an 8-pixel box both are
      // 6 pixels wide and lie 2 apart.
      p.fillRect(front, face);
      DrawWindowGlyph(p, front, ink);
      break;
    }
    case CaptionButton::Minimize:
      p.fillRect(QRect(g.left(), g.bottom() - 1, std::max(2, g.width() * 3 / 4), 2), ink);
      break;
  }
}
