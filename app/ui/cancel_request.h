// The cancel protocol of long operations: a flag that the running operation
// checks, guarded by one lock, and the private event that the busy dialog posts
// to the main frame to set it.
#pragma once

#include <atomic>
#include <mutex>

#include <QEvent>

// 1 when the user asked to cancel the running operation. Atomic because the
// progress callback reads it without taking the lock.
extern std::atomic<int> g_cancelRequested;
extern std::mutex g_cancelLock;

// The message number of the cancel request (the application range + 10).
inline constexpr int WM_CANCEL_OPERATION = 0x800A;

// The event type that carries WM_CANCEL_OPERATION to the main frame.
QEvent::Type CancelOperationEventType();

// Sets g_cancelRequested under g_cancelLock (what the main frame does when the
// event arrives).
void RequestCancel();
// Clears it under the lock; operations do this when they start.
void ClearCancelRequest();
// Reads it under the lock, as the batch loops do at their check points.
[[nodiscard]] bool IsCancelRequested();

// Posts the cancel request to `frame`, as the busy dialog's Cancel does.
void PostCancelOperation(QObject* frame);
