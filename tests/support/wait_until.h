// Waiting in a widget test for what the event loop brings about. QtTest's
// QTRY_ macros end a GoogleTest body with a plain return when they time
// out, which GoogleTest counts as a pass; this wait says whether it came,
// for an ASSERT or an EXPECT.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

namespace uitest {

template <class Condition>
[[nodiscard]] bool WaitUntil(Condition done, int timeoutMs = 5000) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QTest::qWait(5);
  }
  return true;
}

}  // namespace uitest
