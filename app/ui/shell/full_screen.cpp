#include "app/ui/shell/full_screen.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "app/ui/controls/window_edge_grip.h"

namespace {

// How long a window manager gets to make the window full screen before it
// takes the screen itself.
constexpr int kFullScreenCheckMs = 250;

}  // namespace

void FullScreenMode::Enter(QMainWindow& window) {
  if (active_) return;
  active_ = true;
  wasMaximized_ = window.isMaximized();
  normalGeometry_ = window.geometry();
  margins_ = window.contentsMargins();
  hidden_.clear();
  QList<QWidget*> parts;
  parts << window.menuWidget() << window.statusBar();
  for (QToolBar* bar : window.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) parts << bar;
  for (QDockWidget* dock : window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
    parts << dock;
  for (WindowEdgeGrip* grip : window.findChildren<WindowEdgeGrip*>()) parts << grip;
  for (QWidget* part : parts) {
    if (part == nullptr || part->isHidden()) continue;
    part->hide();
    hidden_ << part;
  }
  window.setContentsMargins(0, 0, 0, 0);
  window.showFullScreen();
  // Without a window manager (a bare X server) the state changes but the
  // size does not.
  QPointer<QMainWindow> guard(&window);
  QTimer::singleShot(kFullScreenCheckMs, &window, [this, guard] {
    if (guard == nullptr || !active_) return;
    QScreen* screen = guard->screen();
    if (screen != nullptr && guard->geometry() != screen->geometry()) {
      guard->setGeometry(screen->geometry());
    }
  });
}

void FullScreenMode::Leave(QMainWindow& window) {
  if (!active_) return;
  window.setContentsMargins(margins_);
  for (const QPointer<QWidget>& part : hidden_) {
    if (part != nullptr) part->show();
  }
  hidden_.clear();
  if (wasMaximized_) {
    window.showMaximized();
  } else {
    window.showNormal();
    window.setGeometry(normalGeometry_);
  }
  // Only now: the window's resizes on the way back are still full screen's,
  // and what the frame derives from its width (the panes' minimums) would
  // keep the screen's width.
  active_ = false;
}
