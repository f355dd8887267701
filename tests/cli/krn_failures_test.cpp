// What goes wrong tells the user clearly and loses nothing.
#include <sys/stat.h>
#include <unistd.h>

#include "tests/cli/tool_fixture.h"

namespace tooltest {
namespace {

using KrnToolFailureTest = ToolTest;

// A plain, case-sensitive search. Expected messages are fragments, so wording around them may
// change without failing a test.
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Writes a 16 x 9 BMP of 432 patterned bytes and returns its path. Byte i is i * seed modulo 256:
// with seed 3 the bytes run 0, 3, 6, and byte 86 wraps from 258 to 2.
std::string SmallBmp(const std::string& path, int seed) {
  CImageObject image;
  EXPECT_EQ(image.CreateBlank(16, 9), kErrNone);
  std::uint8_t* px = image.LockPixels();
  for (int i = 0; i < 16 * 9 * 3; ++i) px[i] = static_cast<std::uint8_t>(i * seed);
  image.UnlockPixels();
  EXPECT_EQ(image.SaveFile(path, kImageTypeBmp, PasswordKey{}, KrnFileId{}), kErrNone);
  return path;
}

TEST_F(KrnToolFailureTest, WrongPasswordIsToldAndWritesNothing) {
  const std::string a = SmallBmp(In("a.bmp"), 3);
  ASSERT_EQ(Tool({"encrypt", a, "-o", Dir("out"), "--password-file", File("pw")}).status, 0);
  WriteText(File("wrong"), "not it\n");
  // A fresh folder, so that finding it empty afterwards proves the failed run left neither a
  // picture nor a temporary file.
  fs::create_directories(Dir("back"));
  const ToolRun run = Tool({"decrypt", Out("a.krn"), "-o", Dir("back"), "--format", "png",
                            "--password-file", File("wrong"), "--json"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.err, Out("a.krn") + ": The password does not fit this file")) << run.err;
  EXPECT_TRUE(Has(run.out, "\"status\":\"wrong-password\",\"error\":50")) << run.out;
  EXPECT_TRUE(fs::is_empty(Dir("back")));
}

TEST_F(KrnToolFailureTest, MissingAndDamagedSourcesAreNamedAndTheOthersConverted) {
  const std::string good = SmallBmp(In("good.bmp"), 5);
  // The eight signature bytes are right and only what follows is not, so the file is recognised as
  // a PNG and fails in the PNG reader, as the message checked below shows.
  WriteText(In("damaged.png"), "\x89PNG\r\n\x1a\nthe rest is gone");
  const ToolRun run = Tool({"encrypt", In("missing.bmp"), In("damaged.png"), good, "-o", Dir("out"),
                            "--password-file", File("pw")});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.err, In("missing.bmp") + ": Unable to open file")) << run.err;
  EXPECT_TRUE(Has(run.err, In("damaged.png") + ": Invalid PNG file")) << run.err;
  // The missing and the damaged file both count as read-failed, and one bad source is enough for
  // status 1 although the good one was converted.
  EXPECT_TRUE(Has(run.err, "3 files: 1 converted, 2 read-failed")) << run.err;
  EXPECT_EQ(Listing(Dir("out")), std::vector<std::string>{"good.krn"});

  // A KRN file cut short is reported, not half converted.
  const std::string krn = Bytes(Out("good.krn"));
  // Half the file keeps the beginning intact, so the fault lies in what comes after it. Only the
  // file's name is checked in the message, not the wording.
  WriteText(Out("cut.krn"), krn.substr(0, krn.size() / 2));
  fs::create_directories(Dir("back"));
  const ToolRun back = Tool({"decrypt", Out("cut.krn"), "-o", Dir("back"), "--password-file",
                             File("pw"), "--format", "bmp"});
  EXPECT_EQ(back.status, 1);
  EXPECT_TRUE(Has(back.err, Out("cut.krn") + ": ")) << back.err;
  EXPECT_TRUE(fs::is_empty(Dir("back")));
}

TEST_F(KrnToolFailureTest, InputsThatAreNoFilesAreRefusedWithoutWaiting) {
  // Nobody ever writes to the FIFO: opening it to read would wait for ever.
  ASSERT_EQ(::mkfifo(In("fifo.bmp").c_str(), 0600), 0);
  // A folder with a picture's extension: the name alone would pass, so the tool has to look at
  // what kind of entry it is.
  fs::create_directories(In("folder.png"));
  // Given last, so its output shows that the batch went on past both refused entries.
  const std::string good = SmallBmp(In("good.bmp"), 2);
  const ToolRun run = Tool({"encrypt", In("fifo.bmp"), In("folder.png"), good, "-o", Dir("out"),
                            "--password-file", File("pw")});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.err, In("fifo.bmp") + ": Not a regular file")) << run.err;
  EXPECT_TRUE(Has(run.err, In("folder.png") + ": Not a regular file")) << run.err;
  EXPECT_EQ(Listing(Dir("out")), std::vector<std::string>{"good.krn"});

  // The info command is tried on its own FIFO, since it must refuse before opening just as encrypt
  // does.
  ASSERT_EQ(::mkfifo(In("fifo.krn").c_str(), 0600), 0);
  const ToolRun info = Tool({"info", In("fifo.krn")});
  EXPECT_EQ(info.status, 1);
  EXPECT_TRUE(Has(info.err, In("fifo.krn") + ": Not a regular file")) << info.err;
}

