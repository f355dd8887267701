#include "app/ui/controls/text_fit.h"

#include <algorithm>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <QStyle>

namespace {

// A title bar's icon and its three buttons, with their spacing, at the
// sizes desktops use.
constexpr int kTitleBarFurniture = 150;

}  // namespace

int CaptionWidth(const QString& text) {
  // Title bars set their caption in bold in most themes.
  QFont font = QApplication::font();
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(text) + kTitleBarFurniture;
}

void WidenToCaption(QWidget& window) {
  int wanted = CaptionWidth(window.windowTitle());
  if (const QScreen* screen = window.screen()) {
    wanted = std::min(wanted, screen->availableGeometry().width());
  }
  // A minimum of its own replaces the one its layout gives the window, so it
  // is never less than the layout's: a narrower window had the controls of
  // a wide dialog lie over each other once two thirds of the screen were
  // less than the layout (a scaled display).
  if (window.minimumWidth() < wanted) {
    window.setMinimumWidth(std::max(wanted, window.minimumSizeHint().width()));
  }
}

QString ElidedLabel::ShownText() const {
  return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize ElidedLabel::minimumSizeHint() const {
  // Any width will do: what does not fit ends in "…".
  return QSize(minimumWidth(), QLabel::minimumSizeHint().height());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(),
                        isEnabled(), ShownText(), foregroundRole());
}
