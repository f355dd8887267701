// The tool on a disk that fills up under it: what it reports, and that the
// password store stays readable.
#include "tests/cli/small_disk.h"
#include "tests/cli/tool_fixture.h"

namespace tooltest {
namespace {

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class KrnToolFullDiskTest : public ToolTest {
 protected:
  std::string SmallBmp(const std::string& name, int seed) {
    CImageObject image;
    EXPECT_EQ(image.CreateBlank(4, 3), kErrNone);
    std::uint8_t* px = image.LockPixels();
    for (int i = 0; i < 4 * 3 * 3; ++i) px[i] = static_cast<std::uint8_t>(i * seed);
    image.UnlockPixels();
    EXPECT_EQ(image.SaveFile(In(name), kImageTypeBmp, PasswordKey{}, KrnFileId{}), kErrNone);
    return In(name);
  }

  ToolRun Encrypt(const std::vector<std::string>& sources, bool create = false) {
    std::vector<std::string> args = {
        "encrypt",        "-o",      Dir("out"), "--password-file",
        File("pw"),       "--login", "ann",      "--login-password-file",
        File("store pw"), "--json"};
    if (create) args.push_back("--create-store");
    args.insert(args.end(), sources.begin(), sources.end());
    return Tool(args);
  }

  std::string StoreFile() const {
    for (const auto& e : fs::directory_iterator(Dir("home"))) {
      if (e.path().extension() == ".ksf") return e.path().string();
    }
    return {};
  }
};

TEST_F(KrnToolFullDiskTest, ARecordThatDoesNotFitFailsTheFileAndLeavesTheStoreWhole) {
  SmallDisk disk(Dir("home"));
  if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small file system";
  WriteText(File("store pw"), "store pw\n");
  // 28 records end 54 bytes before the store's first block is full, so the
  // next record needs a block the full disk does not have.
  std::vector<std::string> first;
  for (int i = 0; i < 28; ++i) first.push_back(SmallBmp("f" + std::to_string(i) + ".bmp", i));
  ASSERT_EQ(Encrypt(first, true).status, 0);
  ASSERT_EQ(fs::file_size(StoreFile()), 10U + 28 * 144U);

  disk.Fill();
  const ToolRun full = Encrypt({SmallBmp("late.bmp", 40)});
  EXPECT_EQ(full.status, 1);
  EXPECT_TRUE(Has(full.err, Out("late.krn") + ": its password was not remembered")) << full.err;
  EXPECT_TRUE(Has(full.err, "1 file: 0 converted, 1 not-remembered")) << full.err;
  EXPECT_TRUE(Has(full.out, "\"status\":\"not-remembered\"")) << full.out;
  EXPECT_EQ(fs::file_size(StoreFile()), 10U + 28 * 144U);

  disk.Free();
  ASSERT_EQ(Encrypt({SmallBmp("later.bmp", 41)}).status, 0);
  EXPECT_EQ(fs::file_size(StoreFile()), 10U + 29 * 144U);
  // The record written after the failure is found by the manager.
  fs::create_directories(Dir("back"));
  const ToolRun back = Tool({"decrypt", Out("later.krn"), "-o", Dir("back"), "--format", "bmp",
                             "--login", "ann", "--login-password-file", File("store pw")});
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_TRUE(fs::exists(Dir("back") + "/later.bmp"));
}

}  // namespace
}  // namespace tooltest
