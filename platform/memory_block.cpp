#include "platform/memory_block.h"

#include <sys/mman.h>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace platform {

struct MemoryBlockRecord {
  std::size_t size = 0;
  int lockCount = 0;
  unsigned char* data = nullptr;
};

namespace {

std::atomic<int> g_failCountdown{0};
std::atomic<long> g_liveBlocks{0};
std::atomic<std::size_t> g_sizeLimit{0};

thread_local BlockMeter t_meter = nullptr;

bool Metered(std::size_t bytes) { return t_meter == nullptr || bytes == 0 || t_meter(bytes); }

bool OverLimit(std::size_t size) {
  std::size_t limit = g_sizeLimit.load();
  return limit != 0 && size > limit;
}

// True when the test hook says this allocation must fail.
bool InjectedFailure() {
  int n = g_failCountdown.load();
  while (n > 0) {
    if (g_failCountdown.compare_exchange_weak(n, n - 1)) return n == 1;
  }
  return false;
}

// See HugePagesScope.
thread_local bool t_hugePages = false;

// Image blocks are tens of megabytes and are written once from end to end.
// Backing them with huge pages turns thousands of page faults into a few; the
// kernel only does so for ranges that ask for it.
void PreferHugePages(unsigned char* data, std::size_t size) {
  constexpr std::size_t kHugePage = std::size_t{2} << 20;
  if (!t_hugePages || size < 4 * kHugePage) return;
  auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
  auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kHugePage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace

BlockHandle BlockAlloc(std::size_t size) {
  if (InjectedFailure() || OverLimit(size) || !Metered(size)) return nullptr;
  auto* record = new (std::nothrow) MemoryBlockRecord;
  if (record == nullptr) return nullptr;
  // calloc of 0 bytes may return null; keep one byte so a valid block always has storage.
  record->data = static_cast<unsigned char*>(std::calloc(size == 0 ? 1 : size, 1));
  if (record->data == nullptr) {
    delete record;
    return nullptr;
  }
  record->size = size;
  PreferHugePages(record->data, size);
  g_liveBlocks.fetch_add(1);
  return record;
}

void* BlockLock(BlockHandle block) {
  if (block == nullptr) return nullptr;
  ++block->lockCount;
  return block->data;
}

int BlockUnlock(BlockHandle block) {
  if (block == nullptr) return 0;
  if (block->lockCount > 0) --block->lockCount;
  return block->lockCount;
}

int BlockLockCount(BlockHandle block) { return block == nullptr ? 0 : block->lockCount; }

std::size_t BlockSize(BlockHandle block) { return block == nullptr ? 0 : block->size; }

BlockHandle BlockRealloc(BlockHandle block, std::size_t size) {
  if (block == nullptr) return BlockAlloc(size);
  if (block->lockCount > 0 || InjectedFailure() || OverLimit(size)) return nullptr;
  if (size > block->size && !Metered(size - block->size)) return nullptr;
  auto* grown = static_cast<unsigned char*>(std::realloc(block->data, size == 0 ? 1 : size));
  if (grown == nullptr) return nullptr;
  if (size > block->size) std::memset(grown + block->size, 0, size - block->size);
  block->data = grown;
  block->size = size;
  return block;
}

void BlockFree(BlockHandle block) {
  if (block == nullptr) return;
  std::free(block->data);
  delete block;
  g_liveBlocks.fetch_sub(1);
}

void SetThreadBlockMeter(BlockMeter meter) { t_meter = meter; }

HugePagesScope::HugePagesScope(bool ask) : previous_(t_hugePages) { t_hugePages = ask; }

HugePagesScope::~HugePagesScope() { t_hugePages = previous_; }

bool HugePagesAsked() { return t_hugePages; }

void FailNthBlockAllocationForTesting(int n) { g_failCountdown.store(n < 0 ? 0 : n); }

void SetBlockSizeLimitForTesting(std::size_t bytes) { g_sizeLimit.store(bytes); }

long LiveBlockCountForTesting() { return g_liveBlocks.load(); }

}  // namespace platform
