// One vocabulary across the commands: help by command, the overwrite choices
// of convert, every writable type out of KRN, and the writers' settings.

#include <set>

#include "tests/cli/tool_fixture.h"

namespace tooltest {
namespace {

using KrnToolVocabularyTest = ToolTest;

// A picture with smooth gradients and some detail, so that the JPEG quality
// and the PNG level change the size of the file.
std::string Picture(const std::string& path) {
  CImageObject image;
  EXPECT_EQ(image.CreateBlank(96, 64), kErrNone);
  std::uint8_t* px = image.LockPixels();
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 96; ++x) {
      // Three bytes for each pixel and no padding between rows: column 5 of row 2 starts at (2 *
      // 96 + 5) * 3 = 591.
      std::uint8_t* p = px + (y * 96 + x) * 3;
      // The first two samples stay in range, at most 190 and 189 + 30 = 219, so these gradients
      // have no wrap. The remainder by 251 keeps the third below 251.
      p[0] = static_cast<std::uint8_t>(x * 2);
      p[1] = static_cast<std::uint8_t>(y * 3 + (x % 7) * 5);
      p[2] = static_cast<std::uint8_t>((x * y) % 251);
    }
  }
  image.UnlockPixels();
  EXPECT_EQ(image.SaveFile(path, kImageTypeBmp, PasswordKey{}, KrnFileId{}), kErrNone);
  return path;
}

TEST_F(KrnToolVocabularyTest, HelpCommandShowsTheCommandsOwnHelpWithItsExitStatuses) {
  // A set keeps equal texts once, so its size counts the different exit status sections.
  std::set<std::string> exitTexts;
  for (const char* command : {"encrypt", "decrypt", "convert", "info"}) {
    const ToolRun byWord = Tool({"help", command});
    const ToolRun byOption = Tool({command, "--help"});
    EXPECT_EQ(byWord.status, 0) << command;
    EXPECT_EQ(byWord.out, byOption.out) << command;
    // Cuts off all that stands before the section, since the rest of the help differs from command
    // to command and would make each entry unique.
    const std::string::size_type at = byWord.out.find("Exit status:");
    ASSERT_NE(at, std::string::npos) << byWord.out;
    exitTexts.insert(byWord.out.substr(at));
  }
  // encrypt and decrypt share theirs; convert and info each have their own.
  EXPECT_EQ(exitTexts.size(), 3u);
  EXPECT_EQ(Tool({"help"}).out, Tool({"--help"}).out);
}

TEST_F(KrnToolVocabularyTest, ConvertTakesTheOverwriteChoicesOfTheOtherCommands) {
  const std::string a = Picture(In("a.bmp"));
  // Without a choice the run has no terminal to ask at, so it must fail and leave the target
  // alone. An explicit skip leaves it alone too, but with status 0, since that was asked for.
  const struct {
    const char* name;
    std::vector<std::string> options;
    int status;
    bool replaced;
  } cases[] = {
      {"no choice and nobody to ask", {}, 1, false},
      {"--overwrite skip", {"--overwrite", "skip"}, 0, false},
      {"--overwrite all", {"--overwrite", "all"}, 0, true},
      {"--force", {"--force"}, 0, true},
      {"-f", {"-f"}, 0, true},
  };
  for (const auto& c : cases) {
    // Written anew for each case, because a case that replaces the target would otherwise hand its
    // picture on to the next.
    WriteText(Out("a.png"), "keep");
    std::vector<std::string> args = {"convert", a, Out("a.png")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
    if (c.replaced) {
      EXPECT_EQ(Decode(Out("a.png")).rgb, Decode(a).rgb) << c.name;
    } else {
      EXPECT_EQ(Bytes(Out("a.png")), "keep") << c.name;
    }
  }
}

TEST_F(KrnToolVocabularyTest, DecryptWritesTiffAndTheWritersTakeQualityAndLevel) {
  const std::string a = Picture(In("a.bmp"));
  ASSERT_EQ(Tool({"convert", a, Out("a.krn"), "--password-file", File("pw")}).status, 0);
  // Decrypts the same a.krn into a folder of its own for each set of options. The output is named
  // a plus its extension, so two settings in one folder would collide.
  const auto decrypt = [&](const std::string& folder, std::vector<std::string> options) {
    fs::create_directories(Dir(folder));
    std::vector<std::string> args = {"decrypt",   Out("a.krn"),      "-o",
                                     Dir(folder), "--password-file", File("pw")};
    args.insert(args.end(), options.begin(), options.end());
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.status, 0) << run.err;
    return run;
  };
  decrypt("tif", {"--format", "tif"});
  // TIFF output must give back every sample, so the pixels are compared exactly.
  EXPECT_EQ(Decode(Dir("tif") + "/a.tif").rgb, Decode(a).rgb);

  decrypt("q10", {"--format", "jpg", "--quality", "10"});
  decrypt("q95", {"--format", "jpg", "--quality", "95"});
  // Asks for less than half the size, so that a chance difference of a few bytes cannot pass for
  // the quality setting at work.
  EXPECT_LT(fs::file_size(Dir("q10") + "/a.jpg") * 2, fs::file_size(Dir("q95") + "/a.jpg"));

  // Level 0 runs with one job and level 9 with two, so the setting has to reach the PNG writer
  // either way.
  decrypt("l0", {"--format", "png", "--level", "0", "-j", "1"});
  decrypt("l9", {"--format", "png", "--level", "9", "-j", "2"});
  EXPECT_GT(fs::file_size(Dir("l0") + "/a.png"), fs::file_size(Dir("l9") + "/a.png"));
  // The level may change the size of the file but not its pixels.
  EXPECT_EQ(Decode(Dir("l0") + "/a.png").rgb, Decode(Dir("l9") + "/a.png").rgb);

  // convert takes the same settings.
  ASSERT_EQ(Tool({"convert", a, Out("c9.png"), "--level", "9"}).status, 0);
  ASSERT_EQ(Tool({"convert", a, Out("c0.png"), "--level", "0"}).status, 0);
  EXPECT_GT(fs::file_size(Out("c0.png")), fs::file_size(Out("c9.png")));
}

}  // namespace
}  // namespace tooltest
