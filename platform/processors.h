// How many processors this process may keep busy at once: the processors of
// its affinity mask, fewer where its control group's CPU quota allows less
// time than that (a quota of 1.5 processors counts as 2).
#pragma once

#include <string>

namespace platform {

// Read on first use and kept for the life of the process; at least 1.
[[nodiscard]] int UsableProcessors();

// The same count read afresh: `affinity` processors in the mask, and the
// quota found under `root`, the folder holding proc/self/cgroup and
// sys/fs/cgroup ("/" on a running system). A missing or unreadable file
// means no quota.
[[nodiscard]] int ReadUsableProcessors(int affinity, const std::string& root);

// The processors of the calling thread's affinity mask (at least 1).
[[nodiscard]] int AffinityProcessors();

// From now on the calling thread yields the processors to the process's
// other threads: its nice value is raised by 10 (Linux keeps one per
// thread), so that work the user is not waiting for takes a tenth of what
// they get when both want a processor, and all of it when they do not.
// False where the system refuses; the thread then runs as before.
bool RunCallingThreadInBackground();

}  // namespace platform
