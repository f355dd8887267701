/*
 * Tests a file that is written under an open folder descriptor and takes its final name only when
 * Place succeeds. The shared cases run twice, with and without forced hidden names, through a
 * global switch that the fixture sets and puts back together with the swap hook, since both
 * outlive a test. Separate tests kill a writer part way and let a second user's process rename the
 * hidden names during 200 saves. Results are read from the folder itself: the number of entries,
 * their contents, owners and modes.
 */
#include "platform/desktop/replacement_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/second_user.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string and no error.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts every entry, dot files included, without going into subfolders, so a leftover .out. file
// raises the result.
std::size_t FileCount(const fs::path& folder) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// One write without a loop: both a short write and -1 differ from the size and give false.
bool WriteAll(int fd, const std::string& bytes) {
  return ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

// Keeps a folder's descriptor open beside its path, because ReplacementFile takes both. The object
// owns the descriptor, so copying is ruled out: two copies would close it twice. Declare it before
// the files that use it, so that it is destroyed after them.
class Folder {
 public:
  explicit Folder(const fs::path& path)
      : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder() { ::close(fd_); }
  [[nodiscard]] int fd() const { return fd_; }
  [[nodiscard]] std::string path() const { return path_.string(); }

 private:
  fs::path path_;
  int fd_;
};

// Unnamed files (O_TMPFILE) and named ones, as on file systems without it.
class ReplacementFileTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { platform::SetReplacementFilesNamedForTesting(GetParam()); }
  void TearDown() override {
    platform::SetReplacementFilesNamedForTesting(false);
    platform::SetReplacementSwapHookForTesting(nullptr);
  }
  testpaths::ScratchDir scratch_;
};

TEST_P(ReplacementFileTest, PlacesWhatWasWrittenAndLeavesNothingElse) {
  std::ofstream(scratch_.file("out.bmp")) << "old";
  const Folder folder(scratch_.path());
  {
    // The 4 matches the length of .bmp behind the X's; patterns that end in the X's pass 0.
    platform::ReplacementFile file(folder.fd(), folder.path(), ".out.XXXXXX.bmp", 4);
    ASSERT_TRUE(file.IsOpen());
    // Only the named run can assert this: without the switch it depends on the file system whether
    // the file has a name.
    if (GetParam()) {
      EXPECT_FALSE(file.Unnamed());
    }
    ASSERT_TRUE(WriteAll(file.fd(), "new"));
    ASSERT_TRUE(file.Place("out.bmp"));
  }
  EXPECT_EQ(Slurp(scratch_.file("out.bmp")), "new");
  // The object is gone by now, so a count of 1 also shows that no hidden file stayed beside
  // out.bmp.
  EXPECT_EQ(FileCount(scratch_.path()), 1U);
  {
    // One never put in place is gone with its object.
    platform::ReplacementFile file(folder.fd(), folder.path(), ".out.XXXXXX.bmp", 4);
    ASSERT_TRUE(WriteAll(file.fd(), "abandoned"));
  }
  EXPECT_EQ(FileCount(scratch_.path()), 1U);
}

// What another user who may write the folder does between the calls: the
// file written is moved away and a file of theirs takes its name.
std::string g_swapFolder;
// The rename keeps the written file alive under the name "moved", and the hidden name then leads
// to a different file. The folder comes through g_swapFolder because the hook is handed only a
// descriptor and a name.
void SwapForTheirFile(int /*folderFd*/, const char* hiddenName) {
  const fs::path hidden = fs::path(g_swapFolder) / hiddenName;
  fs::rename(hidden, fs::path(g_swapFolder) / "moved");
  std::ofstream(hidden) << "theirs";
}

