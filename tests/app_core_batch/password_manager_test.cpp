/*
 * Logs users in and out of a password manager whose store files lie in a scratch folder, with the
 * dialogs answered from scripted queues. Login takes the next queued login and then a message
 * answer for each question it asks, so a test queues its answers first. Records added after a
 * login go to that user's store and are looked up by the id inside a KRN file. File sizes show
 * what was stored: 10 bytes when blank, 144 more for each record.
 */
#include "app/core/password_manager.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "tests/support/protect_krn_files.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_paths.h"

namespace {

// Compared for equality with the message shown, so any change to the wording or the line break
// there must be made here too.
constexpr const char* kOfferNewStore =
    "No password file was found for that user / password.\n"
    "Would you like to create a new blank password manager?";

// Fills the id with consecutive values from the seed, wrapping after 255: seed 11 gives 11, 12, 13
// and so on. Different seeds already differ in the first byte, so their ids are never equal.
KrnFileId IdOf(std::uint8_t seed) {
  KrnFileId id;
  for (std::size_t i = 0; i < id.bytes.size(); ++i)
    id.bytes[i] = static_cast<std::uint8_t>(seed + i);
  return id;
}

krnfiles::Image SmallImage() {
  krnfiles::Image image;
  image.width = 4;
  image.height = 3;
  // Three bytes for each of 4 x 3 pixels, 36 in all. The value is arbitrary, as these tests
  // compare keys and never pixels.
  image.pixels.assign(4 * 3 * 3, 0x5A);
  return image;
}

class PasswordManagerTest : public ::testing::Test {
 protected:
  testpaths::ScratchDir scratch_;
  ScriptedPrompts prompts_;

  PasswordManager Make() { return PasswordManager("Kp", scratch_.path().string()); }

