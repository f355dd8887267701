/*
 * Checks that a file is replaced as a whole or not at all. Each test writes into its own scratch
 * folder and then looks at the contents, the status and the number of files there, since a
 * leftover temporary file would show as a second entry.
 */
#include "platform/desktop/atomic_file.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_paths.h"

namespace {

// A file that cannot be opened reads as an empty string.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A view, not a copy: the string must outlive it. A literal passed inside a call works, as its
// temporary lives until the call has returned.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Counts the direct entries, without going into subfolders.
std::size_t FileCount(const std::filesystem::path& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                std::filesystem::directory_iterator()));
}

TEST(AtomicFileTest, WritesNewFileAndReplacesOldOneWithGivenMode) {
  testpaths::ScratchDir scratch;
  const std::string target = scratch.file("store.ksf");
  std::error_code error;
  ASSERT_EQ(platform::WriteFileAtomically(target, Bytes("first"), 0600, error),
            platform::AtomicWriteStatus::Ok);
  EXPECT_EQ(Slurp(target), "first");
  // A different mode from the first write shows that the old file's mode is not carried over.
  ASSERT_EQ(platform::WriteFileAtomically(target, Bytes("second, longer"), 0644, error),
            platform::AtomicWriteStatus::Ok);
  EXPECT_EQ(Slurp(target), "second, longer");
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644U);
  EXPECT_EQ(FileCount(scratch.path()), 1U) << "no temporary file stays behind";
}

TEST(AtomicFileTest, FailedWriteLeavesOldFileAndNoTemporary) {
  testpaths::ScratchDir scratch;
  const std::string target = scratch.file("Korrin.dat");
  std::ofstream(target, std::ios::binary) << "old contents";
  // Fails once before any byte and once after 3 of the 12, when a partial file exists.
  for (std::size_t failAfter : {std::size_t{0}, std::size_t{3}}) {
    platform::SetAtomicWriteFaultForTesting(failAfter);
    std::error_code error;
    EXPECT_EQ(platform::WriteFileAtomically(target, Bytes("new contents"), 0600, error),
              platform::AtomicWriteStatus::WriteFailed);
    // Cleared before the checks, so that the fault cannot reach another test.
    platform::ClearAtomicWriteFaultForTesting();
    EXPECT_TRUE(error);
    EXPECT_EQ(Slurp(target), "old contents") << "fault after " << failAfter;
    EXPECT_EQ(FileCount(scratch.path()), 1U);
  }
}

TEST(AtomicFileTest, MissingFolderIsCreateFailure) {
  testpaths::ScratchDir scratch;
  std::error_code error;
  // The parent folder is not created for the caller.
  EXPECT_EQ(platform::WriteFileAtomically(scratch.file("none/x.dat"), Bytes("x"), 0600, error),
            platform::AtomicWriteStatus::CreateFailed);
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

}  // namespace
