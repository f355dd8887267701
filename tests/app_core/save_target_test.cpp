#include "app/core/image/save_target.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/second_user.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kMe = 1000;
constexpr uid_t kOther = 1001;

// Sets only owner and mode; the other fields are zero.
struct stat Stat(uid_t owner, mode_t mode) {
  struct stat s {};
  s.st_uid = owner;
  s.st_mode = mode;
  return s;
}

TEST(MayFollowLinkTest, OnlyOurOwnLinksOutsideSharedStickyFolders) {
  struct Case {
    const char* what;
    uid_t linkOwner;
    mode_t folderMode;
    bool follow;
  } cases[] = {
      {"our link in our folder", kMe, S_IFDIR | 0755, true},
      {"our link in a folder all may write, not sticky", kMe, S_IFDIR | 0777, true},
      {"our link in a sticky folder only its owner writes", kMe, S_IFDIR | 01755, true},
      {"another user's link in our folder", kOther, S_IFDIR | 0755, false},
      {"another user's link in /tmp", kOther, S_IFDIR | 01777, false},
      {"our link in /tmp", kMe, S_IFDIR | 01777, false},
      {"root's link in /tmp, for us", 0, S_IFDIR | 01777, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MayFollowLink(Stat(c.linkOwner, S_IFLNK | 0777), Stat(kMe, c.folderMode), kMe),
              c.follow)
        << c.what;
  }
  // A folder's owner's own links, where nobody else may write (the system's
  // links in its folders), lead as far as the folder does.
  const struct {
    const char* what;
    mode_t folderMode;
    bool follow;
  } owners[] = {
      {"root's link in root's 0755 folder", S_IFDIR | 0755, true},
      {"root's link in a folder its group may write", S_IFDIR | 0775, false},
      {"root's link in a folder all may write", S_IFDIR | 0777, false},
  };
  for (const auto& c : owners) {
    EXPECT_EQ(MayFollowLink(Stat(0, S_IFLNK | 0777), Stat(0, c.folderMode), kMe), c.follow)
        << c.what;
  }
}

// GoogleTest makes a new fixture object for each test, so links from one test cannot be met by the
// next.
class ResolveSaveTargetTest : public ::testing::Test {
 protected:
  testpaths::ScratchDir scratch_;
  std::string Path(const std::string& name) const { return scratch_.file(name); }
};

TEST_F(ResolveSaveTargetTest, OwnLinksAreFollowedHopByHopToTheRealFile) {
  fs::create_directory(Path("real"));
  std::ofstream(Path("real/photo.krn")) << "mine";
  // The relative target counts from the folder that holds the link, not from the working
  // directory.
  fs::create_symlink("real/photo.krn", Path("hop.krn"));
  fs::create_symlink(Path("hop.krn"), Path("out.krn"));
  fs::create_symlink(Path("real/none.krn"), Path("dangling.krn"));
  // The dangling link resolves to its own path, so a save puts a file in the link's place and does
  // not create real/none.krn.
  struct Case {
    const char* what;
    std::string target;
    std::string resolved;
  } cases[] = {
      {"a plain file", Path("real/photo.krn"), Path("real/photo.krn")},
      {"no file yet", Path("new.krn"), Path("new.krn")},
      {"two hops, one relative", Path("out.krn"), fs::canonical(Path("real/photo.krn"))},
      {"a link to nothing is replaced itself", Path("dangling.krn"), Path("dangling.krn")},
  };
  for (const Case& c : cases) {
    std::string resolved;
    EXPECT_EQ(ResolveSaveTarget(c.target, resolved), kErrNone) << c.what;
    EXPECT_EQ(resolved, c.resolved) << c.what;
  }
}

TEST_F(ResolveSaveTargetTest, ALinkInASharedStickyFolderIsNotFollowed) {
  fs::create_directory(Path("shared"));
  // Gives the folder mode 01777, the same as /tmp usually has.
  fs::permissions(Path("shared"), fs::perms::all | fs::perms::sticky_bit);
  std::ofstream(Path("important.txt")) << "the victim's";
  fs::create_symlink(Path("important.txt"), Path("shared/out.krn"));
  // A hop through the shared folder is refused as well.
  fs::create_symlink(Path("shared/out.krn"), Path("via.krn"));
  // via.krn lies in an ordinary folder and its own hop is allowed; the refusal comes at the second
  // link. The result then holds the target as given, not the hop reached so far.
  for (const std::string& target : {Path("shared/out.krn"), Path("via.krn")}) {
    std::string resolved;
    EXPECT_EQ(ResolveSaveTarget(target, resolved), kErrUnsafeLink) << target;
    EXPECT_EQ(resolved, target);
  }
}

// The rule holds for the folders on the way too, not only for the last
// component: "-o shared/sub" where sub is a link to a folder elsewhere.
TEST_F(ResolveSaveTargetTest, AFolderLinkOnTheWayIsCheckedAsTheLastOneIs) {
  fs::create_directory(Path("shared"));
  fs::permissions(Path("shared"), fs::perms::all | fs::perms::sticky_bit);
  fs::create_directory(Path("Docs"));
  fs::create_symlink(Path("Docs"), Path("shared/sub"));
  fs::create_symlink(Path("Docs"), Path("mine"));
  std::string resolved;
  EXPECT_EQ(ResolveSaveTarget(Path("shared/sub/out.krn"), resolved), kErrUnsafeLink);
  EXPECT_EQ(ResolveSaveTarget(Path("shared/sub/../sub/out.krn"), resolved), kErrUnsafeLink);
  // Our own folder link outside a shared folder is followed, to the real folder.
  EXPECT_EQ(ResolveSaveTarget(Path("mine/out.krn"), resolved), kErrNone);
  EXPECT_EQ(resolved, (fs::canonical(Path("Docs")) / "out.krn").string());
  // A folder on the way that is missing, or no folder, is no place to save.
  std::ofstream(Path("file")) << "x";
  EXPECT_EQ(ResolveSaveTarget(Path("file/out.krn"), resolved), kErrOpenFile);
  EXPECT_EQ(ResolveSaveTarget(Path("none/out.krn"), resolved), kErrOpenFile);
}

// As another user would do it: their link in a sticky folder, to a folder
// of ours.
TEST_F(ResolveSaveTargetTest, AnotherUsersFolderLinkInAStickyFolderIsNotFollowed) {
  const testusers::SecondUser other;
  if (!other.Available()) GTEST_SKIP() << "needs root to make a second user";
  fs::create_directory(Path("shared"));
  fs::permissions(Path("shared"), fs::perms::all | fs::perms::sticky_bit);
  fs::create_directory(Path("Docs"));
  const std::string docs = Path("Docs");
  const std::string link = Path("shared/sub");
  ASSERT_EQ(other.Run([&] { return ::symlink(docs.c_str(), link.c_str()) == 0 ? 0 : 1; }), 0);
  std::string resolved;
  EXPECT_EQ(ResolveSaveTarget(Path("shared/sub/out.krn"), resolved), kErrUnsafeLink);
  EXPECT_FALSE(fs::exists(Path("Docs/out.krn")));
}

TEST_F(ResolveSaveTargetTest, AnotherUsersLinkIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  std::ofstream(Path("important.txt")) << "the victim's";
  fs::create_symlink(Path("important.txt"), Path("out.krn"));
  // lchown changes the owner of the link itself; chown would follow it to important.txt.
  ASSERT_EQ(::lchown(Path("out.krn").c_str(), kOther, kOther), 0);
  std::string resolved;
  EXPECT_EQ(ResolveSaveTarget(Path("out.krn"), resolved), kErrUnsafeLink);
}

}  // namespace