TEST_F(KrnToolFailureTest, UnwritableOutputFolderLeavesSourcesAsTheyWere) {
  const std::string a = SmallBmp(In("a.bmp"), 7);
  const std::string before = Bytes(a);
  // Root writes into any folder of ours; nobody creates files in /proc.
  std::string folder = "/proc";
  // Permission bits don't hold root back, so only an ordinary user can be stopped by a folder with
  // its write bit removed. Read and search stay allowed, which leaves creating the file as the
  // step that fails.
  if (::geteuid() != 0) {
    folder = Dir("locked");
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  }
  const ToolRun run = Tool({"encrypt", a, "-o", folder, "--password-file", File("pw")});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.err, folder + "/a.krn: Unable to open file")) << run.err;
  EXPECT_EQ(Bytes(a), before);
}

TEST_F(KrnToolFailureTest, ExistingTargetsAreReplacedOnlyWhenAsked) {
  const std::string a = SmallBmp(In("a.bmp"), 9);
  // Being told to skip is a success with status 0, while "ask" with nobody to answer is a failure
  // with status 1. In both the old file must stay.
  const struct {
    const char* policy;
    int status;
    bool replaced;
    const char* message;
  } cases[] = {
      {"ask", 1, false, "a.krn: already exists; not replaced (no terminal to ask"},
      {"skip", 0, false, "1 file: 0 converted, 1 skipped"},
      {"all", 0, true, "1 file: 1 converted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.policy);
    // Written anew for each policy, so every case starts from the same existing target whatever
    // the one before did.
    WriteText(Out("a.krn"), "keep me");
    const ToolRun run = Tool(
        {"encrypt", a, "-o", Dir("out"), "--overwrite", c.policy, "--password-file", File("pw")});
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(Has(run.err, c.message)) << run.err;
    // Compares two truths: the old text is still there exactly when the case expects no
    // replacement.
    EXPECT_EQ(Bytes(Out("a.krn")) == "keep me", !c.replaced);
  }
  // A folder in the target's place stays a folder.
  fs::remove(Out("a.krn"));
  // The policy "all" covers files only. With a folder at a.krn the run fails with status 1, and
  // the folder is neither removed nor written into.
  fs::create_directories(Out("a.krn"));
  const ToolRun run =
      Tool({"encrypt", a, "-o", Dir("out"), "--overwrite", "all", "--password-file", File("pw")});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.err, Out("a.krn") + ": Unable to open file")) << run.err;
  EXPECT_TRUE(fs::is_directory(Out("a.krn")));
}

TEST_F(KrnToolFailureTest, WrongUsageExitsWithTwoAndSaysWhy) {
  const std::string a = SmallBmp(In("a.bmp"), 1);
  // Each row breaks one rule of the command line, and the message is the fragment that must
  // explain it. Some sit just outside a range, such as 0 jobs or quality 101; others ask for two
  // things that exclude each other, such as a file list and a password both from standard input.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"decrypt", a}, "an output folder is needed"},
      {{"encrypt", "-o", Dir("out")}, "no files given"},
      {{"encrypt", a, "-o", Dir("out"), "--password", "secret"}, "unknown option '--password'"},
      {{"encrypt", a, "-o", Dir("out"), "-j", "0"}, "--jobs takes a number"},
      {{"encrypt", "-", "-o", Dir("out"), "--password-stdin"}, "standard input can give only one"},
      {{"encrypt", a, "-o", Dir("out"), "-0"}, "-0 (--null) separates the names of a --files-from"},
      {{"encrypt", a, "-o", Dir("out"), "--even-with-exif"}, "goes with --remove-originals"},
      {{"decrypt", a, "-o", Dir("out"), "--format", "wmf"}, "--format takes bmp, jpg"},
      {{"decrypt", a, "-o", Dir("out"), "--format", "png", "--quality", "80"},
       "--quality applies to JPEG and WebP files only"},
      {{"convert", a, Out("a.jpg"), "--level", "9"}, "--level applies to PNG files only"},
      {{"convert", a, Out("a.jpg"), "--quality", "101"}, "--quality takes a number from 1 to 100"},
      {{"help", "frobnicate"}, "unknown command 'frobnicate'"},
      {{"decrypt", a, "-o", Dir("out")}, "no password given"},
      {{"encrypt", a, "-o", Dir("out"), "--add-to-manager"}, "need --login USER"},
      {{"encrypt", "--sealed", "--remove-originals", a, "-o", Dir("out")},
       "--remove-originals is for KRN files"},
      {{"encrypt", a, "-o", Dir("out")}, "You must enter a password for these files"},
      {{"convert", a}, "convert takes an input file and an output file"},
      {{"convert", a, Out("c.bmp"), Out("d.bmp")},
       "convert takes an input file and an output file"},
      {{"convert", a, Out("a.wmf")}, "not a type that can be written"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Tool(c.args);
    // Status 2 sets wrong usage apart from status 1, which the tests above expect when files fail.
    // A script can tell the two by this number.
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_TRUE(Has(run.err, c.message)) << run.err;
  }
  // The hint names the command whose help to read.
  EXPECT_TRUE(Has(Tool({"encrypt", "-o"}).err, "Try 'krn encrypt --help'"));
  // An unknown command has no help of its own, so the hint falls back to the general one.
  EXPECT_TRUE(Has(Tool({"frobnicate"}).err, "Try 'krn --help'"));
  // Checked once, after the whole table: none of the refused command lines may have written an
  // output first.
  EXPECT_TRUE(fs::is_empty(Dir("out")));
}

}  // namespace
}  // namespace tooltest
