#include "platform/desktop/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <system_error>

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

// Fills the six characters at `part` with random letters and digits.
void FillUniquePart(char* part) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[6] = {};
  if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    // Without the kernel's randomness a clash only costs another try.
    static std::atomic<unsigned> counter{0};
    unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761U + counter.fetch_add(1) +
                    static_cast<unsigned>(::time(nullptr));
    for (unsigned char& r : random) r = static_cast<unsigned char>(::rand_r(&seed));
  }
  for (int i = 0; i < 6; ++i) part[i] = kLetters[random[i] % (sizeof kLetters - 1)];
}

// Tries names from the pattern `name` (its X's kept for each try) until
// `make` did not find one taken; notes the name made under `folderPath`.
template <typename Make>
int MakeUniqueNoted(const char* folderPath, char* name, int suffixLength, int& ticket, Make make) {
  ticket = -1;
  const CreationSection section;
  if (CreationSection::Ending()) {
    errno = EINTR;
    return -1;
  }
  const std::size_t length = std::strlen(name);
  if (suffixLength < 0 || length < static_cast<std::size_t>(suffixLength) + 6) {
    errno = EINVAL;
    return -1;
  }
  char* part = name + length - static_cast<std::size_t>(suffixLength) - 6;
  if (std::memcmp(part, "XXXXXX", 6) != 0) {
    errno = EINVAL;
    return -1;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    FillUniquePart(part);
    const int result = make(name);
    if (result < 0 && errno == EEXIST) continue;
    if (result >= 0) {
      char path[PATH_MAX];
      const int written = ::snprintf(path, sizeof path, "%s/%s", folderPath, name);
      if (written > 0 && written < static_cast<int>(sizeof path)) ticket = NoteTemporaryFile(path);
    }
    return result;
  }
  errno = EEXIST;
  return -1;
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

int CreateNotedTemporaryFileAt(int folderFd, const char* folderPath, char* name, int suffixLength,
                               int& ticket) {
  return MakeUniqueNoted(folderPath, name, suffixLength, ticket, [folderFd](const char* unique) {
    return ::openat(folderFd, unique, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  });
}

int LinkNotedTemporaryFileAt(int fd, int folderFd, const char* folderPath, char* name,
                             int suffixLength, int& ticket) {
  char self[32];
  (void)::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  return MakeUniqueNoted(folderPath, name, suffixLength, ticket, [&](const char* unique) {
    // Through /proc for everyone; AT_EMPTY_PATH where /proc is missing
    // needs a privilege.
    int linked = ::linkat(AT_FDCWD, self, folderFd, unique, AT_SYMLINK_FOLLOW);
    if (linked != 0 && errno == ENOENT) linked = ::linkat(fd, "", folderFd, unique, AT_EMPTY_PATH);
    return linked;
  });
}

void RemoveLeftoversOfEndedRuns(const char* folder, const char* prefix) {
  DIR* listing = ::opendir(folder);
  if (listing == nullptr) return;
  const std::size_t prefixLength = std::strlen(prefix);
  while (const dirent* entry = ::readdir(listing)) {
    const char* name = entry->d_name;
    if (std::strncmp(name, prefix, prefixLength) != 0 || name[prefixLength] != '.') continue;
    char* end = nullptr;
    const long pid = std::strtol(name + prefixLength + 1, &end, 10);
    if (end == name + prefixLength + 1 || *end != '.' || pid <= 0) continue;
    // Alive, or another user's: not ours to remove.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    struct stat info {};
    if (::fstatat(::dirfd(listing), name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        info.st_uid != ::geteuid()) {
      continue;
    }
    std::error_code ignored;
    if (S_ISDIR(info.st_mode)) {
      std::filesystem::remove_all(std::filesystem::path(folder) / name, ignored);
    } else if (S_ISREG(info.st_mode)) {
      (void)::unlinkat(::dirfd(listing), name, 0);
    }
  }
  ::closedir(listing);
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
