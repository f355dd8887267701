#include "app/ui/desktop/native_window_loss.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QWidget>

NativeWindowLossWatch::NativeWindowLossWatch(QWidget* window) : window_(window) {
  QCoreApplication::instance()->installNativeEventFilter(this);
}

NativeWindowLossWatch::~NativeWindowLossWatch() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool NativeWindowLossWatch::nativeEventFilter(const QByteArray& eventType, void* message,
                                              qintptr*) {
  if (window_ == nullptr || eventType != "xcb_generic_event_t" || message == nullptr) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The high bit marks events sent by another client.
  if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
  const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
  // Only a window the toolkit still holds as this one's: a native window
  // it replaced or let go of itself is not a loss.
  if (!window_->testAttribute(Qt::WA_WState_Created) || !window_->isVisible() ||
      destroyed->window != static_cast<xcb_window_t>(window_->winId())) {
    return false;
  }
  QMetaObject::invokeMethod(window_, &QWidget::close, Qt::QueuedConnection);
  return false;
}
