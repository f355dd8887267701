// An invisible strip along one edge or corner of a frameless window that shows
// the sizing cursor and resizes the window when dragged: through the window
// manager when there is one, else by following the mouse.
#pragma once

#include <optional>

#include <QRect>
#include <QWidget>

class WindowEdgeGrip : public QWidget {
  Q_OBJECT

 public:
  // A corner grip comes in two parts: along the top or bottom edge, and along
  // the side (`alongSide`).
  WindowEdgeGrip(Qt::Edges edges, QWidget* window, bool alongSide = false);

  [[nodiscard]] Qt::Edges edges() const { return edges_; }
  [[nodiscard]] bool alongSide() const { return alongSide_; }

  // The window geometry after dragging `delta` from `start`, kept at least
  // `minimum` large with the edges that are not dragged held in place.
  static QRect ResizedGeometry(const QRect& start, Qt::Edges edges, QPoint delta, QSize minimum);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Qt::Edges edges_;
  bool alongSide_;
  std::optional<QPoint> pressGlobal_;
  QRect startGeometry_;
};

// Makes the grips of `window`: four sides and two parts for each corner.
void CreateEdgeGrips(QWidget* window);

// Lays the grips of `window` along its border of `border` pixels; the corner
// grips reach `corner` pixels along each side.
void PlaceEdgeGrips(QWidget* window, QMargins border, int corner);
