// The splash bitmap shown while the viewer starts without arguments. It goes
// away after 1250 ms, or at the first key press or mouse click anywhere in the
// application, which it swallows.
#pragma once

#include <QImage>
#include <QWidget>

class CSplashWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kDisplayMilliseconds = 1250;

  // Enabling only sets the flag; the main frame asks for the splash when it has
  // been created.
  static void EnableSplashScreen(bool enable);
  [[nodiscard]] static bool IsSplashScreenEnabled();

  // Shows the splash owned by `mainFrame` when it is enabled and none exists
  // yet. Nothing happens (and nothing is reported) when bitmap 102 is missing.
  static void ShowSplashScreen(QWidget* mainFrame);

  // The one splash, or null.
  [[nodiscard]] static CSplashWindow* Current();

  // Offered every event of the application first: a key press or mouse button
  // press while the splash is up hides it and is swallowed (true), and so
  // are the keys pressed with that key (the O of Ctrl+O) until all are up.
  static bool PreTranslateAppEvent(QEvent* event);

  ~CSplashWindow() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  CSplashWindow(QImage bitmap, QWidget* owner);
  // Destroys the window, clears the pointer and updates the main window.
  void HideSplashScreen();

  QImage bitmap_;
  QWidget* owner_;
  int timerId_ = 0;
};