  // Logs in as a new user, answering Yes to the offer of a new store.
  void LoginNew(PasswordManager& manager, const std::string& user, const std::string& pw) {
    prompts_.logins.push_back({true, {user, pw}});
    // Meant for a login that has no store yet: with a store in place no question takes this Yes,
    // and it stays queued for a later one.
    prompts_.messageAnswers.push_back(MessageAnswer::Yes);
    // A failed ASSERT leaves only this helper, so the calling test still runs on.
    ASSERT_TRUE(manager.Login(prompts_));
  }
};

TEST_F(PasswordManagerTest, NewLoginCreatesAnEmptyStoreAfterAskingYes) {
  PasswordManager manager = Make();
  EXPECT_FALSE(manager.IsLoggedIn());
  LoginNew(manager, "ann", "secret");
  EXPECT_TRUE(manager.IsLoggedIn());
  // The password comes first and the user name follows with no separator, which is why two
  // different pairs can give the same string.
  EXPECT_EQ(manager.LoginString(), "secretann");
  ASSERT_EQ(prompts_.messages.size(), 1U);
  EXPECT_EQ(prompts_.messages[0].text, kOfferNewStore);
  EXPECT_EQ(prompts_.messages[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(std::filesystem::file_size(manager.StoreFileName()), 10U);
}

TEST_F(PasswordManagerTest, AnsweringNoOrCancellingLeavesNoStore) {
  PasswordManager manager = Make();
  prompts_.logins.push_back({true, {"ann", "secret"}});
  prompts_.messageAnswers.push_back(MessageAnswer::No);
  EXPECT_FALSE(manager.Login(prompts_));
  // A cancelled login dialog. No message answer is queued, as the offer of a new store must not
  // come up.
  prompts_.logins.push_back({false, {}});
  EXPECT_FALSE(manager.Login(prompts_));
  EXPECT_FALSE(manager.IsLoggedIn());
  EXPECT_TRUE(std::filesystem::is_empty(scratch_.path()));
}

TEST_F(PasswordManagerTest, EmptyTextsAreRefusedWithTheirMessages) {
  PasswordManager manager = Make();
  EXPECT_FALSE(manager.LoginAs("", "pw", prompts_));
  EXPECT_FALSE(manager.LoginAs("ann", "", prompts_));
  ASSERT_EQ(prompts_.messages.size(), 2U);
  EXPECT_EQ(prompts_.messages[0].text, "You must enter a user name");
  EXPECT_EQ(prompts_.messages[1].text, "You must enter a password");
}

TEST_F(PasswordManagerTest, RecordsSurviveLogoutAndReloginWithoutDuplicates) {
  PasswordManager manager = Make();
  LoginNew(manager, "ann", "secret");
  const PasswordKey key = krnfiles::KeyOf("file pw");
  EXPECT_EQ(manager.AddPassword("/x/a.krn", key, IdOf(1)), AddPasswordResult::Added);
  // The same file id again is refused, while b.krn with the same key but another id is added:
  // sharing a password does not make two files duplicates.
  EXPECT_EQ(manager.AddPassword("/x/a.krn", key, IdOf(1)), AddPasswordResult::AlreadyKnown);
  EXPECT_EQ(manager.AddPassword("/x/b.krn", key, IdOf(2)), AddPasswordResult::Added);
  // 10 + 2 * 144 = 298 bytes, so the refused duplicate wrote nothing.
  EXPECT_EQ(std::filesystem::file_size(manager.StoreFileName()), 10U + 2 * 144U);
  manager.Logout();
  EXPECT_FALSE(manager.IsLoggedIn());
  EXPECT_TRUE(manager.Records().empty());
  EXPECT_EQ(manager.AddPassword("/x/c.krn", key, IdOf(3)), AddPasswordResult::NotLoggedIn);

  // "ann" with "secret" and "nn" with "secreta" are the same login string.
  prompts_.logins.push_back({true, {"nn", "secreta"}});
  // No message answer is queued, because the existing store must be found without an offer to
  // create one.
  ASSERT_TRUE(manager.Login(prompts_));
  ASSERT_EQ(manager.Records().size(), 2U);
  EXPECT_EQ(manager.Records()[0].key, key);
  // The path given to AddPassword does not come back from the store; the key and the file id do.
  EXPECT_TRUE(manager.Records()[0].path.empty());
  EXPECT_TRUE(manager.Records()[1].fileId.Equals(IdOf(2)));
}

TEST_F(PasswordManagerTest, ForeignFileUnderTheStoreNameIsOverwrittenOnlyWhenConfirmed) {
  PasswordManager manager = Make();
  prompts_.logins.push_back({true, {"ann", "pw"}});
  prompts_.messageAnswers.push_back(MessageAnswer::No);
  // This declined login only serves to learn the store's name, which the manager still reports
  // after the failure.
  ASSERT_FALSE(manager.Login(prompts_));
  const std::string storeName = manager.StoreFileName();
  std::ofstream(storeName) << "not a store";

  prompts_.logins.push_back({true, {"ann", "pw"}});
  // The first answer accepts a new store, the second declines to overwrite the file found under
  // its name.
  prompts_.messageAnswers = {MessageAnswer::Yes, MessageAnswer::No};
  EXPECT_FALSE(manager.Login(prompts_));
  EXPECT_EQ(prompts_.messages[prompts_.messages.size() - 2].text,
            "The file " + storeName + " already exists. Do you want to overwrite?");
  EXPECT_EQ(prompts_.messages.back().text, "Password manager creation failed");
  // The 11 bytes of "not a store" are still there; a blank store would have 10.
  EXPECT_EQ(std::filesystem::file_size(storeName), 11U);

  prompts_.logins.push_back({true, {"ann", "pw"}});
  prompts_.messageAnswers = {MessageAnswer::Yes, MessageAnswer::Yes};
  EXPECT_TRUE(manager.Login(prompts_));
  EXPECT_EQ(std::filesystem::file_size(storeName), 10U);
}

// What stands at the store's name and is no file is said for what it is,
// not taken for a missing store (and replaced) or a wrong password.
TEST_F(PasswordManagerTest, AFifoOrADeviceAtTheStoresNameIsSaidForWhatItIs) {
  PasswordManager manager = Make();
  prompts_.logins.push_back({true, {"ann", "pw"}});
  prompts_.messageAnswers.push_back(MessageAnswer::No);
  ASSERT_FALSE(manager.Login(prompts_));
  const std::string storeName = manager.StoreFileName();
  const struct {
    const char* what;
    std::function<bool()> make;
    const char* said;
  } cases[] = {
      {"a FIFO", [&] { return ::mkfifo(storeName.c_str(), 0600) == 0; }, " is a FIFO (named pipe)"},
      {"a link to /dev/zero", [&] { return ::symlink("/dev/zero", storeName.c_str()) == 0; },
       " is a link to a device"},
      {"a folder", [&] { return ::mkdir(storeName.c_str(), 0700) == 0; }, " is a folder"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.make()) << c.what;
    // Starts the count anew, so the single message expected below belongs to this case.
    prompts_.messages.clear();
    prompts_.logins.push_back({true, {"ann", "pw"}});
    EXPECT_FALSE(manager.Login(prompts_)) << c.what;
    ASSERT_EQ(prompts_.messages.size(), 1U) << c.what;
    // rfind from position 0 matches only at the start, so the message must begin with the name and
    // the description, and may go on with other text.
    EXPECT_EQ(prompts_.messages[0].text.rfind(storeName + c.said, 0), 0U)
        << prompts_.messages[0].text;
    // Removes a link itself and not the device it points to, and frees the name for the next case.
    std::filesystem::remove(storeName);
  }
}

TEST_F(PasswordManagerTest, LookupFindsTheKeyByTheFilesIdOnly) {
  PasswordManager manager = Make();
  const std::string known = scratch_.file("known.krn");
  const std::string unknown = scratch_.file("unknown.krn");
  const std::string notKrn = scratch_.file("plain.krn");
  const PasswordKey key = krnfiles::KeyOf("pw of known");
  ASSERT_EQ(krnfiles::Write(known, key, SmallImage(), IdOf(11)), kErrNone);
  // Both files have the same key and pixels and differ only in their id, so finding one and not
  // the other shows that the id decides.
  ASSERT_EQ(krnfiles::Write(unknown, key, SmallImage(), IdOf(12)), kErrNone);
  std::ofstream(notKrn) << "hello";

  PasswordKey found;
  EXPECT_FALSE(manager.LookupPassword(known, found));  // not logged in
  LoginNew(manager, "ann", "pw");
  // The recorded path matches no file of this test; known.krn is found through id 11 alone.
  ASSERT_EQ(manager.AddPassword("/elsewhere/renamed.krn", key, IdOf(11)), AddPasswordResult::Added);
  EXPECT_TRUE(manager.LookupPassword(known, found));
  EXPECT_EQ(found, key);
  EXPECT_FALSE(manager.LookupPassword(unknown, found));
  EXPECT_FALSE(manager.LookupPassword(notKrn, found));
  EXPECT_FALSE(manager.LookupPassword(scratch_.file("missing.krn"), found));
}

TEST_F(PasswordManagerTest, ASecondLoginWithoutLogoutLeavesNoneOfTheFirstUsersKeys) {
  PasswordManager manager = Make();
  const std::string annsFile = scratch_.file("anns.krn");
  const PasswordKey annsKey = krnfiles::KeyOf("ann's own");
  ASSERT_EQ(krnfiles::Write(annsFile, annsKey, SmallImage(), IdOf(21)), kErrNone);
  LoginNew(manager, "ann", "pw");
  ASSERT_EQ(manager.AddPassword(annsFile, annsKey, IdOf(21)), AddPasswordResult::Added);

  // No Logout comes before this, so the login itself has to drop the records of the first user.
  LoginNew(manager, "bob", "other");
  EXPECT_EQ(manager.UserName(), "bob");
  EXPECT_TRUE(manager.Records().empty());
  PasswordKey found;
  // The file still exists and its id is in ann's store, so only keys left over from her login
  // could make this succeed.
  EXPECT_FALSE(manager.LookupPassword(annsFile, found));
}

}  // namespace
