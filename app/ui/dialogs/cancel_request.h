// The widget side of the cancel protocol: the private event that carries
// WM_CANCEL_OPERATION to the main frame, and the pump that keeps the windows
// alive while a long library call runs.
#pragma once

#include <QEvent>

#include "app/core/batch/cancel_protocol.h"

class QObject;

// The event type that carries WM_CANCEL_OPERATION (the application range +
// 10) to the main frame.
QEvent::Type CancelOperationEventType();

// Posts the cancel request to `frame`, as the busy dialog's Cancel does.
void PostCancelOperation(QObject* frame);

// The progress pump's hook for this shell: the waiting events, for at most
// `maxMilliseconds`.
void PumpWidgetEvents(int maxMilliseconds);
