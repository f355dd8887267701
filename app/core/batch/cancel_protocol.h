// How a long operation is cancelled: a flag under one lock that the operation
// checks between files, the request that the busy dialog's Cancel makes, and
// the progress callback that keeps the user interface alive during a library
// call and stops that call once the flag is set.
#pragma once

#include <atomic>
#include <future>
#include <mutex>

// 1 when the user asked to cancel the running operation. Atomic (and lock
// free) because the progress callback reads it without the lock from any
// worker thread, and the command-line tool's interrupt handler sets it.
extern std::atomic<int> g_cancelRequested;
extern std::mutex g_cancelLock;

// The message number of the cancel request (the application range + 10).
inline constexpr int WM_CANCEL_OPERATION = 0x800A;

// What the main frame does when WM_CANCEL_OPERATION arrives: sets the flag
// under the lock.
void RequestCancel();
// Clears the flag under the lock; operations do this when they start and end.
void ClearCancelRequest();
// Reads the flag under the lock, as the batch loops do at their check points.
[[nodiscard]] bool IsCancelRequested();

// Processes the user interface's waiting events for at most `maxMilliseconds`
// (the viewer passes this on to QCoreApplication::processEvents).
using ProgressPumpHook = void (*)(int maxMilliseconds);

// How long ProgressPump lets the user interface run.
inline constexpr int kProgressPumpMilliseconds = 80;

// Installs the hook that ProgressPump runs; null removes it. The hook runs
// only on the thread that installed it, since events belong to that thread:
// worker threads of a parallel batch just report the flag.
void SetProgressPumpHook(ProgressPumpHook hook);

// The ImageProgressCallback of long operations. When `current` is a multiple
// of 20 it runs the pump hook; it returns 0 (stop) once a cancel was
// requested and 1 otherwise. `total` is not used.
int ProgressPump(unsigned current, int total);

// Waits for `done` while the pump hook of this thread keeps the user
// interface alive (and lets a cancel request through), as ProgressPump does
// during a library call.
void WaitPumping(const std::future<void>& done);
