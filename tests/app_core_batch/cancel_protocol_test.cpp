/*
 * Checks that ProgressPump returns 1 until a cancel is requested and 0 from then on, and that it
 * calls an installed hook now and then, which may itself request the cancel. The request and the
 * hook outlive a single test, so the fixture resets them around each one.
 */
#include "app/core/batch/cancel_protocol.h"

#include <future>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<int> g_pumpCalls;
void RecordPump(int ms) { g_pumpCalls.push_back(ms); }

class CancelProtocolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearCancelRequest();
    g_pumpCalls.clear();
  }
  void TearDown() override {
    SetProgressPumpHook(nullptr);
    ClearCancelRequest();
  }
};

TEST_F(CancelProtocolTest, PumpRunsOnMultiplesOfTwentyAndStopsOnceCancelled) {
  SetProgressPumpHook(&RecordPump);
  for (unsigned current = 0; current < 45; ++current) EXPECT_EQ(ProgressPump(current, 45), 1);
  EXPECT_EQ(g_pumpCalls, (std::vector<int>{80, 80, 80}));  // 0, 20, 40

  RequestCancel();
  EXPECT_TRUE(IsCancelRequested());
  // 3 is no multiple of twenty: the request is reported even on steps that would not run the hook.
  EXPECT_EQ(ProgressPump(3, 45), 0);
  ClearCancelRequest();
  EXPECT_FALSE(IsCancelRequested());
  EXPECT_EQ(ProgressPump(3, 45), 1);
}

TEST_F(CancelProtocolTest, HookRunsOnlyOnTheThreadThatInstalledIt) {
  SetProgressPumpHook(&RecordPump);
  int workerResult = -1;
  // 20 would run the hook on the installing thread, so the empty list is down to the thread alone.
  std::thread worker([&] { workerResult = ProgressPump(20, 100); });
  worker.join();
  EXPECT_EQ(workerResult, 1);
  EXPECT_TRUE(g_pumpCalls.empty());
}

TEST_F(CancelProtocolTest, WaitingForAWorkerKeepsPumping) {
  // The events pumped while the interface thread waits are where the busy
  // dialog's Cancel arrives: here the third pump requests it, and the worker
  // ends when it sees the request.
  SetProgressPumpHook(+[](int ms) {
    RecordPump(ms);
    if (g_pumpCalls.size() == 3) RequestCancel();
  });
  std::promise<void> finished;
  std::future<void> done = finished.get_future();
  std::thread worker([&] {
    while (ProgressPump(1, 0) != 0) std::this_thread::yield();
    finished.set_value();
  });
  // A plain wait would never end here, as the cancel comes from the hook, which runs on this
  // thread only.
  WaitPumping(done);
  worker.join();
  EXPECT_GE(g_pumpCalls.size(), 3U);
  EXPECT_EQ(g_pumpCalls.front(), 80);
}

}  // namespace
