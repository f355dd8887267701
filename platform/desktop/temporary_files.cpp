#include "platform/desktop/temporary_files.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace platform {
namespace {

// Enough for the files of a parallel batch on a large machine; fixed, so that
// a signal handler walks the list without taking a lock or touching the heap.
constexpr int kSlots = 128;

enum SlotState : int { kFree, kFilling, kNoted };

struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX] = {};
};

// Zero from the start, without a constructor writing to every page of it.
constinit Slot g_slots[kSlots];

static_assert(std::atomic<int>::is_always_lock_free);

void RemoveAndEnd(int signalNumber) {
  RemoveTemporaryFilesNow();
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

}  // namespace

int NoteTemporaryFile(const char* path) {
  const std::size_t length = std::strlen(path);
  if (length >= PATH_MAX) return -1;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!g_slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(g_slots[i].path, path, length + 1);
    g_slots[i].state.store(kNoted);
    return i;
  }
  return -1;
}

void ForgetTemporaryFile(int ticket) {
  if (ticket >= 0 && ticket < kSlots) g_slots[ticket].state.store(kFree);
}

void RemoveTemporaryFilesNow() {
  // The files first, then the folders they emptied.
  for (Slot& slot : g_slots) {
    if (slot.state.load() == kNoted) (void)::unlink(slot.path);
  }
  for (Slot& slot : g_slots) {
    if (slot.state.load() == kNoted) (void)::rmdir(slot.path);
  }
}

void RemoveTemporaryFilesOnTermination() {
  constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  struct sigaction action {};
  action.sa_handler = &RemoveAndEnd;
  sigemptyset(&action.sa_mask);
  for (int s : kSignals) sigaddset(&action.sa_mask, s);
  for (int s : kSignals) sigaction(s, &action, nullptr);
}

}  // namespace platform
