// Images that declare more pixels than the tool may decode: refused from the
// header, with their own message, before the image is allocated.
#include "protect/krn_writer.h"
#include "tests/cli/tool_fixture.h"

namespace tooltest {
namespace {

using KrnToolPixelLimitTest = ToolTest;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A KRN file of a few rows that declares 30000 x 30000 pixels: 2.7 GB once
// decoded.
void WriteBomb(const std::string& path, const std::string& password) {
  // The key and the image size are set before Open, because the header written afterwards is made
  // from them. The ASSERT macros need a void function, and a failure leaves only this helper, not
  // the test that called it.
  KrnWriter writer;
  PasswordKey key;
  key.SetFromText(password);
  writer.SetKey(key);
  ASSERT_EQ(writer.SetImageInfo(30000, 30000, 3, 0, nullptr), kErrNone);
  ASSERT_EQ(writer.Open(path), kErrNone);
  ASSERT_EQ(writer.WriteMagicAndId(), kErrNone);
  ASSERT_EQ(writer.WriteHeader(), kErrNone);
  ASSERT_EQ(writer.BeginRows(), kErrNone);
  const std::vector<std::uint8_t> row(30000 * 3, 0x40);
  // Only 4 of the 30000 declared rows are written, so the file stays small while its header claims
  // the full size. The results of EndRows and Close are dropped because the image is incomplete.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(writer.WriteRow(i, row.data()), kErrNone);
  (void)writer.EndRows();
  (void)writer.Close();
}

TEST_F(KrnToolPixelLimitTest, AKrnFileDeclaringTooManyPixelsFailsWithItsOwnMessage) {
  // This is the password that the "pw" file holds. With another one the header would not read, and
  // the run would fail before the pixel count mattered.
  WriteBomb(In("bomb.krn"), "batch password");
  fs::create_directories(Dir("back"));
  const ToolRun run = Tool({"decrypt", In("bomb.krn"), "-o", Dir("back"), "--format", "png",
                            "--password-file", File("pw"), "--json"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.err, In("bomb.krn") + ": The image has more pixels than the pixel limit"))
      << run.err;
  EXPECT_TRUE(Has(run.out, "\"status\":\"read-failed\",\"error\":61")) << run.out;
  EXPECT_TRUE(fs::is_empty(Dir("back")));
}

TEST_F(KrnToolPixelLimitTest, MaxPixelsSetsTheLimit) {
  CImageObject image;
  ASSERT_EQ(image.CreateBlank(16, 9), kErrNone);
  ASSERT_EQ(image.SaveFile(In("a.bmp"), kImageTypeBmp, PasswordKey{}, KrnFileId{}), kErrNone);
  // The image has 16 x 9 = 144 pixels and the limit is inclusive: 143 refuses it and 144 lets it
  // through. A file over the limit gives status 1, a value that is not a usable limit gives 2.
  const struct {
    const char* limit;
    int status;
    const char* message;
  } cases[] = {
      {"143", 1, "a.bmp: The image has more pixels than the pixel limit"},
      {"144", 0, "1 file: 1 converted"},
      {"0", 2, "--max-pixels takes a number of pixels of 1 or more, not '0'"},
      {"many", 2, "--max-pixels takes a number of pixels of 1 or more, not 'many'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    // Overwriting keeps the cases independent of their order, since a.krn stays in the folder
    // after the case that succeeds.
    const ToolRun run = Tool({"encrypt", In("a.bmp"), "-o", Dir("out"), "--password-file",
                              File("pw"), "--overwrite", "all", "--max-pixels", c.limit});
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(Has(run.err, c.message)) << run.err;
  }
}

}  // namespace
}  // namespace tooltest
