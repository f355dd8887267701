/*
 * Checks how many processors the program may use: the size of the affinity mask, lowered by any
 * control group quota. The first test writes group files below a scratch folder and passes that
 * folder as the root, so the result does not depend on the machine's own groups. The second
 * narrows a real thread's mask and counts it.
 */
#include "platform/processors.h"

#include <sched.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A scratch folder standing for "/": proc/self/cgroup and the files below
// sys/fs/cgroup.
class FakeRoot {
 public:
  // The process id and a counter make the name unique, so test processes running side by side and
  // successive roots in one process do not share files.
  FakeRoot() {
    path_ = fs::temp_directory_path() /
            ("korrin-processors-" + std::to_string(::getpid()) + "-" + std::to_string(++made_));
    fs::create_directories(path_);
  }
  // The overload taking an error code does not throw for a failed removal, which matters in a
  // destructor.
  ~FakeRoot() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // The path must be relative: joining an absolute one would replace the scratch folder. The
  // temporary stream closes at the end of the statement, so the text is written out before the
  // caller reads it.
  void Write(const std::string& relative, const std::string& text) const {
    const fs::path file = path_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  [[nodiscard]] std::string Path() const { return path_.string(); }

 private:
  static inline int made_ = 0;
  fs::path path_;
};

}  // namespace

// The quota divided by the period, rounded up, gives the processors allowed, and the smaller of
// that and the mask wins: 250000 / 100000 = 2.5 gives 3 of 15, while 1600000 / 100000 = 16 leaves
// a mask of 4 at 4. A limit of max, a quota of -1 and unreadable numbers leave the mask as it is.
TEST(Processors, TheQuotaOfTheGroupOrOfAGroupAboveItLimitsTheMask) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    int affinity;
    int expected;
  };
  const std::vector<Case> cases = {
      {"no control group files", {}, 6, 6},
      {"v2 without a quota",
       {{"proc/self/cgroup", "0::/box\n"}, {"sys/fs/cgroup/box/cpu.max", "max 100000\n"}},
       6,
       6},
      {"v2 quota of 2.5 processors, rounded up",
       {{"proc/self/cgroup", "0::/box\n"}, {"sys/fs/cgroup/box/cpu.max", "250000 100000\n"}},
       15,
       3},
      {"v2 quota above the mask",
       {{"proc/self/cgroup", "0::/box\n"}, {"sys/fs/cgroup/box/cpu.max", "1600000 100000\n"}},
       4,
       4},
      {"v2 quota on a parent group",
       {{"proc/self/cgroup", "0::/a/b\n"},
        {"sys/fs/cgroup/a/cpu.max", "200000 100000\n"},
        {"sys/fs/cgroup/a/b/cpu.max", "max 100000\n"}},
       15,
       2},
      {"v2 inside a container: the group's folder is the mount's root",
       {{"proc/self/cgroup", "0::/outside/path\n"}, {"sys/fs/cgroup/cpu.max", "100000 100000\n"}},
       15,
       1},
      {"v1 cfs quota",
       {{"proc/self/cgroup", "4:memory:/m\n2:cpu,cpuacct:/job\n"},
        {"sys/fs/cgroup/cpu,cpuacct/job/cpu.cfs_quota_us", "400000\n"},
        {"sys/fs/cgroup/cpu,cpuacct/job/cpu.cfs_period_us", "100000\n"}},
       15,
       4},
      {"v1 without a quota",
       {{"proc/self/cgroup", "1:cpu:/\n"},
        {"sys/fs/cgroup/cpu/cpu.cfs_quota_us", "-1\n"},
        {"sys/fs/cgroup/cpu/cpu.cfs_period_us", "100000\n"}},
       15,
       15},
      {"damaged files are no quota",
       {{"proc/self/cgroup", "garbage\n0::/box\n"}, {"sys/fs/cgroup/box/cpu.max", "lots 0\n"}},
       5,
       5},
  };
  for (const Case& c : cases) {
    // A new root for each case keeps one case's group files from limiting the next.
    const FakeRoot root;
    for (const auto& [file, text] : c.files) root.Write(file, text);
    EXPECT_EQ(platform::ReadUsableProcessors(c.affinity, root.Path()), c.expected) << c.what;
  }
}

TEST(Processors, TheAffinityMaskIsCounted) {
  // On a thread of its own, so that the test's other threads keep their mask.
  int counted = 0;
  std::thread pinned([&counted] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu() < 0 ? 0 : sched_getcpu(), &one);
    // An id of 0 means the calling thread. If the mask cannot be set, counted stays 0 and the test
    // is skipped.
    if (::sched_setaffinity(0, sizeof one, &one) == 0) counted = platform::AffinityProcessors();
  });
  // Joining before counted is read makes the thread's write visible here.
  pinned.join();
  if (counted == 0) GTEST_SKIP() << "the mask could not be narrowed";
  EXPECT_EQ(counted, 1);
  EXPECT_GE(platform::UsableProcessors(), 1);
}
