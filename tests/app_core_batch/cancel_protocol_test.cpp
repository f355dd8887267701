#include "app/core/cancel_protocol.h"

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
  EXPECT_EQ(ProgressPump(3, 45), 0);
  ClearCancelRequest();
  EXPECT_FALSE(IsCancelRequested());
  EXPECT_EQ(ProgressPump(3, 45), 1);
}

TEST_F(CancelProtocolTest, HookRunsOnlyOnTheThreadThatInstalledIt) {
  SetProgressPumpHook(&RecordPump);
  int workerResult = -1;
  std::thread worker([&] { workerResult = ProgressPump(20, 100); });
  worker.join();
  EXPECT_EQ(workerResult, 1);
  EXPECT_TRUE(g_pumpCalls.empty());
}

}  // namespace