TEST_P(ReplacementFileTest, ANameSwappedBeforeTheRenameIsRefused) {
  std::ofstream(scratch_.file("out.bmp")) << "old";
  // Must be set before Place can call the hook, which builds its paths from it.
  g_swapFolder = scratch_.path().string();
  platform::SetReplacementSwapHookForTesting(&SwapForTheirFile);
  const Folder folder(scratch_.path());
  std::string hidden;
  {
    platform::ReplacementFile file(folder.fd(), folder.path(), ".out.XXXXXX.bmp", 4);
    ASSERT_TRUE(WriteAll(file.fd(), "clear picture"));
    // This holds for the unnamed kind too: a link cannot replace an existing out.bmp, so that file
    // also needs a hidden name before the rename, and the swap happens there.
    EXPECT_FALSE(file.Place("out.bmp"));
    EXPECT_EQ(errno, ESTALE);
  }
  EXPECT_EQ(Slurp(scratch_.file("out.bmp")), "old");
  for (const auto& entry : fs::directory_iterator(scratch_.path())) {
    // Their file is left as they made it, not removed and not written.
    if (entry.path().filename().string().starts_with(".out.")) {
      EXPECT_EQ(Slurp(entry.path()), "theirs");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReplacementFileTest, ::testing::Values(false, true),
                         [](const auto& kind) { return kind.param ? "Named" : "Unnamed"; });

// SIGKILL runs no handler: only a file with no name is sure to go.
TEST(ReplacementFileKillTest, AProcessKilledPartWayLeavesNothing) {
  testpaths::ScratchDir scratch;
  const Folder folder(scratch.path());
  {
    // The trial file has a block of its own, so it is gone before the child starts and cannot
    // disturb the count at the end.
    platform::ReplacementFile probe(folder.fd(), folder.path(), ".probe.XXXXXX", 0);
    if (!probe.Unnamed()) GTEST_SKIP() << "no O_TMPFILE on this file system";
  }
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child has to die with its file still open, so it tells the parent by one byte that the 1
  // MiB write is behind it and then waits. The _exit keeps it from running on into the parent's
  // part of the test.
  if (child == 0) {
    platform::ReplacementFile file(folder.fd(), folder.path(), ".out.XXXXXX", 0);
    (void)WriteAll(file.fd(), std::string(1 << 20, 'c'));
    (void)!::write(ready[1], "x", 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  EXPECT_EQ(::read(ready[0], &byte, 1), 1);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  // The child has been reaped, so its descriptors are closed and the count is not taken while it
  // is still ending.
  EXPECT_EQ(FileCount(scratch.path()), 0U);
}

// A folder that another user may write, without the sticky bit (a 0777
// folder, or a group share): they swap the hidden names for files and links
// of theirs as fast as they can while we save, and must never get a byte.
TEST(ReplacementFileRaceTest, AnotherUserSwappingNamesGetsNothing) {
  const testusers::SecondUser other;
  if (!other.Available()) GTEST_SKIP() << "needs root to make a second user";
  testpaths::ScratchDir scratch;
  const fs::path shared = scratch.path() / "shared";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all);
  const fs::path victim = scratch.path() / "important.txt";
  std::ofstream(victim) << "important";
  // Named files are forced because an unnamed one shows nothing in the folder to swap while it is
  // being written.
  platform::SetReplacementFilesNamedForTesting(true);
  const pid_t attacker = other.Run(
      [&] {
        // Even rounds put a link to important.txt under the hidden name, odd rounds an empty file
        // of the other user's. So both following a link and writing into a foreign file would show
        // in the checks below.
        for (unsigned round = 0;; ++round) {
          DIR* listing = ::opendir(shared.c_str());
          if (listing == nullptr) return 1;
          while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (!name.starts_with(".out.")) continue;
            const std::string hidden = (shared / name).string();
            // Fails when the save has already moved or removed the name; that is a lost race, and
            // the listing goes on.
            if (::rename(hidden.c_str(), (shared / ("grabbed" + std::to_string(round))).c_str()) !=
                0) {
              continue;
            }
            if (round % 2 == 0) {
              (void)::symlink(victim.c_str(), hidden.c_str());
            } else {
              // O_EXCL succeeds only if this call makes the file, so it starts empty and any byte
              // found in it later came from a save.
              const int fd = ::open(hidden.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
              if (fd >= 0) ::close(fd);
            }
          }
          ::closedir(listing);
        }
      },
      false);
  ASSERT_GT(attacker, 0);
  const std::string secret(64 * 1024, 's');
  const Folder folder(shared);
  int placed = 0;
  for (int i = 0; i < 200; ++i) {
    platform::ReplacementFile file(folder.fd(), folder.path(), ".out.XXXXXX.bmp", 4);
    ASSERT_TRUE(file.IsOpen());
    ASSERT_TRUE(WriteAll(file.fd(), secret));
    ASSERT_EQ(::fsync(file.fd()), 0);
    // Place may fail whenever a swap came first, so the number of successes is recorded but not
    // tested.
    if (file.Place("out.bmp")) ++placed;
  }
  ::kill(attacker, SIGKILL);
  ::waitpid(attacker, nullptr, 0);
  // This test has no fixture to put the switch back; left on, it would force named files in later
  // tests.
  platform::SetReplacementFilesNamedForTesting(false);
  EXPECT_EQ(Slurp(victim), "important");
  for (const auto& entry : fs::directory_iterator(shared)) {
    struct stat info {};
    // lstat and not stat: following a link would report the owner, mode and size of important.txt
    // in place of the link's own.
    ASSERT_EQ(::lstat(entry.path().c_str(), &info), 0);
    if (info.st_uid == other.uid() && S_ISREG(info.st_mode)) {
      EXPECT_EQ(info.st_size, 0) << entry.path();
    }
    // Files owned by root may hold the saved bytes, under out.bmp or a grabbed name, so group and
    // others must have no rights: 0600 & 0077 is 0, while 0644 would leave 044 and fail.
    if (info.st_uid == 0 && S_ISREG(info.st_mode)) {
      EXPECT_EQ(info.st_mode & 0077, 0U) << entry.path();
    }
  }
  RecordProperty("placed", placed);
}

}  // namespace
