/*
 * Exercises the state each thread keeps for library calls: the last error, the progress callback
 * and the nesting depth. A LibraryCall stands for one call; its first failure is what
 * GetLastImageError gives afterwards, and a later successful call sets that back to 0. The
 * callbacks count in plain globals, so a test resets them before it installs one.
 */
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/core/library_call.h"
#include "imagelib/core/library_state.h"

namespace {

// A stand-in library function with the common shape: fails with `code`, or
// succeeds after one progress step.
bool Work(int code) {
  LibraryCall call;
  if (code != 0) {
    call.Fail(static_cast<ImageError>(code));
    return false;
  }
  return call.Progress(1, 1);
}

int g_calls = 0;
int g_nestedCalls = 0;
// Returning 0 from a progress callback asks the call to stop; any work it reports to must then
// fail as cancelled.
int StopAtOnce(unsigned, int) {
  ++g_calls;
  return 0;
}
int CountAndNest(unsigned, int) {
  ++g_calls;
  // A library call started from inside a callback runs at depth 2 and must not
  // call the callback itself.
  int before = g_calls;
  Work(0);
  // A nested call that reported would have raised g_calls in between.
  if (g_calls != before) ++g_nestedCalls;
  return 1;
}

}  // namespace

TEST(LibraryState, NewThreadStartsWithTheDefaults) {
  // Needs a thread of its own, since earlier tests may have changed the state of the one running
  // the tests.
  std::thread([] {
    EXPECT_EQ(GetLastImageError(), 0);
    const LibraryThreadState& s = ThreadState();
    EXPECT_EQ(s.progressCallback, nullptr);
    EXPECT_EQ(s.nestingDepth, 0);
    EXPECT_EQ(s.pngReadResX, 1u);
    EXPECT_EQ(s.pngReadResUnit, 0);
    EXPECT_DOUBLE_EQ(s.pngScreenGamma, 2.9);
    EXPECT_EQ(s.tiffReadResUnit, 1);
    EXPECT_EQ(s.tiffWriteResX, 1);
    EXPECT_EQ(s.jpegDctMethod, 0);
    EXPECT_EQ(s.jpegReadDensityX, 1);
    EXPECT_EQ(s.jpegShowMessages, 0);
    EXPECT_TRUE(s.pngTextsRead.empty());
    EXPECT_TRUE(s.jpegCommentsToWrite.empty());
  }).join();
}

TEST(LibraryState, EveryCallResetsTheLastError) {
  EXPECT_FALSE(Work(kErrReadFile));
  EXPECT_EQ(GetLastImageError(), kErrReadFile);
  EXPECT_TRUE(Work(0));
  EXPECT_EQ(GetLastImageError(), 0);
  EXPECT_EQ(ThreadState().nestingDepth, 0);
}

TEST(LibraryState, TheFirstFailureOfACallIsTheOneReported) {
  {
    LibraryCall call;
    call.Fail(kErrReadFile);
    call.Fail(kErrWriteFile);
  }
  EXPECT_EQ(GetLastImageError(), kErrReadFile);
}

TEST(LibraryState, ThreadsSeeTheirOwnLastError) {
  std::vector<int> seen(8, -1);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([i, &seen] {
      // Thread 0 always succeeds while the others keep failing with their own codes, so a shared
      // error would soon show up in the wrong thread.
      for (int round = 0; round < 1000; ++round) Work(i == 0 ? 0 : 100 + i);
      // Each thread writes only its own element and the vector is read after the joins, so no lock
      // is needed.
      seen[i] = GetLastImageError();
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(seen[0], 0);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(seen[i], 100 + i);
  // The eight threads have ended, but their states still count. Other threads may have added more,
  // hence "at least".
  EXPECT_GE(RegisteredThreadStateCountForTesting(), 9u);
}

TEST(LibraryState, CallbackStoppingAtOnceGivesErrorFourteen) {
  g_calls = 0;
  SetImageProgressCallback(StopAtOnce);
  EXPECT_FALSE(Work(0));
  EXPECT_EQ(GetLastImageError(), kErrCancelled);
  EXPECT_EQ(g_calls, 1);
  // Removing the callback also keeps it from stopping the calls of later tests.
  SetImageProgressCallback(nullptr);
  EXPECT_EQ(GetLastImageError(), kErrCancelled) << "option setters leave lastError alone";
}

TEST(LibraryState, CallsNestedInsideACallbackDoNotReport) {
  g_calls = 0;
  g_nestedCalls = 0;
  SetImageProgressCallback(CountAndNest);
  EXPECT_TRUE(Work(0));
  SetImageProgressCallback(nullptr);
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(g_nestedCalls, 0);
}
