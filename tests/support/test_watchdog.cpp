// Joins every test program (korrin_test adds it): a program still running
// KORRIN_TEST_WATCHDOG_SECONDS after it started says which test it was in and
// for how long, and ends, before CTest's time limit would stop it without a
// word about where it hung. An alarm rather than a thread, so that tests that
// count or fork threads see the program as it is.
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// Read by the signal handler: plain storage, written only between tests.
char runningTest[512];
char lastTest[512];
timespec testStart{};
long limitSeconds = 0;

void Copy(char (&to)[512], const char* suite, const char* name) {
  to[0] = '\0';
  std::strncat(to, suite, sizeof to - 2);
  std::strncat(to, ".", sizeof to - std::strlen(to) - 1);
  std::strncat(to, name, sizeof to - std::strlen(to) - 1);
}

void Put(const char* text) { (void)!::write(2, text, std::strlen(text)); }

void PutNumber(long value) {
  char digits[24];
  int at = sizeof digits;
  digits[--at] = '\0';
  do {
    digits[--at] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && at > 0);
  Put(digits + at);
}

void OnAlarm(int) {
  Put("\ntest watchdog: the program is still running after ");
  PutNumber(limitSeconds);
  Put(" s, ");
  if (runningTest[0] != '\0') {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    Put("in ");
    Put(runningTest);
    Put(" (running for ");
    PutNumber(static_cast<long>(now.tv_sec - testStart.tv_sec));
    Put(" s)");
  } else if (lastTest[0] != '\0') {
    Put("between tests, after ");
    Put(lastTest);
  } else {
    Put("before its first test");
  }
  Put("; ended here\n");
  ::_exit(124);
}

class Watchdog : public testing::EmptyTestEventListener {
 public:
  void OnTestProgramStart(const testing::UnitTest&) override {
    const char* limit = std::getenv("KORRIN_TEST_WATCHDOG_SECONDS");
    limitSeconds = limit == nullptr ? 0 : std::strtol(limit, nullptr, 10);
    if (limitSeconds <= 0) return;
    struct sigaction action {};
    action.sa_handler = OnAlarm;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, nullptr);
    ::alarm(static_cast<unsigned>(limitSeconds));
  }
  void OnTestStart(const testing::TestInfo& test) override {
    ::clock_gettime(CLOCK_MONOTONIC, &testStart);
    Copy(runningTest, test.test_suite_name(), test.name());
  }
  void OnTestEnd(const testing::TestInfo& test) override {
    runningTest[0] = '\0';
    Copy(lastTest, test.test_suite_name(), test.name());
  }
  void OnTestProgramEnd(const testing::UnitTest&) override { ::alarm(0); }
};

[[maybe_unused]] const bool registered = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new Watchdog);
  return true;
}();

}  // namespace
