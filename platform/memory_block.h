// Movable, zero-filled memory blocks with a lock count: the holder of image
// pixels (ImageHandle) and of the text blocks the image library hands out.
#pragma once

#include <cstddef>

namespace platform {

struct MemoryBlockRecord;
using BlockHandle = MemoryBlockRecord*;

// Allocates a zero-filled block of `size` bytes (a block of 0 bytes is valid).
// Returns null when the memory cannot be obtained.
[[nodiscard]] BlockHandle BlockAlloc(std::size_t size);

// Raises the lock count and returns the block's bytes; null for a null handle.
void* BlockLock(BlockHandle block);

// Lowers the lock count (never below zero) and returns the count that remains,
// so a loop `while (BlockUnlock(h) > 0) {}` unlocks completely.
int BlockUnlock(BlockHandle block);

// The current lock count (0 for a null handle).
int BlockLockCount(BlockHandle block);

std::size_t BlockSize(BlockHandle block);

// Changes the size of an unlocked block, keeping its bytes and zero-filling any
// growth. Returns the (possibly moved) handle, or null with the old block
// unchanged when memory cannot be obtained or the block is locked.
[[nodiscard]] BlockHandle BlockRealloc(BlockHandle block, std::size_t size);

// Releases the block whatever its lock count; a null handle is ignored.
void BlockFree(BlockHandle block);

// For the calling thread: `meter` hears of every block allocated or grown on
// it, with the bytes added, before the memory is taken (it may wait there);
// false refuses the block, which then fails as if memory were short. Null
// removes it. The image memory budget counts a task's blocks this way.
using BlockMeter = bool (*)(std::size_t bytes);
void SetThreadBlockMeter(BlockMeter meter);

// Whether the large blocks allocated on this thread ask the kernel for huge
// pages. They pay where a thread fills a block the user is not watching
// being filled: a conversion (fewer page faults, less processor time) and a
// picture read ahead, which is painted and scaled many times later. Where a
// picture is opened for the user to see, the kernel's preparing of huge pages
// (zeroing, and compacting memory when none is free) delays the picture, so
// a thread asks for them only while such a scope says so.
class HugePagesScope {
 public:
  explicit HugePagesScope(bool ask);
  HugePagesScope(const HugePagesScope&) = delete;
  HugePagesScope& operator=(const HugePagesScope&) = delete;
  ~HugePagesScope();

 private:
  bool previous_;
};

[[nodiscard]] bool HugePagesAsked();

// Test hook: the `n`th allocation or reallocation from now on (1 = the next one)
// fails. 0 turns the hook off. Each failure is counted once.
void FailNthBlockAllocationForTesting(int n);

// Test hook: blocks larger than `bytes` cannot be obtained, as on a machine with
// that much memory. 0 removes the limit. Fuzz drivers use it to bound memory.
void SetBlockSizeLimitForTesting(std::size_t bytes);

// Number of blocks currently alive; tests use it to find leaks.
long LiveBlockCountForTesting();

// Owns a block and frees it when it goes; `release` hands it on.
class UniqueBlock {
 public:
  UniqueBlock() = default;
  explicit UniqueBlock(BlockHandle block) : block_(block) {}
  UniqueBlock(const UniqueBlock&) = delete;
  UniqueBlock& operator=(const UniqueBlock&) = delete;
  UniqueBlock(UniqueBlock&& other) noexcept : block_(other.release()) {}
  UniqueBlock& operator=(UniqueBlock&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ~UniqueBlock() { BlockFree(block_); }

  [[nodiscard]] BlockHandle get() const { return block_; }
  explicit operator bool() const { return block_ != nullptr; }
  [[nodiscard]] BlockHandle release() {
    BlockHandle b = block_;
    block_ = nullptr;
    return b;
  }
  void reset(BlockHandle block = nullptr) {
    if (block != block_) BlockFree(block_);
    block_ = block;
  }

 private:
  BlockHandle block_ = nullptr;
};

// Locks a block for a scope and unlocks it (once) when the scope ends.
class BlockLockGuard {
 public:
  explicit BlockLockGuard(BlockHandle block) : block_(block), data_(BlockLock(block)) {}
  BlockLockGuard(const BlockLockGuard&) = delete;
  BlockLockGuard& operator=(const BlockLockGuard&) = delete;
  ~BlockLockGuard() {
    if (data_ != nullptr) BlockUnlock(block_);
  }
  [[nodiscard]] void* data() const { return data_; }
  template <typename T>
  [[nodiscard]] T* as() const {
    return static_cast<T*>(data_);
  }
  explicit operator bool() const { return data_ != nullptr; }

 private:
  BlockHandle block_;
  void* data_;
};

}  // namespace platform
