/*
 * Checks the list of recently opened files, which is kept as numbered entries in the settings
 * store. Adding puts a path at the front and reading returns the newest first, so both share the
 * store passed in.
 */
#include "app/core/settings/recent_files.h"

#include <gtest/gtest.h>

#include "app/core/settings/settings_store.h"

namespace {

using Strings = std::vector<std::string>;

TEST(RecentFiles, NewestFirstWithoutRepeatsAndAtMostEight) {
  CSettingsStore settings;
  EXPECT_TRUE(GetRecentFiles(settings).empty());
  AddRecentFile(settings, "/p/a.png");
  AddRecentFile(settings, "/p/b.krn");
  AddRecentFile(settings, "/p/a.png");
  EXPECT_EQ(GetRecentFiles(settings), (Strings{"/p/a.png", "/p/b.krn"})) << "moved up, not twice";
  // Ten more paths push out both earlier ones as well as 0 and 1, leaving 9 down to 2.
  for (int i = 0; i < 10; ++i) AddRecentFile(settings, "/p/" + std::to_string(i) + ".jpg");
  const Strings files = GetRecentFiles(settings);
  ASSERT_EQ(files.size(), kRecentFileCount);
  EXPECT_EQ(files.front(), "/p/9.jpg");
  EXPECT_EQ(files.back(), "/p/2.jpg");
  RemoveRecentFile(settings, "/p/5.jpg");
  EXPECT_EQ(GetRecentFiles(settings).size(), kRecentFileCount - 1);
  AddRecentFile(settings, "");
  EXPECT_EQ(GetRecentFiles(settings).front(), "/p/9.jpg") << "nothing for an empty path";
}

TEST(RecentFiles, SurviveASaveAndSkipGapsOfAnEditedFile) {
  CSettingsStore settings;
  AddRecentFile(settings, "/p/kept.png");
  // File3 repeats a path already listed and File4 is left out, so reading must drop the repeat and
  // go on past the gap.
  settings.SetString("Recent\\File3", "/p/kept.png");
  settings.SetString("Recent\\File5", "/p/later.png");
  const auto bytes = settings.SaveToMemory();
  ASSERT_TRUE(bytes.has_value());
  CSettingsStore loaded;
  ASSERT_TRUE(loaded.LoadFromMemory(*bytes, "test"));
  EXPECT_EQ(GetRecentFiles(loaded), (Strings{"/p/kept.png", "/p/later.png"}));
}

}  // namespace
