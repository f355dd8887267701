#include "cli/interrupt.h"

#include <signal.h>

#include <atomic>

#include "app/core/batch/cancel_protocol.h"
#include "platform/desktop/temporary_files.h"

namespace cli {
namespace {

volatile sig_atomic_t g_interrupts = 0;
std::atomic<int> g_restoreFd{-1};
termios g_restoreSettings{};

constexpr int kTerminationSignals[] = {SIGTERM, SIGHUP, SIGQUIT};

// The terminal as it was, no temporary file left behind, then the signal's
// own ending (its exit status, and a core dump where one is allowed).
void EndBySignal(int signalNumber) {
  const int fd = g_restoreFd.load();
  if (fd >= 0) (void)tcsetattr(fd, TCSANOW, &g_restoreSettings);
  platform::RemoveTemporaryFilesBeforeEnd();
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

// Only async-signal-safe work here. The cancel flag is a lock-free atomic,
// so it is set without the lock that a signal handler must not take.
void OnInterrupt(int signalNumber) {
  g_interrupts = g_interrupts + 1;
  g_cancelRequested.store(1);
  if (g_interrupts > 1) EndBySignal(signalNumber);
}

static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

void InstallInterruptHandler() {
  struct sigaction action {};
  action.sa_handler = &OnInterrupt;
  // One handler at a time: a second signal waits until the first is done.
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  for (int s : kTerminationSignals) sigaddset(&action.sa_mask, s);
  // No SA_RESTART: a read from the terminal returns so that a question
  // being asked ends with the interrupt.
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
  action.sa_handler = &EndBySignal;
  for (int s : kTerminationSignals) sigaction(s, &action, nullptr);
}

bool Interrupted() { return g_interrupts > 0; }

void SetTerminalToRestore(int fd, const termios* settings) {
  if (settings == nullptr) {
    g_restoreFd.store(-1);
    return;
  }
  g_restoreFd.store(-1);
  g_restoreSettings = *settings;
  g_restoreFd.store(fd);
}

}  // namespace cli
