// The view's panning rules without a widget: whether the image can be dragged
// along each axis, where its top-left corner goes while it is dragged (kept so
// that no background shows beside an image larger than the window), and which
// cursor tells the user so.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The system cursors the view shows, by their numbers.
namespace cursor_id {
inline constexpr int kArrow = 32512;
inline constexpr int kSizeWE = 32644;
inline constexpr int kSizeNS = 32645;
inline constexpr int kSizeAll = 32646;
}  // namespace cursor_id

class ViewPanState {
 public:
  // Where a new image is placed.
  static constexpr QPoint kNewImageOrigin{1, 1};

  // A new image (or none) is in the document.
  void NewImage(QSize image, QSize client);
  // The window changed size: the image goes back to the top-left corner.
  void Resize(QSize image, QSize client);
  // The image (drawn `image` large) goes to `origin`, as a zoom puts it.
  void Place(QSize image, QSize client, QPoint origin);

  void ButtonDown(QPoint point);
  struct MoveResult {
    bool startedDrag = false;  // the mouse is to be captured now
    bool originMoved = false;  // the image must be redrawn
  };
  // The mouse is at `point`; `image` is the image size and `client` the
  // window's client rectangle.
  MoveResult MouseMove(QPoint point, QSize image, const QRect& client);
  // True when a drag ended (the capture is to be released).
  bool ButtonUp();

  [[nodiscard]] QPoint Origin() const { return origin_; }
  [[nodiscard]] bool CanPanX() const { return canPanX_; }
  [[nodiscard]] bool CanPanY() const { return canPanY_; }
  [[nodiscard]] bool ButtonIsDown() const { return buttonDown_; }
  [[nodiscard]] bool DragStarted() const { return dragStarted_; }
  [[nodiscard]] int CursorId() const { return cursorId_; }
  [[nodiscard]] QPoint DownPoint() const { return downPoint_; }

 private:
  void UpdatePanFlags(QSize image, QSize client);

  QPoint origin_ = kNewImageOrigin;
  QPoint lastPoint_;
  QPoint downPoint_;
  bool dragStarted_ = false;
  bool buttonDown_ = false;
  bool canPanX_ = false;
  bool canPanY_ = false;
  int cursorId_ = cursor_id::kArrow;
};
