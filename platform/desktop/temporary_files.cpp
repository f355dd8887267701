#include "platform/desktop/temporary_files.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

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

// Creations between making a file and noting it, and whether the process has
// begun to end. A creating thread holds the termination signals off, so the
// handler always runs on another thread and can wait for it.
std::atomic<int> g_creating{0};
std::atomic<bool> g_ending{false};

constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

class CreationSection {
 public:
  CreationSection(const CreationSection&) = delete;
  CreationSection& operator=(const CreationSection&) = delete;
  CreationSection() {
    sigset_t held;
    sigemptyset(&held);
    for (int s : kTerminationSignals) sigaddset(&held, s);
    pthread_sigmask(SIG_BLOCK, &held, &before_);
    g_creating.fetch_add(1);
  }
  ~CreationSection() {
    g_creating.fetch_sub(1);
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  [[nodiscard]] static bool Ending() { return g_ending.load(); }

 private:
  sigset_t before_{};
};

// Bounded: a creation is one system call, but a stopped disk must not keep
// the process from ending.
void WaitForCreations() {
  const timespec step{0, 1000000};
  for (int i = 0; i < 2000 && g_creating.load() != 0; ++i) (void)nanosleep(&step, nullptr);
}

void RemoveAndEnd(int signalNumber) {
  RemoveTemporaryFilesBeforeEnd();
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

int CreateNotedTemporaryFile(char* pattern, int suffixLength, int& ticket) {
  ticket = -1;
  const CreationSection section;
  if (CreationSection::Ending()) {
    errno = EINTR;
    return -1;
  }
  const int fd = ::mkostemps(pattern, suffixLength, O_CLOEXEC);
  if (fd >= 0) ticket = NoteTemporaryFile(pattern);
  return fd;
}

int CreateNotedTemporaryFolder(char* pattern, int& ticket) {
  ticket = -1;
  const CreationSection section;
  if (CreationSection::Ending()) {
    errno = EINTR;
    return -1;
  }
  if (::mkdtemp(pattern) == nullptr) return -1;
  ticket = NoteTemporaryFile(pattern);
  return 0;
}

void RemoveTemporaryFilesBeforeEnd() {
  g_ending.store(true);
  WaitForCreations();
  RemoveTemporaryFilesNow();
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
  struct sigaction action {};
  action.sa_handler = &RemoveAndEnd;
  sigemptyset(&action.sa_mask);
  for (int s : kTerminationSignals) sigaddset(&action.sa_mask, s);
  for (int s : kTerminationSignals) sigaction(s, &action, nullptr);
}

}  // namespace platform
