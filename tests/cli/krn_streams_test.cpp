// Images through standard input and output, and files read by their content
// when it differs from their extension.

#include "tests/cli/tool_fixture.h"

namespace tooltest {
namespace {

using KrnToolStreamTest = ToolTest;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Writes a 24 by 16 test picture and returns its path, so a call can stand where a path is wanted.
// Byte i is i * seed + 7 cut to eight bits: with seed 3, byte 82 is 253 and byte 83 wraps to 0. A
// row is 72 bytes, a multiple of 4, so the flat index holds even where rows are padded to four
// bytes.
std::string Saved(const std::string& path, ImageTypeCode type, int seed) {
  CImageObject image;
  EXPECT_EQ(image.CreateBlank(24, 16), kErrNone);
  std::uint8_t* px = image.LockPixels();
  for (int i = 0; i < 24 * 16 * 3; ++i) px[i] = static_cast<std::uint8_t>(i * seed + 7);
  image.UnlockPixels();
  EXPECT_EQ(image.SaveFile(path, type, PasswordKey{}, KrnFileId{}), kErrNone);
  return path;
}

TEST_F(KrnToolStreamTest, ImagesRoundTripThroughStandardInputAndOutput) {
  const std::string png = Saved(In("a.png"), kImageTypePng, 3);
  // The second argument of Tool is what the command finds on standard input.
  ToolRun run = Tool({"convert", "-", Out("a.krn"), "--password-file", File("pw")}, Bytes(png));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Decode(Out("a.krn"), "batch password").rgb, Decode(png).rgb);

  run =
      Tool({"decrypt", Out("a.krn"), "-o", "-", "--format", "png", "--password-file", File("pw")});
  ASSERT_EQ(run.status, 0) << run.err;
  // run.out holds the image itself, so it is saved as it came and decoded like any other file; a
  // stray line of text on standard output would end up in the picture.
  WriteText(Out("back.png"), run.out);
  EXPECT_EQ(Decode(Out("back.png")).rgb, Decode(png).rgb);
  // back.png is the test's own file. The check has to stay ahead of the steps below, which add
  // piped.bmp and piped.krn to this folder.
  EXPECT_EQ(Listing(Dir("out")), (std::vector<std::string>{"a.krn", "back.png"}))
      << "nothing else is left behind";

  // - is the file on standard input for every command, and an output of -
  // is standard output.
  run = Tool({"encrypt", "-", "-o", Dir("piped"), "--password-file", File("pw"), "--json"},
             Bytes(png));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "\"source\":\"-\"")) << run.out;
  // Standard input has no file name to take a title from, so the target is called stdin.
  EXPECT_EQ(Decode(Dir("piped") + "/stdin.krn", "batch password").rgb, Decode(png).rgb);
  run = Tool({"decrypt", "-", "-o", Dir("piped"), "--password-file", File("pw")},
             Bytes(Out("a.krn")));
  ASSERT_EQ(run.status, 0) << run.err;
  // No --format was given to this decrypt, and the result is a PNG.
  EXPECT_EQ(Decode(Dir("piped") + "/stdin.png").rgb, Decode(png).rgb);
  run = Tool({"info", "-"}, Bytes(Out("a.krn")));
  EXPECT_EQ(run.status, 0) << run.err;
  // rfind with position 0 can match only at the start, so this asks for a prefix: the file is
  // listed as "-".
  EXPECT_EQ(run.out.rfind("-\n  id:", 0), 0U) << run.out;
  run = Tool({"convert", png, "-", "--format", "bmp"});
  ASSERT_EQ(run.status, 0) << run.err;
  WriteText(Out("piped.bmp"), run.out);
  EXPECT_EQ(Decode(Out("piped.bmp")).rgb, Decode(png).rgb);
  run = Tool({"convert", "-", "-", "--format", "krn", "--password-file", File("pw")}, Bytes(png));
  ASSERT_EQ(run.status, 0) << run.err;
  WriteText(Out("piped.krn"), run.out);
  EXPECT_EQ(Decode(Out("piped.krn"), "batch password").rgb, Decode(png).rgb);

  // What standard input cannot give, and what -o - cannot take.
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    int status;
    // A part of the expected error text, not the whole of it. Status 1 is for input that turns out
    // empty; the other cases, "hello" included, end with 2.
    const char* message;
  } cases[] = {
      {"empty input", {"convert", "-", Out("b.bmp")}, "", 1, "standard input holds no image"},
      {"no image", {"convert", "-", Out("b.bmp")}, "hello", 2, "standard input: not an image"},
      {"two files",
       {"decrypt", Out("a.krn"), Out("a.krn"), "-o", "-", "--password-file", File("pw")},
       "",
       2,
       "-o - takes one KRN file"},
      {"json",
       {"decrypt", Out("a.krn"), "-o", "-", "--json", "--password-file", File("pw")},
       "",
       2,
       "--json and --verbose cannot go there"},
      {"no type", {"convert", png, "-"}, "", 2, "OUT - needs --format"},
      {"two stdins", {"info", "-", "-"}, "", 2, "can be read only once"},
  };
  // The cases read a.krn and a.png from the steps above, so they come last.
  for (const auto& c : cases) {
    run = Tool(c.args, c.input);
    EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
    EXPECT_TRUE(Has(run.err, c.message)) << c.name << ": " << run.err;
  }
}

