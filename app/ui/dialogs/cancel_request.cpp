/*
 * Registers one event type on first use, posts it as the cancel request, and dispatches waiting
 * events so that such a request can arrive during long work.
 */
#include "app/ui/dialogs/cancel_request.h"

#include <QCoreApplication>

QEvent::Type CancelOperationEventType() {
  static const auto type = static_cast<QEvent::Type>(
      QEvent::registerEventType(QEvent::User + (WM_CANCEL_OPERATION - 0x8000)));
  return type;
}

void PostCancelOperation(QObject* frame) {
  if (frame == nullptr) return;
  QCoreApplication::postEvent(frame, new QEvent(CancelOperationEventType()));
}

void PumpWidgetEvents(int maxMilliseconds) {
  QCoreApplication::processEvents(QEventLoop::AllEvents, maxMilliseconds);
}
