/*
 * Computes the rectangle the main window opens with and keeps its last place in the settings.
 * InitialWindowGeometry is arithmetic on its arguments alone; GetWindowPlace and WindowChrome
 * produce values of the kind it takes. A stored width or height of zero means that no place is
 * remembered, which is how ForgetWindowPlace and GetWindowPlace work together.
 */
#include "app/ui/desktop/window_placement.h"

#include <algorithm>

#include <QDockWidget>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>

#include "app/core/settings/settings_store.h"

namespace {

constexpr const char* kX = "Window\\X";
constexpr const char* kY = "Window\\Y";
constexpr const char* kWidth = "Window\\Width";
constexpr const char* kHeight = "Window\\Height";

// A remembered place counts while this much of it is on the screen.
constexpr int kVisibleEnough = 100;

}  // namespace

QRect InitialWindowGeometry(const QRect& available, const std::optional<QRect>& remembered,
                            QSize picture, QSize chrome, QSize fallback, QSize minimum) {
  if (remembered && remembered->isValid()) {
    // On a free area 1920 wide, a window remembered at x 1850 shows only 70 pixels, so it is
    // placed as if for the first time.
    const QRect seen = *remembered & available;
    if (seen.width() >= kVisibleEnough && seen.height() >= kVisibleEnough) {
      QRect place = *remembered;
      // The minimum is applied last and wins over the screen size; the position stays as
      // remembered.
      place.setSize(place.size().boundedTo(available.size()).expandedTo(minimum));
      return place;
    }
  }
  const QSize largest(static_cast<int>(available.width() * kFirstWindowScreenShare),
                      static_cast<int>(available.height() * kFirstWindowScreenShare));
  QSize size = picture.isEmpty() ? fallback : picture + chrome;
  // The order matters: the share of the screen caps the size, the minimum may raise it again, and
  // the free area has the last word. With 1000x700 free, a wanted 2000x300 becomes 800x300, and a
  // minimum of 400x320 makes that 800x320.
  size = size.boundedTo(largest).expandedTo(minimum).boundedTo(available.size());
  QRect place(QPoint(), size);
  place.moveCenter(available.center());
  return place;
}

QSize WindowChrome(const QMainWindow& window) {
  const QMargins margins = window.contentsMargins();
  int height = margins.top() + margins.bottom();
  // isHidden() rather than !isVisible(): before the window is shown its children are not visible,
  // yet not hidden either. menuWidget() returns null without a menu, where menuBar() would create
  // one.
  for (const QWidget* part : {window.menuWidget(), static_cast<QWidget*>(window.statusBar())}) {
    if (part != nullptr && !part->isHidden()) height += part->sizeHint().height();
  }
  for (const QToolBar* bar : window.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
    if (!bar->isHidden()) height += bar->sizeHint().height();
  }
  int width = margins.left() + margins.right();
  // A panel docked above or below the picture takes its height, one beside
  // it its width.
  for (QDockWidget* dock : window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
    if (dock->isHidden()) continue;
    const Qt::DockWidgetArea area = window.dockWidgetArea(dock);
    if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea) {
      height += dock->sizeHint().expandedTo(dock->minimumSize()).height();
    } else if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) {
      width += dock->sizeHint().expandedTo(dock->minimumSize()).width();
    }
  }
  return QSize(width, height);
}

std::optional<QRect> GetWindowPlace(const CSettingsStore& settings) {
  const int width = settings.GetLong(kWidth, 0);
  const int height = settings.GetLong(kHeight, 0);
  // Absent keys read as 0 and end here too. X and Y are not tested, since negative positions are
  // valid with several screens.
  if (width <= 0 || height <= 0) return std::nullopt;
  return QRect(settings.GetLong(kX, 0), settings.GetLong(kY, 0), width, height);
}

void ForgetWindowPlace(CSettingsStore& settings) {
  settings.SetLong(kWidth, 0);
  settings.SetLong(kHeight, 0);
}

void RememberWindowPlace(CSettingsStore& settings, const QWidget& window) {
  if (!window.isVisible()) return;
  const bool whole = window.isMaximized() || window.isFullScreen();
  SetWindowPlace(settings, whole ? window.normalGeometry() : window.geometry());
}

void SetWindowPlace(CSettingsStore& settings, const QRect& place) {
  // Keeps a zero size from being stored, which would read as forgotten.
  if (!place.isValid()) return;
  settings.SetLong(kX, place.x());
  settings.SetLong(kY, place.y());
  settings.SetLong(kWidth, place.width());
  settings.SetLong(kHeight, place.height());
}
