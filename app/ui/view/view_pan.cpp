/*
 * Turns button, move and size events into the image's corner, a cursor number and a drag state.
 * UpdatePanFlags marks the axes on which the image is larger than the client area, and MouseMove
 * trusts those flags, so a size change must pass through NewImage, Resize or Place before the next
 * move. ButtonDown merely arms a drag; the first move along a pannable image starts it.
 */
#include "app/ui/view/view_pan.h"

namespace {

// Not right of (below) the client area's near edge, not left of (above) its
// far edge minus the image: an image larger than the window always covers it.
int Clamp(int origin, int nearEdge, int farEdge, int extent) {
  // With edges 0 and 800 and an extent of 1000, an origin of 30 becomes 0 and one of -250 becomes
  // -200.
  if (origin > nearEdge) origin = nearEdge;
  if (origin < farEdge - extent) origin = farEdge - extent;
  return origin;
}

}  // namespace

void ViewPanState::UpdatePanFlags(QSize image, QSize client) {
  canPanX_ = client.width() < image.width();
  canPanY_ = client.height() < image.height();
}

void ViewPanState::NewImage(QSize image, QSize client) {
  origin_ = kNewImageOrigin;
  UpdatePanFlags(image, client);
}

void ViewPanState::Resize(QSize image, QSize client) {
  UpdatePanFlags(image, client);
  origin_ = QPoint(0, 0);
}

void ViewPanState::Place(QSize image, QSize client, QPoint origin) {
  UpdatePanFlags(image, client);
  origin_ = origin;
}

void ViewPanState::ButtonDown(QPoint point) {
  buttonDown_ = true;
  dragStarted_ = false;
  downPoint_ = point;
}

ViewPanState::MoveResult ViewPanState::MouseMove(QPoint point, QSize image, const QRect& client) {
  MoveResult result;
  cursorId_ = cursor_id::kArrow;
  const bool overImage =
      point.x() >= 0 && point.y() >= 0 && point.x() < image.width() && point.y() < image.height();
  if (overImage) {
    if (canPanX_ && canPanY_) {
      cursorId_ = cursor_id::kSizeAll;
    } else if (canPanX_) {
      cursorId_ = cursor_id::kSizeWE;
    } else if (canPanY_) {
      cursorId_ = cursor_id::kSizeNS;
    }
  }
  if (!buttonDown_) return result;

  if (!dragStarted_ && (canPanX_ || canPanY_)) {
    dragStarted_ = true;
    // The drag is measured from this first move, not from the press, so the image does not jump
    // when it starts.
    lastPoint_ = point;
    result.startedDrag = true;
  }
  if (dragStarted_) {
    const QPoint before = origin_;
    if (canPanX_ && point.x() != lastPoint_.x()) {
      origin_.setX(Clamp(origin_.x() + point.x() - lastPoint_.x(), client.left(),
                         client.left() + client.width(), image.width()));
    }
    if (canPanY_ && point.y() != lastPoint_.y()) {
      origin_.setY(Clamp(origin_.y() + point.y() - lastPoint_.y(), client.top(),
                         client.top() + client.height(), image.height()));
    }
    // Updated even where Clamp held the origin back, so turning round at an edge moves the image
    // at once.
    lastPoint_ = point;
    result.originMoved = origin_ != before;
  }
  return result;
}

bool ViewPanState::ButtonUp() {
  const bool wasDragging = dragStarted_;
  buttonDown_ = false;
  dragStarted_ = false;
  return wasDragging;
}
