#include "app/core/batch/cancel_protocol.h"

#include <chrono>
#include <thread>

std::atomic<int> g_cancelRequested{0};
std::mutex g_cancelLock;

static_assert(std::atomic<int>::is_always_lock_free,
              "the interrupt handler of the command-line tool sets the flag directly");

namespace {

struct PumpHookSlot {
  std::mutex lock;
  ProgressPumpHook hook = nullptr;
  std::thread::id owner;
};

PumpHookSlot& HookSlot() {
  static PumpHookSlot slot;
  return slot;
}

// The hook installed by this thread, or null.
ProgressPumpHook OwnHook() {
  PumpHookSlot& slot = HookSlot();
  std::lock_guard<std::mutex> lock(slot.lock);
  return slot.owner == std::this_thread::get_id() ? slot.hook : nullptr;
}

// How often a wait looks at the user interface's events.
constexpr std::chrono::milliseconds kWaitSlice{10};

}  // namespace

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

void SetProgressPumpHook(ProgressPumpHook hook) {
  PumpHookSlot& slot = HookSlot();
  std::lock_guard<std::mutex> lock(slot.lock);
  slot.hook = hook;
  slot.owner = std::this_thread::get_id();
}

int ProgressPump(unsigned current, int /*total*/) {
  if (current % 20 == 0) {
    // Called without the slot's lock: the hook may run a cancel request that
    // installs or removes hooks of its own.
    if (ProgressPumpHook hook = OwnHook()) hook(kProgressPumpMilliseconds);
  }
  return g_cancelRequested.load(std::memory_order_relaxed) == 0 ? 1 : 0;
}

void WaitPumping(const std::future<void>& done) {
  while (done.wait_for(kWaitSlice) != std::future_status::ready) {
    if (ProgressPumpHook hook = OwnHook()) hook(kProgressPumpMilliseconds);
  }
}
