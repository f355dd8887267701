/*
 * Lets the user resize a window by grips, small child widgets laid along its border.
 * CreateEdgeGrips makes them once and the window owns them; PlaceEdgeGrips computes their places
 * from the window's current size, so it has to run again when that size changes. A press first
 * offers the resize to the window system, and only if that declines do the grip's own move events
 * set the geometry.
 */
#include "app/ui/controls/window_edge_grip.h"

#include <algorithm>

#include <QMouseEvent>
#include <QWindow>

namespace {

Qt::CursorShape CursorFor(Qt::Edges e) {
  const bool left = e & Qt::LeftEdge, right = e & Qt::RightEdge;
  const bool top = e & Qt::TopEdge, bottom = e & Qt::BottomEdge;
  // Corners are tested first, as they carry a left or right flag too and would otherwise get the
  // horizontal cursor.
  if ((top && left) || (bottom && right)) return Qt::SizeFDiagCursor;
  if ((top && right) || (bottom && left)) return Qt::SizeBDiagCursor;
  if (left || right) return Qt::SizeHorCursor;
  return Qt::SizeVerCursor;
}

}  // namespace

WindowEdgeGrip::WindowEdgeGrip(Qt::Edges edges, QWidget* window, bool alongSide)
    : QWidget(window), edges_(edges), alongSide_(alongSide) {
  setCursor(CursorFor(edges));
  setObjectName(QStringLiteral("edgeGrip"));
}

// Right and bottom are kept one past the last pixel, so that width is simply right - left. Only
// the dragged edges move, and each stops where the minimum size is reached. With left 100, width
// 300, minimum 200 and the left edge dragged by 150, right is 400 and left becomes min(250, 200) =
// 200.
QRect WindowEdgeGrip::ResizedGeometry(const QRect& start, Qt::Edges edges, QPoint delta,
                                      QSize minimum) {
  int left = start.left(), top = start.top();
  int right = start.left() + start.width(), bottom = start.top() + start.height();
  if (edges & Qt::LeftEdge) left = std::min(left + delta.x(), right - minimum.width());
  if (edges & Qt::RightEdge) right = std::max(right + delta.x(), left + minimum.width());
  if (edges & Qt::TopEdge) top = std::min(top + delta.y(), bottom - minimum.height());
  if (edges & Qt::BottomEdge) bottom = std::max(bottom + delta.y(), top + minimum.height());
  return QRect(left, top, right - left, bottom - top);
}

void WindowEdgeGrip::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || window()->isMaximized()) return;
  QWindow* handle = window()->windowHandle();
  // When the window system takes over, pressGlobal_ stays unset and the move handler below does
  // nothing.
  if (handle != nullptr && handle->startSystemResize(edges_)) return;
  pressGlobal_ = event->globalPosition().toPoint();
  startGeometry_ = window()->geometry();
}

void WindowEdgeGrip::mouseMoveEvent(QMouseEvent* event) {
  if (!pressGlobal_ || !(event->buttons() & Qt::LeftButton)) return;
  // Measured in global coordinates from the press, because the grip itself moves with the window.
  // Starting from the saved geometry each time also keeps an overshoot past the minimum from
  // adding up.
  const QPoint delta = event->globalPosition().toPoint() - *pressGlobal_;
  // Both minimums count. setGeometry would enforce the size but keep the moved top left corner, so
  // a window dragged by its left edge would slide instead of stopping.
  const QSize minimum = window()->minimumSizeHint().expandedTo(window()->minimumSize());
  window()->setGeometry(ResizedGeometry(startGeometry_, edges_, delta, minimum));
}

void WindowEdgeGrip::mouseReleaseEvent(QMouseEvent*) { pressGlobal_.reset(); }

void CreateEdgeGrips(QWidget* window) {
  for (Qt::Edges e : {Qt::Edges(Qt::LeftEdge), Qt::Edges(Qt::RightEdge), Qt::Edges(Qt::TopEdge),
                      Qt::Edges(Qt::BottomEdge)}) {
    new WindowEdgeGrip(e, window);
  }
  // A corner is L-shaped, so it takes two grips: one along the top or bottom border and one along
  // the side.
  for (Qt::Edges e : {Qt::TopEdge | Qt::LeftEdge, Qt::TopEdge | Qt::RightEdge,
                      Qt::BottomEdge | Qt::LeftEdge, Qt::BottomEdge | Qt::RightEdge}) {
    new WindowEdgeGrip(e, window, false);
    new WindowEdgeGrip(e, window, true);
  }
}

void PlaceEdgeGrips(QWidget* window, QMargins border, int corner) {
  const int w = window->width(), h = window->height();
  // A corner reaches at least as far as the border is thick. With borders of 4, a corner of 16 and
  // a window of 400 by 300, the left grip is 4 by 268 starting at y 16, and the top left corner is
  // a 16 by 4 strip plus a 4 by 16 one. Their overlap is harmless, as both resize the same edges.
  const int cl = std::max(corner, border.left()), cr = std::max(corner, border.right());
  const int ct = std::max(corner, border.top()), cb = std::max(corner, border.bottom());
  // Direct children only, so the grips of a window nested inside keep their places.
  for (auto* grip : window->findChildren<WindowEdgeGrip*>(Qt::FindDirectChildrenOnly)) {
    const Qt::Edges e = grip->edges();
    const bool side = grip->alongSide();
    QRect r;
    if (e == Qt::LeftEdge) {
      r = QRect(0, ct, border.left(), h - ct - cb);
    } else if (e == Qt::RightEdge) {
      r = QRect(w - border.right(), ct, border.right(), h - ct - cb);
    } else if (e == Qt::TopEdge) {
      r = QRect(cl, 0, w - cl - cr, border.top());
    } else if (e == Qt::BottomEdge) {
      r = QRect(cl, h - border.bottom(), w - cl - cr, border.bottom());
    } else if (e == (Qt::TopEdge | Qt::LeftEdge)) {
      r = side ? QRect(0, 0, border.left(), ct) : QRect(0, 0, cl, border.top());
    } else if (e == (Qt::TopEdge | Qt::RightEdge)) {
      r = side ? QRect(w - border.right(), 0, border.right(), ct)
               : QRect(w - cr, 0, cr, border.top());
    } else if (e == (Qt::BottomEdge | Qt::LeftEdge)) {
      r = side ? QRect(0, h - cb, border.left(), cb)
               : QRect(0, h - border.bottom(), cl, border.bottom());
    } else {
      r = side ? QRect(w - border.right(), h - cb, border.right(), cb)
               : QRect(w - cr, h - border.bottom(), cr, border.bottom());
    }
    grip->setGeometry(r);
    // Keeps the grip above its sibling widgets, which would otherwise take the mouse along the
    // border.
    grip->raise();
  }
}
