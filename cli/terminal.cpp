#include "cli/terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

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

std::optional<std::string> Terminal::ReadLine(bool secret) const {
  if (fd_ < 0 || Interrupted()) return std::nullopt;
  termios saved{};
  const bool echoOff = secret && ::tcgetattr(fd_, &saved) == 0;
  if (echoOff) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    SetTerminalToRestore(fd_, &saved);
    (void)::tcsetattr(fd_, TCSAFLUSH, &quiet);
  }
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
  if (echoOff) {
    (void)::tcsetattr(fd_, TCSAFLUSH, &saved);
    SetTerminalToRestore(fd_, nullptr);
    if (!complete) Write("\n");
  }
  if (!complete) {
    if (secret && !line.empty()) protect::SecureWipe(line.data(), line.size());
    return std::nullopt;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::optional<std::string> Terminal::Ask(std::string_view prompt, bool secret) const {
  Write(prompt);
  return ReadLine(secret);
}

}  // namespace cli
