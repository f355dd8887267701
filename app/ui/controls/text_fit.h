// Texts that must be read whole or not at all: a dialog made wide enough for
// its caption, and a status pane that ends a text too long for it in "…"
// instead of cutting it off mid-letter.
#pragma once

#include <QLabel>

class QWidget;

// Widens `window` so that its caption shows whole beside the window
// manager's icon and buttons; a caption too wide for the screen is left to
// be elided by the window manager.
void WidenToCaption(QWidget& window);

// The width a caption of `text` needs, with room for the title bar's icon and
// buttons.
[[nodiscard]] int CaptionWidth(const QString& text);

class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

  // What shows of `text()` at the current width.
  [[nodiscard]] QString ShownText() const;
  [[nodiscard]] QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
