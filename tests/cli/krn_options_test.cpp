// The tool's command line and password sources, below the process: option
// spellings, job counts and password files as editors write them; and at a
// terminal, Ctrl+D where a new password is confirmed.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/secret_source.h"
#include "cli/tool_options.h"
#include "tests/cli/tool_fixture.h"

namespace tooltest {
namespace {

TEST(KrnToolOptions, JobCountsInEverySpelling) {
  const struct {
    std::vector<std::string> args;
    int jobs;
  } cases[] = {
      {{"encrypt", "a.bmp", "-o", "out", "-j4"}, 4},
      {{"encrypt", "a.bmp", "-o", "out", "-j", "4"}, 4},
      {{"encrypt", "a.bmp", "-o", "out", "--jobs", "4"}, 4},
      {{"encrypt", "a.bmp", "-o", "out", "--jobs=16"}, 16},
      {{"decrypt", "a.krn", "-o", "out", "--jobs", "1024"}, 1024},
      {{"decrypt", "a.krn", "-o", "out", "-j1024"}, 1024},
  };
  for (const auto& c : cases) {
    const cli::ParseResult parsed = cli::ParseToolOptions(c.args);
    EXPECT_EQ(parsed.error, "") << c.args.back();
    EXPECT_EQ(parsed.options.jobs, c.jobs) << c.args.back();
    // The source has to be the only file in the list. This catches a parser that reads "-j 4"
    // correctly but also takes the "4" for a file name.
    EXPECT_EQ(parsed.options.files, std::vector<std::string>{c.args[1]}) << c.args.back();
  }
  // The accepted range is 1 to 1024: 0 and 1025 lie just outside it, and 1024 itself is accepted
  // in the table above. The other two are not a number and a negative one.
  for (const char* bad : {"-j0", "-j1025", "-jx", "--jobs=-3"}) {
    EXPECT_NE(cli::ParseToolOptions({"encrypt", "a.bmp", "-o", "out", bad}).error, "") << bad;
  }
}

TEST(KrnToolOptions, APasswordFileGivesItsFirstLineWithoutTheLineEnd) {
  testpaths::ScratchDir dir;
  const struct {
    const char* what;
    std::string contents;
    std::string password;
  } cases[] = {
      {"LF", "secret\nsecond line\n", "secret"},
      {"CRLF", "secret\r\nsecond line\r\n", "secret"},
      {"no line end", "secret", "secret"},
      {"inner carriage return kept", "sec\rret\r\n", "sec\rret"},
      {"blanks are part of it", " secret \n", " secret "},
  };
  // The cases reuse one file name, so each starts by replacing the contents. Only a carriage
  // return directly before the line feed belongs to the line end: "sec\rret\r\n" gives the seven
  // characters "sec\rret".
  for (const auto& c : cases) {
    const std::string file = dir.file("pw");
    WriteText(file, c.contents);
    cli::SecretSource source;
    source.file = file;
    const cli::SecretResult result = cli::ReadSecret(source, {});
    // This has to be an ASSERT, since the next check dereferences the optional.
    ASSERT_TRUE(result.secret.has_value()) << c.what << ": " << result.error;
    EXPECT_EQ(*result.secret, c.password) << c.what;
  }
}

using KrnToolTerminalConfirmTest = ToolTest;

TEST_F(KrnToolTerminalConfirmTest, CtrlDAtTypeItAgainAbortsInsteadOfConfirming) {
  CImageObject image;
  ASSERT_EQ(image.CreateBlank(8, 8), kErrNone);
  const std::string a = In("a.bmp");
  ASSERT_EQ(image.SaveFile(a, kImageTypeBmp, PasswordKey{}, KrnFileId{}), kErrNone);
  TerminalSession session({"encrypt", a, "-o", Dir("out")}, env_);
  // Each answer is typed only after its prompt has appeared, so that the secret and the Ctrl+D
  // reach the questions they are meant for.
  ASSERT_TRUE(session.Expect("Password for the new KRN files: ")) << session.Screen();
  session.Type("typed secret\n");
  ASSERT_TRUE(session.Expect("Type it again: ")) << session.Screen();
  // 0x04 is Ctrl+D. On an empty line the terminal turns it into an end of input, not into an empty
  // answer. The tool must not take that for a matching second entry.
  session.Type("\x04");
  // Only failure is required, not a particular status. The empty output folder shows that nothing
  // was encrypted with the unconfirmed password.
  EXPECT_NE(session.Wait(), 0) << session.Screen();
  EXPECT_TRUE(fs::is_empty(Dir("out"))) << session.Screen();
}

}  // namespace
}  // namespace tooltest
