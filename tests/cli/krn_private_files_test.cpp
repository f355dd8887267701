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
