// Full screen for the main window: the picture alone on the whole screen,
// without caption, menu, toolbar, status bar, docked panels or sizing border,
// and everything back as it was when it ends.
#pragma once

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QRect>

class QMainWindow;
class QWidget;

class FullScreenMode {
 public:
  [[nodiscard]] bool Active() const { return active_; }
  void Enter(QMainWindow& window);
  void Leave(QMainWindow& window);

 private:
  bool active_ = false;
  bool wasMaximized_ = false;
  QRect normalGeometry_;
  QMargins margins_;
  // What was showing and is hidden while the mode lasts.
  QList<QPointer<QWidget>> hidden_;
};
