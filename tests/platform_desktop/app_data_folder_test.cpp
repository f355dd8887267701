/*
 * Checks how the data folder's path is picked from environment variables, and what making or
 * reusing that folder does to its mode. AppDataFolderPath is compared as plain text, while
 * AppDataFolder works on real folders in a ScratchDir because it touches the disk. A failure of
 * AppDataFolder shows in two results at once, an empty string and a set error code. Two tests may
 * end early, one when run as root and the other when no second user can be made, so covering
 * everything takes a run of each kind.
 */
#include "platform/desktop/app_data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/platform_desktop_env_override.h"
#include "tests/support/second_user.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

TEST(AppDataFolderTest, ChoosesFolderFromEnvironment) {
  struct Case {
    const char* what;
    // Null stands for a variable that is not set; the empty string must lead to the same choice.
    const char* korrinHome;
    const char* xdgConfig;
    const char* home;
    // The korrin subfolder is added under both fallbacks but not to KORRIN_HOME: /x/config/ gives
    // /x/config/korrin, while /srv/k// gives just /srv/k.
    const char* expected;
  } cases[] = {
      {"own variable first", "/srv/k", "/x/config", "/h", "/srv/k"},
      {"own variable loses trailing slashes", "/srv/k//", nullptr, "/h", "/srv/k"},
      {"empty own variable is unset", "", "/x/config", "/h", "/x/config/korrin"},
      {"config home", nullptr, "/x/config/", "/h", "/x/config/korrin"},
      {"relative config home is ignored", nullptr, "rel/config", "/h", "/h/.config/korrin"},
      {"home fallback", nullptr, nullptr, "/h/", "/h/.config/korrin"},
  };
  for (const Case& c : cases) {
    EnvOverride env;
    // All three variables are set in each round, null included, so neither the developer's
    // environment nor the row before can decide the result.
    env.Set("KORRIN_HOME", c.korrinHome);
    env.Set("XDG_CONFIG_HOME", c.xdgConfig);
    env.Set("HOME", c.home);
    EXPECT_EQ(platform::AppDataFolderPath(), c.expected) << c.what;
  }
}

TEST(AppDataFolderTest, CreatesMissingFolderPrivateAndNarrowsAnExistingOne) {
  testpaths::ScratchDir scratch;
  EnvOverride env;
  // KORRIN_HOME would win over XDG_CONFIG_HOME, so it must be out of the way for the scratch path
  // to be used.
  env.Set("KORRIN_HOME", nullptr);
  env.Set("XDG_CONFIG_HOME", (scratch.path() / "deep/config").c_str());

  std::error_code error;
  std::string folder = platform::AppDataFolder(error);
  ASSERT_FALSE(error) << error.message();
  EXPECT_EQ(folder, (scratch.path() / "deep/config/korrin").string());
  struct stat info {};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  // The mask keeps the nine permission bits; st_mode also carries the file type, so comparing it
  // whole with 0700 would fail.
  EXPECT_EQ(info.st_mode & 0777, 0700U);

  // The folder holds the keys of the password stores.
  ::chmod(folder.c_str(), 0755);
  EXPECT_EQ(platform::AppDataFolder(), folder);
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700U) << "an existing folder is narrowed";
}

TEST(AppDataFolderTest, AFolderThatCannotBeNarrowedSaysWhy) {
  std::error_code error;
  // A missing folder fails for root as well, so this half comes before the skip.
  EXPECT_FALSE(platform::MakeFolderPrivate("/no/such/folder", error));
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
  if (::geteuid() == 0) GTEST_SKIP() << "root may change any folder's mode";
  // A folder of another user: the system's own temporary folder.
  EXPECT_FALSE(platform::MakeFolderPrivate("/tmp", error));
  EXPECT_EQ(error, std::errc::operation_not_permitted);
}

TEST(AppDataFolderTest, FileInTheWayIsAnError) {
  testpaths::ScratchDir scratch;
  std::ofstream(scratch.file("korrin")) << "not a folder";
  EnvOverride env;
  env.Set("KORRIN_HOME", scratch.file("korrin").c_str());
  std::error_code error;
  EXPECT_EQ(platform::AppDataFolder(error), "");
  EXPECT_TRUE(error);
}

// The folder holds keys: where others could swap it for a folder of theirs,
// or it is theirs, it is refused, not used with a warning.
TEST(AppDataFolderTest, AFolderOthersControlIsRefused) {
  testpaths::ScratchDir scratch;
  fs::create_directory(scratch.path() / "open");
  // The mode is set in a step of its own because the umask would take bits away from a newly made
  // folder.
  fs::permissions(scratch.path() / "open", fs::perms::all);
  fs::create_directory(scratch.path() / "sticky");
  fs::permissions(scratch.path() / "sticky", fs::perms::all | fs::perms::sticky_bit);
  EnvOverride env;
  std::error_code error;
  env.Set("KORRIN_HOME", (scratch.path() / "open/korrin").c_str());
  EXPECT_EQ(platform::AppDataFolder(error), "") << "in a folder all may write";
  EXPECT_EQ(error, std::errc::permission_denied);
  env.Set("KORRIN_HOME", (scratch.path() / "sticky/korrin").c_str());
  EXPECT_EQ(platform::AppDataFolder(error), (scratch.path() / "sticky/korrin").string())
      << "in a sticky folder nobody else may rename it";

  const testusers::SecondUser other;
  if (!other.Available()) GTEST_SKIP() << "needs root to make a second user";
  const fs::path theirs = scratch.path() / "theirs";
  fs::create_directory(theirs);
  fs::permissions(theirs, fs::perms::all);
  ASSERT_EQ(::chown(theirs.c_str(), other.uid(), other.gid()), 0);
  env.Set("KORRIN_HOME", (theirs / "korrin").c_str());
  EXPECT_EQ(platform::AppDataFolder(error), "") << "in another user's 0777 folder";
  EXPECT_TRUE(error);
  // Nothing has to be made here, as the folder exists. Root could narrow its mode, so the refusal
  // has to rest on who owns it.
  env.Set("KORRIN_HOME", theirs.c_str());
  EXPECT_EQ(platform::AppDataFolder(error), "") << "another user's folder itself";
  EXPECT_TRUE(error);
}

TEST(AppDataFolderTest, HomeFolderPrefersVariable) {
  EnvOverride env;
  env.Set("HOME", "/somewhere/home/");
  EXPECT_EQ(platform::HomeFolder(), "/somewhere/home");
  env.Set("HOME", nullptr);
  // Where the path comes from without HOME depends on the machine, so only its presence is
  // checked.
  EXPECT_FALSE(platform::HomeFolder().empty());
}

}  // namespace
