// Another local user for tests that show what someone else may do to our
// files: made with useradd when the test runs as root, removed again at the
// end; tests skip without it.
#pragma once

#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace testusers {

class SecondUser {
 public:
  SecondUser() : name_("krn-other-" + std::to_string(::getpid())) {
    if (::geteuid() != 0) return;
    const std::string command = "useradd -M -N -s /usr/sbin/nologin " + name_ + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return;
    made_ = true;
    if (const passwd* entry = ::getpwnam(name_.c_str()); entry != nullptr) {
      uid_ = entry->pw_uid;
      gid_ = entry->pw_gid;
    }
  }
  SecondUser(const SecondUser&) = delete;
  SecondUser& operator=(const SecondUser&) = delete;
  ~SecondUser() {
    if (made_) (void)std::system(("userdel " + name_ + " >/dev/null 2>&1").c_str());
  }

  // False when not root, or useradd is missing or failed.
  [[nodiscard]] bool Available() const { return uid_ != 0; }
  [[nodiscard]] uid_t uid() const { return uid_; }
  [[nodiscard]] gid_t gid() const { return gid_; }

  // Runs `work` in a child process as this user and returns its exit status
  // (-1 when it could not run). Without waiting when `wait` is false: the
  // child's pid is returned, for the caller to end and reap.
  int Run(const std::function<int()>& work, bool wait = true) const {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
      if (::setgid(gid_) != 0 || ::setuid(uid_) != 0) ::_exit(127);
      ::_exit(work());
    }
    if (!wait) return child;
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

 private:
  std::string name_;
  bool made_ = false;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
};

}  // namespace testusers
