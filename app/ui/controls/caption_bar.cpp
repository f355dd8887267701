/*
 * Paints the cached caption image and turns mouse input into three signals or a window move. A
 * left press on a button stores it in pushed_, mouse moves track whether the pointer is still over
 * it, and the release acts through Press if it is. A press elsewhere starts a system move or,
 * failing that, a manual one. The layout is worked out anew from content_ for each query, so hit
 * tests follow the window's present state.
 */
#include "app/ui/controls/caption_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "app/ui/desktop/system_metrics.h"

CaptionBar::CaptionBar(CaptionPainter* painter, ContentSource content, QWidget* parent)
    : QWidget(parent), painter_(painter), content_(std::move(content)) {
  setObjectName(QStringLiteral("captionBar"));
  // Qt then does not erase the background first, so paintEvent has to supply the pixels itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize CaptionBar::sizeHint() const {
  const int h =
      GetSystemMetric(SystemMetric::CaptionHeight) - GetSystemMetric(SystemMetric::BorderHeight);
  return QSize(200, h);
}

QSize CaptionBar::minimumSizeHint() const {
  // Room for the icon and three buttons but no text: with 18-pixel buttons the width is 72, where
  // the text would start at 20 and end at 18.
  return QSize(4 * GetSystemMetric(SystemMetric::CaptionButtonWidth), sizeHint().height());
}

void CaptionBar::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  update();
}

std::optional<QRect> CaptionBar::ButtonRect(CaptionButton button) const {
  const CaptionContent content = content_();
  const CaptionLayout layout =
      ComputeCaptionLayout(width(), content.maximizeBox, content.minimizeBox);
  switch (button) {
    case CaptionButton::Close: return layout.close;
    case CaptionButton::Maximize:
    case CaptionButton::Restore: return layout.maximize;
    case CaptionButton::Minimize: return layout.minimize;
  }
  return std::nullopt;
}

std::optional<CaptionButton> CaptionBar::ButtonAt(QPoint pos) const {
  const CaptionContent content = content_();
  const CaptionLayout layout =
      ComputeCaptionLayout(width(), content.maximizeBox, content.minimizeBox);
  if (layout.close.contains(pos)) return CaptionButton::Close;
  if (layout.maximize && layout.maximize->contains(pos)) {
    return content.maximized ? CaptionButton::Restore : CaptionButton::Maximize;
  }
  if (layout.minimize && layout.minimize->contains(pos)) return CaptionButton::Minimize;
  return std::nullopt;
}

void CaptionBar::paintEvent(QPaintEvent*) {
  const CaptionContent content = content_();
  if (content.minimizeBox && window()->isMinimized()) return;
  QPainter p(this);
  const QImage& bitmap = painter_->Bitmap(active_, content);
  // The painter gives a null image when the caption rectangle has no area.
  if (bitmap.isNull()) {
    p.fillRect(rect(), GetSystemColour(SystemColour::ButtonFace));
    return;
  }
  p.drawImage(0, 0, bitmap);
  // The cached bitmap holds every button raised, so the sunken one is painted over it and the
  // cache needs no rebuild during a click.
  if (pushed_ && pushedInside_) {
    if (std::optional<QRect> r = ButtonRect(*pushed_)) DrawCaptionButton(p, *r, *pushed_, true);
  }
}

void CaptionBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  const QPoint pos = event->position().toPoint();
  if (std::optional<CaptionButton> button = ButtonAt(pos)) {
    pushed_ = button;
    pushedInside_ = true;
    update();
    return;
  }
  QWindow* handle = window()->windowHandle();
  if (window()->isMaximized()) return;
  if (handle == nullptr || !handle->startSystemMove()) {
    // No window manager to move us (a bare X server): follow the mouse.
    manualMoveOffset_ = event->globalPosition().toPoint() - window()->pos();
  }
}

void CaptionBar::mouseMoveEvent(QMouseEvent* event) {
  if (pushed_) {
    // If the button has gone from the layout since the press, the empty rectangle contains no
    // point and the release does nothing.
    const bool inside =
        ButtonRect(*pushed_).value_or(QRect()).contains(event->position().toPoint());
    if (inside != pushedInside_) {
      pushedInside_ = inside;
      update();
    }
    return;
  }
  if (manualMoveOffset_ && (event->buttons() & Qt::LeftButton)) {
    window()->move(event->globalPosition().toPoint() - *manualMoveOffset_);
  }
}

void CaptionBar::mouseReleaseEvent(QMouseEvent* event) {
  // Done before the button test, so that the release of any mouse button ends a manual move.
  manualMoveOffset_.reset();
  if (event->button() != Qt::LeftButton || !pushed_) return;
  const CaptionButton button = *pushed_;
  const bool inside = pushedInside_;
  // The state is cleared before Press emits, so a slot that repaints or runs its own event loop
  // finds no button held down.
  pushed_.reset();
  pushedInside_ = false;
  update();
  if (inside) Press(button);
}

void CaptionBar::Press(CaptionButton button) {
  switch (button) {
    case CaptionButton::Close: emit closeClicked(); break;
    case CaptionButton::Maximize:
    case CaptionButton::Restore: emit maximizeClicked(); break;
    case CaptionButton::Minimize: emit minimizeClicked(); break;
  }
}

std::vector<CaptionButton> CaptionBar::Buttons() const {
  const CaptionContent content = content_();
  std::vector<CaptionButton> buttons{CaptionButton::Close};
  if (content.maximizeBox)
    buttons.push_back(content.maximized ? CaptionButton::Restore : CaptionButton::Maximize);
  if (content.minimizeBox) buttons.push_back(CaptionButton::Minimize);
  return buttons;
}

void CaptionBar::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && !ButtonAt(event->position().toPoint())) {
    manualMoveOffset_.reset();
    if (content_().maximizeBox) emit maximizeClicked();
    return;
  }
  // The base class passes a double click on to mousePressEvent, so the second of two quick clicks
  // on a button still pushes it.
  QWidget::mouseDoubleClickEvent(event);
}
