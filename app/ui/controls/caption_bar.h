// The widget that stands in the frame's caption rectangle: it shows the cached
// caption bitmap of the current activation state, pushes and releases the
// caption buttons, moves the window when dragged and maximises or restores it
// on a double click.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QPoint>
#include <QWidget>

#include "app/ui/controls/caption_painter.h"

class CaptionBar : public QWidget {
  Q_OBJECT

 public:
  using ContentSource = std::function<CaptionContent()>;

  CaptionBar(CaptionPainter* painter, ContentSource content, QWidget* parent = nullptr);

  void SetActive(bool active);
  [[nodiscard]] bool IsActive() const { return active_; }

  // The button under `pos` (caption coordinates), if any.
  [[nodiscard]] std::optional<CaptionButton> ButtonAt(QPoint pos) const;

  // The buttons the caption shows now, from the right: close, then maximise
  // or restore, then minimise, as far as the window has them.
  [[nodiscard]] std::vector<CaptionButton> Buttons() const;
  // Does what a click on `button` does (keyboards and screen readers).
  void Press(CaptionButton button);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void closeClicked();
  void maximizeClicked();  // maximise or restore
  void minimizeClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  [[nodiscard]] std::optional<QRect> ButtonRect(CaptionButton button) const;

  CaptionPainter* painter_;
  ContentSource content_;
  bool active_ = false;
  std::optional<CaptionButton> pushed_;     // the button held down
  bool pushedInside_ = false;               // the mouse is still over it
  std::optional<QPoint> manualMoveOffset_;  // while moving without the window manager
};
