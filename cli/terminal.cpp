#include "cli/terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "cli/interrupt.h"
#include "protect/secure_wipe.h"

namespace cli {

Terminal& Terminal::Get() {
  static Terminal terminal;
  return terminal;
}

Terminal::Terminal() { fd_ = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY); }

Terminal::~Terminal() {
  if (fd_ >= 0) ::close(fd_);
}

void Terminal::Write(std::string_view text) const {
  if (fd_ < 0) return;
  while (!text.empty()) {
    const ssize_t n = ::write(fd_, text.data(), text.size());
    if (n < 0 && errno == EINTR && !Interrupted()) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

namespace {

// Echo off for as long as it lives. Whatever was typed before it began is
// dropped (it was not typed in answer to the coming question); what is typed
// from then on is kept, also when it arrives before the question shows, and
// the settings come back without dropping anything typed ahead.
class EchoOff {
 public:
  explicit EchoOff(int fd) : fd_(fd) {
    if (::tcgetattr(fd_, &saved_) != 0) {
      fd_ = -1;
      return;
    }
    termios quiet = saved_;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    SetTerminalToRestore(fd_, &saved_);
    (void)::tcsetattr(fd_, TCSAFLUSH, &quiet);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;
  ~EchoOff() {
    if (fd_ < 0) return;
    (void)::tcsetattr(fd_, TCSADRAIN, &saved_);
    SetTerminalToRestore(fd_, nullptr);
  }
  [[nodiscard]] bool active() const { return fd_ >= 0; }

 private:
  int fd_;
  termios saved_{};
};

}  // namespace

std::optional<std::string> Terminal::ReadLine(bool secret) const {
  if (fd_ < 0 || Interrupted()) return std::nullopt;
  std::optional<EchoOff> quiet;
  if (secret) quiet.emplace(fd_);
  return ReadTypedLine(secret, quiet && quiet->active());
}

std::optional<std::string> Terminal::Ask(std::string_view prompt, bool secret) const {
  if (fd_ < 0 || Interrupted()) return std::nullopt;
  // Echo goes off before the question shows, so that an answer typed the
  // moment it appears is neither echoed nor lost.
  std::optional<EchoOff> quiet;
  if (secret) quiet.emplace(fd_);
  Write(prompt);
  return ReadTypedLine(secret, quiet && quiet->active());
}

std::optional<std::string> Terminal::ReadTypedLine(bool secret, bool echoOff) const {
  std::string line;
  bool complete = false;
  for (;;) {
    char c = 0;
    const ssize_t n = ::read(fd_, &c, 1);
    if (n < 0 && errno == EINTR && !Interrupted()) continue;
    if (n <= 0) break;
    if (c == '\n') {
      complete = true;
      break;
    }
    line.push_back(c);
  }
  if (!complete) {
    // The end of line that echo would have shown.
    if (echoOff) Write("\n");
    if (secret && !line.empty()) protect::SecureWipe(line.data(), line.size());
    return std::nullopt;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::optional<std::string> typed(std::move(line));
  // A moved short string keeps its characters in its own buffer.
  if (secret) protect::SecureWipe(line.data(), line.capacity());
  return typed;
}

}  // namespace cli
