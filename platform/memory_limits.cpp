#include "platform/memory_limits.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <initializer_list>
#include <string_view>

namespace platform {
namespace {

constexpr std::uint64_t kFallbackBytes = std::uint64_t{1} << 30;

// The least of the values that are not 0.
std::uint64_t LeastSet(std::initializer_list<std::uint64_t> values) {
  std::uint64_t least = 0;
  for (const std::uint64_t value : values) {
    if (value != 0 && (least == 0 || value < least)) least = value;
  }
  return least;
}

// The number a limit file holds; 0 for "max", an unreadable file or a value
// that is no number.
std::uint64_t ReadLimitFile(const std::string& path) {
  std::ifstream in(path);
  std::string text;
  if (!(in >> text)) return 0;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The least limit set by `file` in the group at `relative` under `mount` or
// in any group above it: a parent's limit holds for its children.
std::uint64_t LeastOnTheWayUp(const std::string& mount, std::string relative, const char* file) {
  std::uint64_t least = 0;
  for (;;) {
    while (!relative.empty() && relative.back() == '/') relative.pop_back();
    least = LeastSet({least, ReadLimitFile(mount + relative + "/" + file)});
    if (relative.empty()) return least;
    relative.erase(relative.rfind('/') == std::string::npos ? 0 : relative.rfind('/'));
  }
}

// Whether `list`, a comma-separated list of controllers, names `name`.
bool NamesController(std::string_view list, std::string_view name) {
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    if (list.substr(0, comma) == name) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

std::uint64_t ReadGroupLimit(const MemoryLimitSources& sources) {
  std::ifstream groups(sources.processGroups);
  std::string line;
  std::uint64_t least = 0;
  while (std::getline(groups, line)) {
    // hierarchy-id:controllers:path
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string_view controllers =
        std::string_view(line).substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    if (controllers.empty()) {
      // Mounted at the root alone, or under unified/ beside the v1 ones.
      for (const std::string& mount : {sources.groupRoot, sources.groupRoot + "/unified"}) {
        least = LeastSet({least, LeastOnTheWayUp(mount, path, "memory.max")});
      }
    } else if (NamesController(controllers, "memory")) {
      least = LeastSet(
          {least, LeastOnTheWayUp(sources.groupRoot + "/memory", path, "memory.limit_in_bytes")});
    }
  }
  return least;
}

// The address space the process takes now, from the VmSize line in kB.
std::uint64_t AddressSpaceInUse(const std::string& status) {
  std::ifstream in(status);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmSize:", 0) != 0) continue;
    const std::size_t digits = line.find_first_not_of(" \t", 7);
    std::uint64_t kib = 0;
    if (digits == std::string::npos) return 0;
    std::from_chars(line.data() + digits, line.data() + line.size(), kib);
    return kib * 1024;
  }
  return 0;
}

std::uint64_t ReadAddressSpaceLeft(const MemoryLimitSources& sources) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
  const std::uint64_t used = AddressSpaceInUse(sources.processStatus);
  const auto cap = static_cast<std::uint64_t>(limit.rlim_cur);
  // Nothing left is still a limit: the least one, not "none".
  return used < cap ? cap - used : 1;
}

std::uint64_t ReadPhysical() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

}  // namespace

std::uint64_t MemoryLimits::Usable() const { return LeastSet({physical, group, addressSpaceLeft}); }

MemoryLimits ReadMemoryLimits(const MemoryLimitSources& sources) {
  MemoryLimits limits;
  limits.physical = ReadPhysical();
  limits.group = ReadGroupLimit(sources);
  limits.addressSpaceLeft = ReadAddressSpaceLeft(sources);
  return limits;
}

std::uint64_t UsableMemoryBytes() {
  const std::uint64_t usable = ReadMemoryLimits().Usable();
  return usable != 0 ? usable : kFallbackBytes;
}

void FitAllocatorToAddressSpaceLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
  constexpr int kArenas = 2;
  (void)::mallopt(M_ARENA_MAX, kArenas);
  // A block of a megabyte or more is mapped on its own and unmapped when it
  // is freed, so the address space that pictures hold is what is alive,
  // which the image memory budget counts. By default the threshold rises to
  // the largest block freed (up to 32 MiB): from the first picture freed on,
  // pictures come from the arenas' heaps, which keep the address space of
  // the holes between them.
  constexpr int kMappedBlockBytes = 1 << 20;
  (void)::mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
}

}  // namespace platform
