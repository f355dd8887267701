// Symbolic links at the targets of a batch: another user's link in a shared
// folder never makes the tool replace the file it points to.
#include <unistd.h>

#include "tests/cli/tool_fixture.h"

namespace tooltest {
namespace {

using KrnToolLinkTest = ToolTest;

// A plain search for a fragment, used on messages that also carry paths.
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Ownership is stored as a number, so no account with this id has to exist; it only has to differ
// from root, which runs the tests that use it.
constexpr uid_t kOtherUser = 54321;

// Writes a blank 4 x 3 BMP and returns its path. The pixels don't matter here; the last test looks
// only at the width of 4.
std::string SmallBmp(const std::string& path) {
  CImageObject image;
  EXPECT_EQ(image.CreateBlank(4, 3), kErrNone);
  EXPECT_EQ(image.SaveFile(path, kImageTypeBmp, PasswordKey{}, KrnFileId{}), kErrNone);
  return path;
}

TEST_F(KrnToolLinkTest, AnotherUsersLinkInAStickyFolderLeavesTheVictimsFileAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant a link as another user";
  const std::string out = SmallBmp(In("out.bmp"));
  fs::create_directories(Dir("shared"));
  // The mode of a folder like /tmp: everybody may create entries, but the sticky bit lets only an
  // entry's owner, the folder's owner or root remove or rename it.
  fs::permissions(Dir("shared"), fs::perms::all | fs::perms::sticky_bit);
  WriteText(File("important.txt"), "the victim's");
  for (const bool sealed : {false, true}) {
    SCOPED_TRACE(sealed ? "sealed" : "KRN");
    const std::string link = Dir("shared") + (sealed ? "/out.bmp.krs" : "/out.krn");
    fs::create_symlink(File("important.txt"), link);
    // lchown changes the link itself; chown would follow it and give away important.txt instead.
    ASSERT_EQ(::lchown(link.c_str(), kOtherUser, kOtherUser), 0);
    // Overwriting is allowed outright, so the refusal can only come from the link and not from the
    // rule about existing files.
    std::vector<std::string> args = {
        "encrypt", out, "-o", Dir("shared"), "--overwrite", "all", "--password-file", File("pw")};
    // Goes in right after the command name, which has to stay first.
    if (sealed) args.insert(args.begin() + 1, "--sealed");
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Has(run.err, link + ": ")) << run.err;
    EXPECT_TRUE(Has(run.err, "The file is a symbolic link")) << run.err;
    EXPECT_EQ(Bytes(File("important.txt")), "the victim's");
    EXPECT_TRUE(fs::is_symlink(link));
    // The links stay in place from pass to pass: one entry after the KRN pass, two after the
    // sealed one. A leftover temporary file would raise the count.
    EXPECT_EQ(Listing(Dir("shared")).size(), sealed ? 2u : 1u) << "no temporary file";
  }
}

// The output folder itself named through another user's link in a sticky
// shared folder: nothing is written into the folder it leads to, sealed or
// not.
TEST_F(KrnToolLinkTest, AnotherUsersFolderLinkAsTheOutputFolderIsNotWrittenThrough) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant a link as another user";
  const std::string out = SmallBmp(In("out.bmp"));
  fs::create_directories(Dir("shared"));
  fs::permissions(Dir("shared"), fs::perms::all | fs::perms::sticky_bit);
  fs::create_directories(Dir("docs"));
  const std::string link = Dir("shared") + "/sub";
  // Here the link stands for the folder, not for a target in it. Its destination starts empty, so
  // no overwrite option is needed and anything found there later came through the link.
  fs::create_symlink(Dir("docs"), link);
  ASSERT_EQ(::lchown(link.c_str(), kOtherUser, kOtherUser), 0);
  for (const bool sealed : {false, true}) {
    SCOPED_TRACE(sealed ? "sealed" : "KRN");
    std::vector<std::string> args = {"encrypt", out, "-o", link, "--password-file", File("pw")};
    if (sealed) args.insert(args.begin() + 1, "--sealed");
    const ToolRun run = Tool(args);
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(Has(run.err, "The file is a symbolic link of another user")) << run.err;
    EXPECT_TRUE(Listing(Dir("docs")).empty()) << "nothing in the folder the link leads to";
  }
}

TEST_F(KrnToolLinkTest, OurOwnLinkIsFollowedAndTheRealFileNamed) {
  const std::string a = SmallBmp(In("a.bmp"));
  fs::create_directories(Dir("real"));
  for (const bool sealed : {false, true}) {
    SCOPED_TRACE(sealed ? "sealed" : "KRN");
    // A sealed file adds its ending to the full name, a.bmp.krs, while a KRN file replaces the old
    // ending, a.krn. The link must carry the exact name the tool will choose, or it would never be
    // met.
    const std::string kept = Dir("real") + (sealed ? "/kept.krs" : "/kept.krn");
    const std::string link = Out(sealed ? "a.bmp.krs" : "a.krn");
    WriteText(kept, "old");
    fs::create_symlink(kept, link);
    std::vector<std::string> args = {"encrypt", a, "-o", Dir("out"), "--password-file", File("pw")};
    if (sealed) args.insert(args.begin() + 1, "--sealed");
    // The first run has no overwrite policy and must stop at the existing file, naming the real
    // path and not the link, so the user knows which file is at stake.
    const ToolRun asked = Tool(args);
    EXPECT_EQ(asked.status, 1);
    EXPECT_TRUE(Has(asked.err, kept + ": already exists")) << asked.err;

    // The same command again, now allowed to replace. The link must survive as a link while the
    // content behind it changes.
    args.insert(args.end(), {"--overwrite", "all", "--json"});
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(run.out, "\"target\":\"" + kept + "\"")) << run.out;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(Bytes(kept), "old") << "the file the link leads to is replaced";
  }
  // Read through the link that the KRN pass left in place, which shows that kept.krn holds a
  // complete picture and not merely different bytes.
  EXPECT_EQ(Decode(Out("a.krn"), "batch password").width, 4);
}

}  // namespace
}  // namespace tooltest
