/*
 * Works out where dialogs go and how large they may be from the free area of a screen: the one the
 * related window is on, or else the primary one. Without a screen that area is empty, and the
 * limits that depend on it are skipped.
 */
#include "app/ui/dialogs/dialog_placement.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "app/ui/dialogs/widget_prompts.h"

namespace {

// Text widths and heights of a file dialog in which a folder's details
// columns show whole beside the places and a preview.
constexpr int kFileDialogColumns = 120;
constexpr int kFileDialogLines = 30;

QRect FreeAreaFor(const QWidget* window) {
  QScreen* screen = window != nullptr ? window->screen() : nullptr;
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

}  // namespace

void CentreOnMainWindow(QWidget& dialog) {
  QWidget* anchor = dialog.parentWidget() != nullptr ? dialog.parentWidget()->window() : nullptr;
  // A missing or hidden parent gives way to the default dialog parent.
  if (anchor == nullptr || !anchor->isVisible()) anchor = DefaultDialogParent();
  if (anchor == &dialog) anchor = nullptr;
  const QRect free = FreeAreaFor(anchor != nullptr ? anchor : &dialog);
  QRect around = anchor != nullptr && anchor->isVisible() ? anchor->frameGeometry() : free;
  if (around.isEmpty()) return;
  // A size that was set explicitly is kept; otherwise the dialog first takes the size its contents
  // ask for.
  if (!dialog.testAttribute(Qt::WA_Resized)) dialog.adjustSize();
  const QSize size = dialog.frameGeometry().size().expandedTo(dialog.size());
  QPoint topLeft = around.center() - QPoint(size.width() / 2, size.height() / 2);
  if (!free.isEmpty()) {
    // The inner maximum keeps the limits of the clamp in order when the dialog is wider than the
    // screen. With a free area from 0 to 799 and a width of 1000, the upper limit would be -200;
    // it is raised to 0, so the left edge stays in view.
    topLeft.setX(std::clamp(topLeft.x(), free.left(),
                            std::max(free.left(), free.right() - size.width() + 1)));
    topLeft.setY(std::clamp(topLeft.y(), free.top(),
                            std::max(free.top(), free.bottom() - size.height() + 1)));
  }
  dialog.move(topLeft);
}

void GrowToUsableSize(QWidget& window, QSize wanted) {
  const QRect free =
      FreeAreaFor(window.parentWidget() != nullptr ? window.parentWidget() : &window);
  QSize target = window.size().expandedTo(wanted);
  // On a free area of 1000 by 800, a target of 1200 by 600 becomes 900 by 600.
  if (!free.isEmpty()) target = target.boundedTo(free.size() * 9 / 10);
  if (target != window.size()) window.resize(target.expandedTo(window.minimumSize()));
}

QSize FileDialogSize(const QWidget& dialog) {
  const QFontMetrics metrics = dialog.fontMetrics();
  return QSize(metrics.averageCharWidth() * kFileDialogColumns,
               metrics.height() * kFileDialogLines);
}
