/*
 * Tests two ways of clearing temporary files: by the pid in a name, for what an ended run left,
 * and by noted paths, for what this process made. Noting a path gives a ticket, and the path is
 * then either forgotten by that ticket or removed with the rest. Steps that end the process or
 * stop further files from being made run in a forked child, because that state belongs to the
 * process and would spoil later tests. The child answers by exit status or signal, and the parent
 * then looks at the disk.
 */
#include "platform/desktop/temporary_files.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// SIGKILL runs no handler: what such a run left under its pid is removed by
// the next, and only that.
TEST(TemporaryFilesTest, LeftoversOfEndedRunsGoAndThoseOfLiveOnesStay) {
  testpaths::ScratchDir scratch;
  const pid_t ended = ::fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) ::_exit(0);
  // Reaping matters: until then the ended child is a zombie whose pid still counts as existing,
  // and its files would look as if they were in use.
  ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
  const std::string dead = std::to_string(ended);
  const std::string alive = std::to_string(::getpid());
  // A folder with a file in it, so removal has to empty it first.
  fs::create_directory(scratch.path() / ("krn-out." + dead + ".abc123"));
  std::ofstream(scratch.path() / ("krn-out." + dead + ".abc123") / "clear.png") << "clear";
  std::ofstream(scratch.path() / ("krn-stdin." + dead + ".xyz789")) << "clear";
  std::ofstream(scratch.path() / ("krn-out." + alive + ".def456")) << "in use";
  // Without a pid between prefix and ending, nothing shows that the run has ended, so it must
  // stay.
  std::ofstream(scratch.path() / "krn-out.abcdef") << "no pid";
  std::ofstream(scratch.path() / ("other." + dead + ".ghi012")) << "not ours";
  // The prefix "other" is not swept, so its file stays although its pid is dead.
  for (const char* prefix : {"krn-out", "krn-stdin"}) {
    platform::RemoveLeftoversOfEndedRuns(scratch.path().c_str(), prefix);
  }
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(scratch.path())) {
    left.push_back(entry.path().filename().string());
  }
  // A directory listing has no fixed order. Once sorted, the name with the pid comes before
  // krn-out.abcdef, as digits sort before letters.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"krn-out." + alive + ".def456", "krn-out.abcdef",
                                            "other." + dead + ".ghi012"}));
}

TEST(TemporaryFilesTest, WhatIsNotedGoesAndWhatWasForgottenStays) {
  testpaths::ScratchDir scratch;
  const fs::path folder = scratch.path() / "scratch";
  fs::create_directory(folder);
  // The folder is noted before the file in it, as a private folder is.
  const int folderTicket = platform::NoteTemporaryFile(folder.c_str());
  std::ofstream(folder / "clear.png") << "clear";
  const int fileTicket = platform::NoteTemporaryFile((folder / "clear.png").c_str());
  std::ofstream(scratch.path() / "saved.krn") << "kept";
  const int savedTicket = platform::NoteTemporaryFile((scratch.path() / "saved.krn").c_str());
  platform::ForgetTemporaryFile(savedTicket);  // renamed into place: no longer temporary
  ASSERT_GE(folderTicket, 0);
  ASSERT_GE(fileTicket, 0);

  // The folder was noted first but can only go once clear.png is out of it, so removing single
  // paths in the order they were noted would leave it behind.
  platform::RemoveTemporaryFilesNow();
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_TRUE(fs::exists(scratch.path() / "saved.krn"));
  platform::ForgetTemporaryFile(fileTicket);
  platform::ForgetTemporaryFile(folderTicket);
}

TEST(TemporaryFilesTest, ATerminationSignalRemovesThemAndEndsTheProcessByTheSignal) {
  testpaths::ScratchDir scratch;
  const std::string file = (scratch.path() / ".photo.png.XXXXXX").string();
  std::ofstream(file) << "a clear image, half written";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The handlers must be in place before the raise. The _exit(0) is reached only if the signal
    // did not end the child, and WIFSIGNALED then fails in the parent.
    platform::RemoveTemporaryFilesOnTermination();
    (void)platform::NoteTemporaryFile(file.c_str());
    ::raise(SIGTERM);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_FALSE(fs::exists(file));
}

TEST(TemporaryFilesTest, FilesMadeNotedAreRemovedAtTheEndAndNoneIsMadeAfterIt) {
  testpaths::ScratchDir scratch;
  const std::string folderPattern = (scratch.path() / "krn-out.XXXXXX").string();
  const std::string filePattern = (scratch.path() / ".photo.XXXXXX.png").string();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // In a child: the end is for good, as it is in a signal handler.
    std::string folder = folderPattern;
    // Copies, because the calls below write the chosen name over the X's in place; the late
    // attempt needs a fresh copy for the same reason.
    std::string file = filePattern;
    int folderTicket = -1;
    int fileTicket = -1;
    // Each step has its own exit code, from 1 to 5, since a failed assertion in the child would
    // not reach the parent's test result.
    if (platform::CreateNotedTemporaryFolder(folder.data(), folderTicket) != 0) ::_exit(1);
    const int fd = platform::CreateNotedTemporaryFile(file.data(), 4, fileTicket);
    if (fd < 0 || folderTicket < 0 || fileTicket < 0) ::_exit(2);
    ::close(fd);
    if (file.substr(file.size() - 4) != ".png" || !fs::exists(file)) ::_exit(3);
    platform::RemoveTemporaryFilesBeforeEnd();
    if (fs::exists(file) || fs::exists(folder)) ::_exit(4);
    std::string late = filePattern;
    int lateTicket = -1;
    // Cleared so that an EINTR seen below can only come from this call.
    errno = 0;
    if (platform::CreateNotedTemporaryFile(late.data(), 4, lateTicket) != -1 || errno != EINTR)
      ::_exit(5);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // An empty folder also shows that the refused late attempt left no file behind.
  EXPECT_TRUE(fs::is_empty(scratch.path()));
}

}  // namespace
