#include "platform/processors.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace platform {

namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Processors a quota of `quota` microseconds in every `period` allows, rounded
// up; 0 for no quota.
int QuotaProcessors(std::int64_t quota, std::int64_t period) {
  if (quota <= 0 || period <= 0) return 0;
  const std::int64_t processors = (quota + period - 1) / period;
  return static_cast<int>(std::clamp<std::int64_t>(processors, 1, 1 << 20));
}

// "max 100000" or "150000 100000" (version 2's cpu.max).
int CpuMaxProcessors(const std::string& text) {
  std::istringstream in(text);
  std::string quota;
  std::int64_t period = 0;
  if (!(in >> quota >> period) || quota == "max") return 0;
  try {
    return QuotaProcessors(std::stoll(quota), period);
  } catch (const std::exception&) {
    return 0;
  }
}

// Version 1's cpu.cfs_quota_us (-1 for none) and cpu.cfs_period_us.
int CfsProcessors(const std::string& folder) {
  std::istringstream quotaText(FileText(folder + "/cpu.cfs_quota_us"));
  std::istringstream periodText(FileText(folder + "/cpu.cfs_period_us"));
  std::int64_t quota = 0;
  std::int64_t period = 0;
  if (!(quotaText >> quota) || !(periodText >> period)) return 0;
  return QuotaProcessors(quota, period);
}

// The least quota of `path` (a group's path, "/a/b") and the groups above it,
// under the hierarchy mounted at `mount`; 0 for none. Inside a container the
// group's own folder may be missing, the mount's root being the group.
template <typename Quota>
int LeastQuotaUpward(const std::string& mount, std::string path, Quota quota) {
  int least = 0;
  for (;;) {
    const int here = quota(mount + path);
    if (here > 0) least = least == 0 ? here : std::min(least, here);
    if (path.empty() || path == "/") break;
    const std::size_t slash = path.find_last_of('/');
    path = slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
  }
  return least;
}

bool HasController(const std::string& list, const std::string& name) {
  std::istringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    if (item == name) return true;
  }
  return false;
}

// The processors the control groups of /proc/self/cgroup under `root` allow;
// 0 for no quota.
int CgroupProcessors(const std::string& root) {
  const std::string base = root + (root.empty() || root.back() != '/' ? "/" : "") + "sys/fs/cgroup";
  std::istringstream lines(FileText(root + "/proc/self/cgroup"));
  std::string line;
  int least = 0;
  auto take = [&least](int quota) {
    if (quota > 0) least = least == 0 ? quota : std::min(least, quota);
  };
  while (std::getline(lines, line)) {
    // "hierarchy-id:controllers:path"
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string id = line.substr(0, first);
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    if (id == "0" && controllers.empty()) {
      take(LeastQuotaUpward(base, path, [](const std::string& folder) {
        return CpuMaxProcessors(FileText(folder + "/cpu.max"));
      }));
    } else if (HasController(controllers, "cpu")) {
      for (const char* mount : {"/cpu", "/cpu,cpuacct", "/cpuacct,cpu"}) {
        take(LeastQuotaUpward(base + mount, path, CfsProcessors));
      }
    }
  }
  return least;
}

}  // namespace

int AffinityProcessors() {
  // Masks beyond CPU_SETSIZE processors are asked for in a larger set.
  for (std::size_t count = CPU_SETSIZE; count <= (std::size_t{1} << 16); count *= 2) {
    std::vector<cpu_set_t> sets(CPU_ALLOC_SIZE(count) / sizeof(cpu_set_t) + 1);
    const std::size_t bytes = sets.size() * sizeof(cpu_set_t);
    if (::sched_getaffinity(0, bytes, sets.data()) == 0) {
      return std::max(1, CPU_COUNT_S(bytes, sets.data()));
    }
    if (errno != EINVAL) break;
  }
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int ReadUsableProcessors(int affinity, const std::string& root) {
  const int processors = std::max(1, affinity);
  const int quota = CgroupProcessors(root);
  return quota > 0 ? std::min(processors, quota) : processors;
}

int UsableProcessors() {
  static const int processors = ReadUsableProcessors(AffinityProcessors(), "/");
  return processors;
}

bool RunCallingThreadInBackground() {
  constexpr int kBackgroundNice = 10;
  const auto thread = static_cast<id_t>(::gettid());
  errno = 0;
  const int now = ::getpriority(PRIO_PROCESS, thread);
  if (now == -1 && errno != 0) return false;
  return ::setpriority(PRIO_PROCESS, thread, std::min(now + kBackgroundNice, 19)) == 0;
}

}  // namespace platform
