/*
 * Keeps a cancel flag behind one lock and sends the request through Qt's event queue, so
 * PostCancelOperation returns without having set the flag itself.
 */
#include "app/ui/cancel_request.h"

#include <QCoreApplication>

std::atomic<int> g_cancelRequested{0};
std::mutex g_cancelLock;

QEvent::Type CancelOperationEventType() {
  // The function static registers once. The hint is QEvent::User + 10; Qt picks another free
  // number if that is taken.
  static const auto type = static_cast<QEvent::Type>(
      QEvent::registerEventType(QEvent::User + (WM_CANCEL_OPERATION - 0x8000)));
  return type;
}

void RequestCancel() {
  std::lock_guard<std::mutex> lock(g_cancelLock);
  g_cancelRequested = 1;
}

void ClearCancelRequest() {
  std::lock_guard<std::mutex> lock(g_cancelLock);
  g_cancelRequested = 0;
}

bool IsCancelRequested() {
  std::lock_guard<std::mutex> lock(g_cancelLock);
  return g_cancelRequested != 0;
}

void PostCancelOperation(QObject* frame) {
  if (frame == nullptr) return;
  QCoreApplication::postEvent(frame, new QEvent(CancelOperationEventType()));
}
