// The store prefix is a setting whose default the build chooses; a password
// store opens only under the prefix it was written with.
#include <gtest/gtest.h>

#include "app/core/settings/settings_store.h"
#include "protect/store/password_store_file.h"
#include "protect/store/store_prefix.h"
#include "tests/support/test_paths.h"

namespace {

// A fresh store has to answer with the build's default until a value is set, and from then on with
// that value.
TEST(StorePrefixSettingTest, DefaultIsTheBuildsValue) {
  CSettingsStore s;
  EXPECT_EQ(s.GetStorePrefix(), protect::DefaultStorePrefix());
  s.SetString(setting_names::kStorePrefix, "Zz");
  EXPECT_EQ(s.GetStorePrefix(), "Zz");
}

TEST(StorePrefixSettingTest, StoreWrittenUnderOnePrefixOpensOnlyUnderIt) {
  testpaths::ScratchDir scratch;
  CSettingsStore s;
  const std::string login = "secretann";

  StoredPassword record;
  record.key.SetFromText("file password");
  // The id is made from fixed bytes, a path and a name, so no picture file has to exist.
  record.fileId.GenerateFrom({1, 2, 3}, "/pics/a.krn", "Ann");
  PasswordStoreFile writer(s.GetStorePrefix(), scratch.path().string());
  ASSERT_TRUE(writer.CreateStore(login));
  ASSERT_TRUE(writer.AppendRecord(login, record));

  std::vector<StoredPassword> same;
  ASSERT_TRUE(
      PasswordStoreFile(s.GetStorePrefix(), scratch.path().string()).ReadStore(login, same));
  ASSERT_EQ(same.size(), 1U);
  EXPECT_TRUE(same[0].fileId.Equals(record.fileId));
  EXPECT_EQ(same[0].key, record.key);

  // The same folder and login are read again with only the prefix changed.
  s.SetString(setting_names::kStorePrefix, "Zz");
  std::vector<StoredPassword> other;
  PasswordStoreFile changed(s.GetStorePrefix(), scratch.path().string());
  ASSERT_TRUE(changed.StoreExists(login)) << "the name does not depend on the prefix";
  // A wrong prefix is not reported as a failure: the read succeeds and still yields one record,
  // but its id and key differ from those written. A caller can't take a true result as proof that
  // the prefix was right.
  ASSERT_TRUE(changed.ReadStore(login, other));
  ASSERT_EQ(other.size(), 1U);
  EXPECT_FALSE(other[0].fileId.Equals(record.fileId));
  EXPECT_NE(other[0].key, record.key);
}

}  // namespace
