// The frame's own caption: its place inside the window, the layout of icon,
// buttons and text, and the bitmaps it is drawn into, cached per activation
// state until the caption's size, the window text, the settings or the system
// colours change.
#pragma once

#include <optional>

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QRect>
#include <QString>

#include "app/ui/controls/caption_buttons.h"

// What the caption shows and how the window around it is styled.
struct CaptionContent {
  QSize windowSize;
  bool sizingBorder = true;
  bool maximizeBox = true;
  bool minimizeBox = true;
  bool maximized = false;
  QString applicationTitle;
  QString documentTitle;
  QIcon icon;
  // Device pixels to a logical pixel: the bitmap is made at the screen's own
  // density, so that its text and buttons stay sharp on high-density screens.
  qreal pixelRatio = 1.0;
};

// Caption-relative rectangles of the caption's parts for a caption `width` wide.
struct CaptionLayout {
  QRect icon;
  QRect close;
  std::optional<QRect> maximize;
  std::optional<QRect> minimize;
  int textLeft = 0;
  int textRight = 0;  // exclusive
};

CaptionLayout ComputeCaptionLayout(int width, bool maximizeBox, bool minimizeBox);

// The window-relative caption rectangle: inside the sizing (or dialog) border,
// one caption height tall less its bottom border line.
QRect CaptionRectangle(QSize windowSize, bool sizingBorder);

class CaptionPainter {
 public:
  // The caption bitmap of one state, made on demand and kept until Invalidate
  // or ResetFonts, or until the caption rectangle differs.
  const QImage& Bitmap(bool active, const CaptionContent& content);

  // The window text changed: both bitmaps are rebuilt on the next paint.
  void Invalidate();
  // The settings or system colours changed: fonts and bitmaps are rebuilt.
  void ResetFonts();

  // How many bitmaps have been built so far (to see that repaints reuse them).
  [[nodiscard]] int BuildCountForTesting() const { return builds_; }

 private:
  void EnsureFonts();
  QImage Build(bool active, const CaptionContent& content) const;

  std::optional<QFont> captionFont_;
  std::optional<QFont> boldCaptionFont_;
  QRect captionRect_;
  qreal pixelRatio_ = 1.0;
  QImage bitmaps_[2];  // 0 inactive, 1 active
  int builds_ = 0;
};
