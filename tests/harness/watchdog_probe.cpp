// A test that hangs, for the check that the watchdog names it: it runs only
// under a watchdog (KORRIN_TEST_WATCHDOG_SECONDS), which ends it.
#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

TEST(WatchdogProbe, PassesFirst) { SUCCEED(); }

TEST(WatchdogProbe, HangsPastTheLimit) {
  if (std::getenv("KORRIN_TEST_WATCHDOG_SECONDS") == nullptr) GTEST_SKIP() << "no watchdog";
  for (;;) ::pause();
}

}  // namespace