TEST_F(KrnToolStreamTest, AnImageIsNotWrittenToATerminal) {
  const std::string png = Saved(In("a.png"), kImageTypePng, 5);
  ASSERT_EQ(Tool({"convert", png, Out("a.krn"), "--password-file", File("pw")}).status, 0);
  // Runs the tool on a terminal instead of collecting its output as Tool does, and so needs the
  // environment passed along. The refusal ends with status 2, like the refused arguments in the
  // test above.
  TerminalSession session({"decrypt", Out("a.krn"), "-o", "-", "--password-file", File("pw")},
                          env_);
  EXPECT_TRUE(session.Expect("standard output is a terminal")) << session.Screen();
  EXPECT_EQ(session.Wait(), 2);
}

TEST_F(KrnToolStreamTest, FilesAreReadByTheirContentAndTheToolSaysSo) {
  const std::string jpeg = Saved(In("real.jpg"), kImageTypeJpeg, 2);
  fs::copy_file(jpeg, In("photo.png"));
  fs::copy_file(jpeg, In("noextension"));
  // The reference is the decoded JPEG and not the pattern Saved drew, since JPEG has already
  // changed those pixels.
  const Decoded expected = Decode(jpeg);

  ToolRun run = Tool({"convert", In("photo.png"), Out("photo.bmp")});
  EXPECT_EQ(run.status, 0) << run.err;
  // The note goes to standard error and the run still succeeds: a wrong extension is reported, not
  // refused.
  EXPECT_TRUE(Has(run.err, In("photo.png") + ": this is a JPEG file")) << run.err;
  EXPECT_EQ(Decode(Out("photo.bmp")).rgb, expected.rgb);
  run = Tool({"convert", In("photo.png"), Out("quiet.bmp"), "--quiet"});
  EXPECT_EQ(run.err, "") << "--quiet keeps the note back";

  run = Tool({"encrypt", In("photo.png"), In("noextension"), "-o", Dir("out"), "--password-file",
              File("pw"), "-j", "2"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Has(run.err, In("photo.png") + ": this is a JPEG file")) << run.err;
  EXPECT_EQ(Decode(Out("photo.krn"), "batch password").rgb, expected.rgb);
  // With no extension to drop, the whole name is the title.
  EXPECT_EQ(Decode(Out("noextension.krn"), "batch password").rgb, expected.rgb) << run.err;

  // A KRN file under another name is still one, and a picture named .krn is not.
  fs::copy_file(Out("photo.krn"), In("vault.dat"));
  fs::copy_file(jpeg, In("fake.krn"));
  fs::create_directories(Dir("back"));
  run = Tool({"decrypt", In("vault.dat"), In("fake.krn"), "-o", Dir("back"), "--format", "bmp",
              "--password-file", File("pw"), "-j", "1"});
  // The good file comes first and is still restored; the one that is no KRN file is enough to make
  // the status 1.
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(Has(run.err, In("fake.krn") + ": this is a JPEG file")) << run.err;
  EXPECT_EQ(Decode(Dir("back") + "/vault.bmp").rgb, expected.rgb) << run.err;
  EXPECT_FALSE(fs::exists(Dir("back") + "/fake.bmp"));
}

}  // namespace
}  // namespace tooltest
