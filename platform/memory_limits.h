// How much memory this process may really use: the least of the machine's
// physical memory, the limit of the control group it runs in (cgroup v2's
// memory.max or v1's memory.limit_in_bytes, in its own group or any group
// above it) and what is left of its address-space limit (RLIMIT_AS). A budget
// from physical memory alone lets a batch in a 3 GiB container be killed by
// the kernel, or fail allocation after allocation under a ulimit.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Where the limits are read; tests point them at files of their own.
struct MemoryLimitSources {
  // Lists the process's groups ("0::/path" for v2, "N:memory:/path" for v1).
  std::string processGroups = "/proc/self/cgroup";
  // Where the group hierarchies are mounted: v2 at the root (or under
  // unified/ on a hybrid system), v1 under memory/.
  std::string groupRoot = "/sys/fs/cgroup";
  // For the address space the process already takes (VmSize).
  std::string processStatus = "/proc/self/status";
};

struct MemoryLimits {
  // 0 where there is no such limit, or it could not be read.
  std::uint64_t physical = 0;
  std::uint64_t group = 0;
  // RLIMIT_AS less the address space already in use.
  std::uint64_t addressSpaceLeft = 0;

  // The least of the limits that are set; 0 when none is.
  [[nodiscard]] std::uint64_t Usable() const;
};

[[nodiscard]] MemoryLimits ReadMemoryLimits(const MemoryLimitSources& sources = {});

// ReadMemoryLimits().Usable(), or 1 GiB when nothing could be read.
[[nodiscard]] std::uint64_t UsableMemoryBytes();

// Under an address-space limit, keeps the C library's allocator from
// spending it on reservations: each of its arenas reserves 64 MiB of address
// space (128 MiB while it is aligned), and threads that allocate at once
// each get one, up to eight per processor, so that a batch of fifteen jobs
// would reserve a gigabyte before it held one picture. Caps the arenas at
// two when RLIMIT_AS is set, and has every block of a megabyte or more
// mapped on its own, so that a freed picture gives its address space back;
// does nothing otherwise. Call it before the threads start.
void FitAllocatorToAddressSpaceLimit();

}  // namespace platform
