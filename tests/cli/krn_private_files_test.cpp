// What the tool writes that others must not read: clear images that came out
// of KRN files, and the folder of the password stores.
#include <sys/stat.h>

#include "tests/cli/tool_fixture.h"

namespace tooltest {
namespace {

using KrnToolPrivateFilesTest = ToolTest;

unsigned ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

// The usual umask for the tool the test starts, whatever the test runner had.
class UmaskScope {
 public:
  explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
  UmaskScope(const UmaskScope&) = delete;
  UmaskScope& operator=(const UmaskScope&) = delete;
  ~UmaskScope() { ::umask(old_); }

 private:
  mode_t old_;
};

TEST_F(KrnToolPrivateFilesTest, ClearImagesFromKrnFilesAreTheOwnersOnly) {
  UmaskScope usual(022);
  for (const char* name : {"a.bmp", "b.bmp"}) {
    CImageObject image;
    ASSERT_EQ(image.CreateBlank(4, 3), kErrNone);
    ASSERT_EQ(image.SaveFile(In(name), kImageTypeBmp, PasswordKey{}, KrnFileId{}), kErrNone);
  }
  ASSERT_EQ(
      Tool({"encrypt", In("a.bmp"), In("b.bmp"), "-o", Dir("out"), "--password-file", File("pw")})
          .status,
      0);
  // One job and several take different ways to the disk.
  for (const char* jobs : {"1", "2"}) {
    const std::string back = Dir(std::string("back") + jobs);
    fs::create_directories(back);
    const ToolRun run = Tool({"decrypt", Out("a.krn"), Out("b.krn"), "-o", back, "--format", "png",
                              "--password-file", File("pw"), "-j", jobs});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ModeOf(back + "/a.png"), 0600U) << jobs;
    EXPECT_EQ(ModeOf(back + "/b.png"), 0600U) << jobs;
  }
  ASSERT_EQ(Tool({"convert", Out("a.krn"), File("one.png"), "--password-file", File("pw")}).status,
            0);
  EXPECT_EQ(ModeOf(File("one.png")), 0600U);
  ASSERT_EQ(Tool({"convert", In("a.bmp"), File("two.png")}).status, 0);
  EXPECT_EQ(ModeOf(File("two.png")), 0644U) << "a clear image from a clear one is as usual";
}

// Whatever a clear copy replaces, it is the owner's alone: a file open to
// others does not lend it its mode; one already as private keeps its own.
TEST_F(KrnToolPrivateFilesTest, AClearCopyOverAWiderFileIsTheOwnersOnly) {
  UmaskScope usual(022);
  CImageObject image;
  ASSERT_EQ(image.CreateBlank(4, 3), kErrNone);
  ASSERT_EQ(image.SaveFile(In("a.bmp"), kImageTypeBmp, PasswordKey{}, KrnFileId{}), kErrNone);
  ASSERT_EQ(Tool({"encrypt", In("a.bmp"), "-o", Dir("out"), "--password-file", File("pw")}).status,
            0);
  const struct {
    const char* name;
    mode_t before;
    unsigned after;
  } cases[] = {{"wide.png", 0666, 0600},
               {"usual.png", 0644, 0600},
               {"narrow.png", 0600, 0600},
               {"write-only.png", 0200, 0200}};
  for (const auto& c : cases) {
    WriteText(File(c.name), "old");
    ASSERT_EQ(::chmod(File(c.name).c_str(), c.before), 0);
    const ToolRun run = Tool({"convert", Out("a.krn"), File(c.name), "--password-file", File("pw"),
                              "--overwrite", "all"});
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_EQ(ModeOf(File(c.name)), c.after) << c.name;
    EXPECT_NE(Bytes(File(c.name)), "old") << c.name;
  }
}

// A password file that others may read is used, and its owner told.
TEST_F(KrnToolPrivateFilesTest, AWorldReadablePasswordFileIsWarnedAbout) {
  CImageObject image;
  ASSERT_EQ(image.CreateBlank(4, 3), kErrNone);
  ASSERT_EQ(image.SaveFile(In("a.bmp"), kImageTypeBmp, PasswordKey{}, KrnFileId{}), kErrNone);
  const ToolRun quiet =
      Tool({"encrypt", In("a.bmp"), "-o", Dir("out"), "--password-file", File("pw")});
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(quiet.err.find("warning"), std::string::npos) << quiet.err;
  ASSERT_EQ(::chmod(File("pw").c_str(), 0644), 0);
  const ToolRun open = Tool({"encrypt", In("a.bmp"), "-o", Dir("out"), "--password-file",
                             File("pw"), "--overwrite", "all"});
  ASSERT_EQ(open.status, 0) << open.err;
  EXPECT_NE(open.err.find("warning: " + File("pw") + " may be read by other users (mode 0644)"),
            std::string::npos)
      << open.err;
}

TEST_F(KrnToolPrivateFilesTest, TheStoreFolderIsNarrowedWhenTheToolLogsIn) {
  fs::permissions(Dir("home"), fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
  WriteText(File("store pw"), "store pw\n");
  CImageObject image;
  ASSERT_EQ(image.CreateBlank(4, 3), kErrNone);
  ASSERT_EQ(image.SaveFile(In("a.bmp"), kImageTypeBmp, PasswordKey{}, KrnFileId{}), kErrNone);
  const ToolRun run =
      Tool({"encrypt", In("a.bmp"), "-o", Dir("out"), "--password-file", File("pw"), "--login",
            "ann", "--create-store", "--login-password-file", File("store pw")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ModeOf(Dir("home")), 0700U);
}

}  // namespace
}  // namespace tooltest
