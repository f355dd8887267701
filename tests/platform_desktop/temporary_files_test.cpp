#include "platform/desktop/temporary_files.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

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

  platform::RemoveTemporaryFilesNow();
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_TRUE(fs::exists(scratch.path() / "saved.krn"));
  platform::ForgetTemporaryFile(fileTicket);
  platform::ForgetTemporaryFile(folderTicket);
}

}  // namespace
