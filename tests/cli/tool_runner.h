// Runs the krn tool as a user would: with arguments, an environment, text on
// standard input, and either plain pipes or a terminal of its own.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace tooltest {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::vector<std::string> Environment(const std::map<std::string, std::string>& extra) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry(*e);
    const std::string::size_type eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  // Passwords only come from where a test puts them.
  env.erase("KRN_PASSWORD");
  env.erase("KRN_LOGIN_PASSWORD");
  for (const auto& [name, value] : extra) env[name] = value;
  std::vector<std::string> list;
  for (const auto& [name, value] : env) list.push_back(name + "=" + value);
  return list;
}

inline std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> p;
  for (std::string& t : texts) p.push_back(t.data());
  p.push_back(nullptr);
  return p;
}

inline int ExitStatus(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

// Runs without a terminal; `input` is standard input. With `user` >= 0 (and
// root's rights) the tool runs as that user, so that the permissions root
// is exempt from apply to it.
inline ToolRun RunTool(std::vector<std::string> args, const std::map<std::string, std::string>& env,
                       const std::string& input = "", int user = -1) {
  args.insert(args.begin(), KORRIN_KRN_TOOL);
  std::vector<std::string> envList = Environment(env);
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(envList);
  int in[2], out[2], err[2];
  EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
  EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
  EXPECT_EQ(::pipe2(err, O_CLOEXEC), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();  // no controlling terminal
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    if (user >= 0 && (::setgroups(0, nullptr) != 0 || ::setgid(static_cast<gid_t>(user)) != 0 ||
                      ::setuid(static_cast<uid_t>(user)) != 0)) {
      ::_exit(126);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  std::thread writer([&] {
    std::string_view left = input;
    ::signal(SIGPIPE, SIG_IGN);
    while (!left.empty()) {
      const ssize_t n = ::write(in[1], left.data(), left.size());
      if (n <= 0) break;
      left.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(in[1]);
  });
  ToolRun run;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n <= 0) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      } else {
        (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
      }
    }
  }
  writer.join();
  int waitStatus = 0;
  ::waitpid(pid, &waitStatus, 0);
  run.status = ExitStatus(waitStatus);
  return run;
}

// The tool on a terminal of its own: a test reads what it shows and types
// answers as a user would.
class TerminalSession {
 public:
  TerminalSession(std::vector<std::string> args, const std::map<std::string, std::string>& env) {
    args.insert(args.begin(), KORRIN_KRN_TOOL);
    std::vector<std::string> envList = Environment(env);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(envList);
    pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
  }
  ~TerminalSession() {
    if (pid_ > 0 && status_ < 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
    if (master_ >= 0) ::close(master_);
  }

  // Reads until `text` has appeared since the last expectation; false when
  // the program ended first, or after `seconds`, a bound generous enough that
  // only a program that hangs reaches it on a loaded machine.
  bool Expect(const std::string& text, int seconds = 180) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      const std::string::size_type at = screen_.find(text, seen_);
      if (at != std::string::npos) {
        seen_ = at + text.size();
        return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return false;
    }
  }
  void Type(const std::string& text) { (void)!::write(master_, text.data(), text.size()); }
  void Interrupt() { ::kill(pid_, SIGINT); }
  void Signal(int signalNumber) { ::kill(pid_, signalNumber); }
  [[nodiscard]] pid_t Pid() const { return pid_; }
  // Whether the terminal echoes what is typed (its settings outlive the
  // program while the test holds its other end).
  [[nodiscard]] bool Echoes() const {
    termios settings{};
    return ::tcgetattr(master_, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
  }

  // Waits for the end; the exit status.
  int Wait() {
    while (ReadSome(100)) {
    }
    int waitStatus = 0;
    ::waitpid(pid_, &waitStatus, 0);
    status_ = ExitStatus(waitStatus);
    return status_;
  }
  [[nodiscard]] const std::string& Screen() const { return screen_; }

 private:
  bool ReadSome(int milliseconds) {
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, milliseconds) <= 0) {
      // Still running? (Asked without reaping the child.)
      siginfo_t info{};
      ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
      return info.si_pid == 0;
    }
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    screen_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int status_ = -1;
  std::string screen_;
  std::string::size_type seen_ = 0;
};

}  // namespace tooltest
