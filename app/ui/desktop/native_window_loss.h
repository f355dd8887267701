// The end of the main window's native window from outside: another client
// (a window manager's "destroy", a tool) may destroy it while the toolkit
// still takes the window for shown. The program then ends as a close of the
// window ends it, instead of running on with no window.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>

class QWidget;

class NativeWindowLossWatch : public QAbstractNativeEventFilter {
 public:
  // Watches `window`'s native window from now on, until the watch goes.
  explicit NativeWindowLossWatch(QWidget* window);
  ~NativeWindowLossWatch() override;
  NativeWindowLossWatch(const NativeWindowLossWatch&) = delete;
  NativeWindowLossWatch& operator=(const NativeWindowLossWatch&) = delete;

  // An event of the display connection ("xcb_generic_event_t" on X11); the
  // loss of the watched window closes it (queued, once the event is in).
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QPointer<QWidget> window_;
};
