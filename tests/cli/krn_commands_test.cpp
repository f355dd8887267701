// The tool's other ways in and out: lists of files, one-file conversion,
// file information and its version.

#include <algorithm>

#include "app/core/settings/settings_store.h"
#include "protect/krn_reader.h"
#include "tests/cli/tool_fixture.h"

namespace tooltest {
namespace {

using KrnToolCommandTest = ToolTest;

// Writes a 20 x 10 BMP of 600 patterned bytes and returns its path, so a call can stand inside an
// argument list. Bytes wrap at 256, and different seeds give different pictures: seed 1 starts 1,
// 2, 3 and seed 2 starts 1, 3, 5. The checks are EXPECT because gtest's ASSERT macros can't be
// used in a function that returns a value.
std::string Bmp(const std::string& path, int seed) {
  CImageObject image;
  EXPECT_EQ(image.CreateBlank(20, 10), kErrNone);
  std::uint8_t* px = image.LockPixels();
  for (int i = 0; i < 20 * 10 * 3; ++i) px[i] = static_cast<std::uint8_t>(i * seed + 1);
  image.UnlockPixels();
  EXPECT_EQ(image.SaveFile(path, kImageTypeBmp, PasswordKey{}, KrnFileId{}), kErrNone);
  return path;
}

TEST_F(KrnToolCommandTest, SourcesComeFromStandardInputAndFromListFiles) {
  const std::string a = Bmp(In("a b.bmp"), 1);  // names with spaces pass through lists
  const std::string b = Bmp(In("b.bmp"), 2);
  const std::string c = Bmp(In("c.bmp"), 3);
  // The list takes up standard input here, one name to a line, so the password has to come from a
  // file.
  ToolRun run =
      Tool({"encrypt", "--files-from", "-", "-o", Dir("out"), "--password-file", File("pw")},
           a + "\n" + b + "\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Listing(Dir("out")), (std::vector<std::string>{"a b.krn", "b.krn"}));

  // The zero byte is built with a count because "\0" as a C string would append nothing.
  WriteText(File("list"), c + std::string(1, '\0') + a + std::string(1, '\0'));
  // With the list in a file, standard input is free for the password. The policy "all" is needed
  // because "a b.krn" is left from the first run; b.krn isn't in this list and stays from then.
  run = Tool({"encrypt", "--files-from", File("list"), "-0", "-o", Dir("out"), "--overwrite", "all",
              "--password-stdin"},
             "batch password\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Listing(Dir("out")), (std::vector<std::string>{"a b.krn", "b.krn", "c.krn"}));
  // Decoding without the line break shows that it isn't taken as part of the password.
  EXPECT_EQ(Decode(Out("c.krn"), "batch password").rgb, Decode(c).rgb);
}

TEST_F(KrnToolCommandTest, ConvertGoesThroughKrnAndKeepsExistingFilesUnlessForced) {
  const std::string a = Bmp(In("a.bmp"), 4);
  // No convert call here names a password source, so each run that meets a KRN file takes it from
  // this variable, until it is changed below.
  env_["KRN_PASSWORD"] = "env password";
  ASSERT_EQ(Tool({"convert", a, Out("a.krn")}).status, 0);
  EXPECT_EQ(Decode(Out("a.krn"), "env password").rgb, Decode(a).rgb);
  ASSERT_EQ(Tool({"convert", Out("a.krn"), Out("a.tga")}).status, 0);
  EXPECT_EQ(Decode(Out("a.tga")).rgb, Decode(a).rgb);

  // Plain text instead of a real PNG, so that comparing bytes tells an untouched file from a
  // rewritten one.
  WriteText(Out("b.png"), "keep");
  ToolRun run = Tool({"convert", a, Out("b.png")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("already exists (use --overwrite all or -f"), std::string::npos)
      << run.err;
  EXPECT_EQ(Bytes(Out("b.png")), "keep");
  EXPECT_EQ(Tool({"convert", "-f", a, Out("b.png")}).status, 0);
  EXPECT_EQ(Decode(Out("b.png")).rgb, Decode(a).rgb);

  // a.krn was written under "env password", so reading it now fails, and the target must not be
  // left behind even as an empty file.
  env_["KRN_PASSWORD"] = "wrong";
  run = Tool({"convert", Out("a.krn"), Out("c.png")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("The password does not fit this file"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(Out("c.png")));
}

// A header's author text and file names are the file's, not ours: what could
// retitle or clear the terminal is shown escaped.
TEST_F(KrnToolCommandTest, ControlCharactersOfAFileAreShownEscaped) {
  const std::string hostile = "\x1b]0;owned\x07\x1b[2J\xc2\x9b";
  // The author has to be set before SaveFile, which puts it into the header. It is cleared again
  // after the save because theSettings outlives this image.
  theSettings.SetAuthor("Ann" + hostile);
  PasswordKey key;
  key.SetFromText("batch password");
  CImageObject image;
  ASSERT_EQ(image.CreateBlank(4, 3), kErrNone);
  const std::string krn = Out("a" + hostile + ".krn");
  ASSERT_EQ(image.SaveFile(krn, kImageTypeKrn, key, KrnFileId{}), kErrNone);
  theSettings.SetAuthor("");
  // The name as it should be printed, with real backslashes; the file on disk keeps the raw bytes,
  // and the tool is given those.
  const std::string shown = Out("a\\x1B]0;owned\\x07\\x1B[2J\\u009B.krn");
  ToolRun run = Tool({"info", krn, "--password-file", File("pw")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("author:          Ann\\x1B]0;owned\\x07\\x1B[2J\\u009B\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find(shown + "\n"), std::string::npos) << run.out;
  run = Tool({"decrypt", krn, "-o", Dir("out"), "--password-file", File("pw"), "-v"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Both streams are searched, since a raw escape byte acts on the terminal from either.
  for (const std::string& text : {run.out, run.err}) {
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
  }
  EXPECT_NE(run.out.find(shown + " -> "), std::string::npos) << run.out;
}

TEST_F(KrnToolCommandTest, InfoShowsTheClearIdAndWithThePasswordTheHeader) {
  ASSERT_EQ(Tool({"encrypt", Bmp(In("a.bmp"), 5), "-o", Dir("out"), "--password-file", File("pw")})
                .status,
            0);
  KrnFileId id;
  {
    // The id is read without a password, in the order open, read the magic and id, then fetch. The
    // braces end the reader's life before the tool opens the same file.
    KrnReader reader;
    ASSERT_EQ(reader.Open(Out("a.krn")), kErrNone);
    ASSERT_EQ(reader.ReadMagicAndId(), kErrNone);
    reader.GetFileId(id);
    (void)reader.Close();
  }
  std::string hex;
  for (std::uint8_t byte : id.bytes) {
    // Two digits and the closing zero. The width in %02x keeps a leading zero, so byte 10 gives
    // "0a" and not "a".
    char two[3];
    std::snprintf(two, sizeof two, "%02x", byte);
    hex += two;
  }
  ToolRun run = Tool({"info", Out("a.krn"), "--json"});
  EXPECT_EQ(run.status, 0);
  // The whole line is compared, so without a password no header field may slip into the output.
  EXPECT_EQ(run.out, "{\"file\":\"" + Out("a.krn") + "\",\"id\":\"" + hex +
                         "\",\"error\":0,\"message\":\"\"}\n");

  run = Tool({"info", Out("a.krn"), "--password-file", File("pw")});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("size:            20 x 10"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("bytes per pixel: 3"), std::string::npos);
  EXPECT_NE(run.out.find("program:         Korrin"), std::string::npos);
  const std::string::size_type date = run.out.find("date:            ");
  ASSERT_NE(date, std::string::npos);
  // The label with its padding is 17 characters long, so the ten characters after it are the date,
  // with dashes at places 4 and 7 as in 2001-02-03.
  const std::string day = run.out.substr(date + 17, 10);
  EXPECT_TRUE(day.size() == 10 && day[4] == '-' && day[7] == '-') << day;

  WriteText(File("wrong"), "nope");
  // Two different failures in one run: the wrong password gives 50 for the KRN file, and the run
  // still goes on to the BMP.
  run = Tool({"info", Out("a.krn"), In("a.bmp"), "--password-file", File("wrong"), "--json"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("\"error\":50"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"error\":51"), std::string::npos) << run.out;  // not a KRN file
}

TEST_F(KrnToolCommandTest, VersionComesFromTheEmbeddedBlockAndEveryCommandHasHelp) {
  const ToolRun version = Tool({"--version"});
  EXPECT_EQ(version.status, 0);
  // The version as released, from the version block's ProductVersion (its
  // fixed part has four numbers, which users are not shown).
  EXPECT_EQ(version.out, "krn (Korrin) " KORRIN_PROJECT_VERSION "\n");
  for (const char* command : {"encrypt", "decrypt", "convert", "info"}) {
    const ToolRun help = Tool({command, "--help"});
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the help begins with the usage line.
    EXPECT_EQ(help.out.rfind(std::string("Usage: krn ") + command, 0), 0U) << help.out;
  }
}

}  // namespace
}  // namespace tooltest
