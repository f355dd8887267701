#include "platform/memory_limits.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/test_paths.h"

namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

void Put(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

}  // namespace

// The group's limit is the least one set in its own group or above it, in
// either hierarchy; "max" and missing files set none.
TEST(MemoryLimits, GroupLimitFromEitherHierarchy) {
  struct Case {
    const char* name;
    const char* groups;
    std::vector<std::pair<const char*, const char*>> files;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {"v2 own group",
       "0::/user.slice/batch.scope\n",
       {{"user.slice/batch.scope/memory.max", "3221225472\n"}},
       3221225472},
      {"v2 parent's limit is lower",
       "0::/a/b\n",
       {{"a/b/memory.max", "max\n"}, {"a/memory.max", "536870912\n"}},
       536870912},
      {"v2 namespaced root", "0::/\n", {{"memory.max", "1073741824\n"}}, 1073741824},
      {"v2 no limit", "0::/a\n", {{"a/memory.max", "max\n"}}, 0},
      {"v1 memory controller",
       "5:cpuset:/x\n4:cpu,memory:/job\n",
       {{"memory/job/memory.limit_in_bytes", "2147483648\n"},
        {"memory/memory.limit_in_bytes", "9223372036854771712\n"}},
       2147483648},
      {"hybrid: the lower wins",
       "0::/u\n3:memory:/v\n",
       {{"u/memory.max", "900000000\n"}, {"memory/v/memory.limit_in_bytes", "800000000\n"}},
       800000000},
      {"junk is no limit", "0::/a\n", {{"a/memory.max", "12abc\n"}}, 0},
  };
  for (const Case& c : cases) {
    testpaths::ScratchDir dir;
    platform::MemoryLimitSources sources;
    sources.processGroups = dir.file("cgroup");
    sources.groupRoot = dir.file("fs");
    Put(sources.processGroups, c.groups);
    for (const auto& [file, text] : c.files) Put(dir.path() / "fs" / file, text);
    const platform::MemoryLimits limits = platform::ReadMemoryLimits(sources);
    EXPECT_EQ(limits.group, c.expected) << c.name;
    EXPECT_GT(limits.physical, 0U) << c.name;
    if (c.expected != 0) {
      EXPECT_LE(limits.Usable(), c.expected) << c.name;
    }
  }
}

// Under an address-space limit a picture's block freed gives its address
// space back, also after others were freed: it is mapped on its own, never
// kept in the allocator's heaps, where the budget could not see it.
TEST(MemoryLimits, UnderAnAddressSpaceLimitPicturesAreMappedOnTheirOwn) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's allocator takes the place of the C library's, whose "
                  "settings this is about";
#endif
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit cap{std::uint64_t{64} << 30, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_AS, &cap) != 0) ::_exit(2);
    platform::FitAllocatorToAddressSpaceLimit();
    constexpr std::size_t kPicture = std::size_t{12} << 20;
    // Through a volatile pointer, so that the compiler keeps every call.
    void* volatile picture = std::calloc(kPicture, 1);
    std::free(picture);
    picture = std::calloc(kPicture, 1);
    const bool mapped = ::mallinfo2().hblkhd >= kPicture;
    std::free(picture);
    ::_exit(mapped ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the second picture came from the allocator's heap";
}

// Under a low RLIMIT_AS the budget is what is left of it, not the machine.
TEST(MemoryLimits, AddressSpaceLimitIsWhatIsLeftOfIt) {
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(report[0]);
    std::ifstream status("/proc/self/status");
    std::string line;
    std::uint64_t inUse = 0;
    while (std::getline(status, line)) {
      if (line.rfind("VmSize:", 0) == 0) inUse = std::stoull(line.substr(7)) * 1024;
    }
    const rlimit cap{inUse + 512 * kMiB, RLIM_INFINITY};
    const std::uint64_t usable =
        ::setrlimit(RLIMIT_AS, &cap) == 0 ? platform::ReadMemoryLimits().Usable() : 0;
    (void)!::write(report[1], &usable, sizeof usable);
    ::_exit(0);
  }
  ::close(report[1]);
  std::uint64_t usable = 0;
  EXPECT_EQ(::read(report[0], &usable, sizeof usable), static_cast<ssize_t>(sizeof usable));
  ::close(report[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_GT(usable, 400 * kMiB);
  EXPECT_LE(usable, 512 * kMiB);
}
