/*
 * Exercises the handle-based memory blocks: allocation, lock counts, resizing, null handles, the
 * hooks that make allocations fail, and the request for huge pages. A block's bytes are reached by
 * locking its handle, and it has to be unlocked before it can be resized. The hooks and the huge
 * page setting outlast a single call, so the tests put them back or keep them within a scope.
 */
#include "platform/memory_block.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

using namespace platform;

TEST(MemoryBlock, AllocatesZeroFilledBlocksOfTheAskedSize) {
  UniqueBlock block(BlockAlloc(1000));
  ASSERT_TRUE(block);
  EXPECT_EQ(BlockSize(block.get()), 1000u);
  BlockLockGuard lock(block.get());
  const auto* bytes = lock.as<unsigned char>();
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

// Locks nest and give the same address each time. Two locks need two unlocks, returning 1 and then
// 0, and a further unlock stays at 0.
TEST(MemoryBlock, UnlockReturnsTheRemainingCountAndNeverGoesBelowZero) {
  UniqueBlock block(BlockAlloc(4));
  void* a = BlockLock(block.get());
  void* b = BlockLock(block.get());
  EXPECT_EQ(a, b);
  EXPECT_EQ(BlockLockCount(block.get()), 2);
  EXPECT_EQ(BlockUnlock(block.get()), 1);
  EXPECT_EQ(BlockUnlock(block.get()), 0);
  EXPECT_EQ(BlockUnlock(block.get()), 0);
}

TEST(MemoryBlock, ReallocKeepsBytesZeroFillsGrowthAndRefusesLockedBlocks) {
  BlockHandle h = BlockAlloc(3);
  std::memcpy(BlockLock(h), "abc", 3);
  // A refused resize leaves the old block valid, so h is kept and used again below. Assigning the
  // null result to it would lose the block.
  EXPECT_EQ(BlockRealloc(h, 10), nullptr) << "a locked block must not move";
  BlockUnlock(h);
  h = BlockRealloc(h, 10);
  ASSERT_NE(h, nullptr);
  {
    // The guard's scope ends before the lock count is checked, which must then be back to 0.
    BlockLockGuard lock(h);
    const auto* bytes = lock.as<unsigned char>();
    EXPECT_EQ(std::memcmp(bytes, "abc", 3), 0);
    for (int i = 3; i < 10; ++i) EXPECT_EQ(bytes[i], 0);
  }
  EXPECT_EQ(BlockLockCount(h), 0);
  BlockFree(h);
}

TEST(MemoryBlock, NullHandlesAreHarmless) {
  EXPECT_EQ(BlockLock(nullptr), nullptr);
  EXPECT_EQ(BlockUnlock(nullptr), 0);
  EXPECT_EQ(BlockSize(nullptr), 0u);
  BlockFree(nullptr);
}

// The count starts when the hook is set: the second allocation fails, and the third succeeds
// without a reset. Live blocks are compared with the number at the start, so blocks held elsewhere
// do not matter.
TEST(MemoryBlock, FailureHookFailsExactlyTheNthAllocation) {
  long live = LiveBlockCountForTesting();
  FailNthBlockAllocationForTesting(2);
  UniqueBlock first(BlockAlloc(8));
  UniqueBlock second(BlockAlloc(8));
  UniqueBlock third(BlockAlloc(8));
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  EXPECT_TRUE(third);
  first.reset();
  third.reset();
  EXPECT_EQ(LiveBlockCountForTesting(), live);
}

// The limit is inclusive: 100 bytes pass and 101 do not. Setting 0 lifts it for later tests.
TEST(MemoryBlock, SizeLimitRefusesLargerBlocks) {
  SetBlockSizeLimitForTesting(100);
  EXPECT_EQ(BlockAlloc(101), nullptr);
  UniqueBlock ok(BlockAlloc(100));
  EXPECT_TRUE(ok);
  SetBlockSizeLimitForTesting(0);
}

namespace {

// The flags of the mapping that holds `address`, from /proc/self/smaps
// (empty when the kernel does not show them).
std::string MappingFlags(const void* address) {
  std::ifstream smaps("/proc/self/smaps");
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  bool inside = false;
  std::string line;
  while (std::getline(smaps, line)) {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> begin >> dash >> end && dash == '-') {
      // A range line opens each mapping's entry and its flags follow further down, so this
      // remembers whether the current entry holds the address. The end of a range is exclusive.
      inside = begin <= at && at < end;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line;
    }
  }
  return {};
}

}  // namespace

TEST(MemoryBlock, LargeBlocksAskForHugePagesOnlyInsideAScope) {
  // Above the largest size the allocator serves from its heap: a mapping of
  // its own.
  constexpr std::size_t kLarge = std::size_t{64} << 20;
  // Allocates a fresh block on each call, as the scope in force at allocation is what is being
  // tested. The flags are read while the block is still alive.
  const auto flagsOfNewBlock = [] {
    UniqueBlock block(BlockAlloc(kLarge));
    BlockLockGuard lock(block.get());
    // Past the first huge page boundary, inside the range that asks.
    return MappingFlags(lock.as<unsigned char>() + kLarge / 2);
  };
  const std::string outside = flagsOfNewBlock();
  if (outside.empty()) GTEST_SKIP() << "the kernel shows no mapping flags";
  // The code hg in the flags marks a mapping advised to use huge pages; the leading space makes it
  // match only at the start of a code.
  EXPECT_EQ(outside.find(" hg"), std::string::npos) << outside;
  EXPECT_FALSE(HugePagesAsked());
  {
    const HugePagesScope converting(true);
    EXPECT_NE(flagsOfNewBlock().find(" hg"), std::string::npos);
    {
      // An inner scope overrides the outer one, and leaving it brings the outer setting back.
      const HugePagesScope opening(false);
      EXPECT_EQ(flagsOfNewBlock().find(" hg"), std::string::npos);
    }
    EXPECT_TRUE(HugePagesAsked());
  }
  EXPECT_FALSE(HugePagesAsked());
}
