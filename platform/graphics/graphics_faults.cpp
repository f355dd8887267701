/*
 * Keeps per-thread failure countdowns, the live object count and the bitmap size limit, which
 * tests set and the graphics layer consults.
 */
#include "platform/graphics/graphics_faults.h"

#include <array>

namespace platform {
namespace {

// About the largest single image QImage can address, and far more than any
// picture this system draws.
constexpr long long kBuiltInBitmapByteLimit = 1LL << 30;

// Sizes the table by the last enumerator, so kDrawDib has to stay last in GraphicsCall.
constexpr std::size_t kCallKinds = static_cast<std::size_t>(GraphicsCall::kDrawDib) + 1;

struct FaultState {
  std::array<int, kCallKinds> countdown{};
  long liveObjects = 0;
  long long bitmapByteLimit = kBuiltInBitmapByteLimit;
};

FaultState& State() {
  thread_local FaultState state;
  return state;
}

}  // namespace

void FailGraphicsCallForTesting(GraphicsCall call, int nth) {
  State().countdown[static_cast<std::size_t>(call)] = nth > 0 ? nth : 0;
}

void ClearGraphicsFaultsForTesting() { State().countdown.fill(0); }

long LiveGraphicsObjectCountForTesting() { return State().liveObjects; }

void SetBitmapByteLimitForTesting(long long bytes) {
  State().bitmapByteLimit = bytes > 0 ? bytes : kBuiltInBitmapByteLimit;
}

namespace graphics_internal {

bool ShouldFail(GraphicsCall call) {
  // 0 means no fault is armed. Armed with 2, the first call leaves 1 and passes, the second
  // reaches 0 and fails, and later calls pass again.
  int& left = State().countdown[static_cast<std::size_t>(call)];
  if (left == 0) return false;
  return --left == 0;
}

void CountObject(int delta) { State().liveObjects += delta; }

long long BitmapByteLimit() { return State().bitmapByteLimit; }

}  // namespace graphics_internal
}  // namespace platform
