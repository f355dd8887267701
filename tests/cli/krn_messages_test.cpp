// What the tool tells the user when a file fails: the system's reason after
// the error's own text, and a batch that stops at the first file the disk
// has no room for.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "tests/cli/small_disk.h"
#include "tests/cli/tool_fixture.h"

namespace tooltest {
namespace {

using KrnToolMessageTest = ToolTest;

// Makes conversions fail, or lose something, in known ways and checks the words the user gets on
// standard error, in the JSON lines or on a terminal screen. The tests build their sources first,
// mostly as small noise images, then start the tool and search its output for the expected
// sentence. Many run both a single convert and a batch command, since both have to tell the same
// story. Several also look at the output folder afterwards, because a failed file must leave
// nothing behind there.
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The search moves on by one character, not by the length of the part, so overlapping matches
// count: "aa" is found twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

// Noise compresses badly, so each KRN file is about as large as the image.
std::string Noise(const std::string& path, int size, unsigned seed) {
  CImageObject image;
  // A failed ASSERT returns without a value, which does not compile in a function that returns a
  // string, so the checks here are EXPECTs.
  EXPECT_EQ(image.CreateBlank(size, size), kErrNone);
  std::uint8_t* px = image.LockPixels();
  // The generator's sequence is fixed by the standard, so a seed gives the same picture on each
  // run, and different seeds give different ones.
  std::mt19937 random(seed);
  for (int i = 0; i < size * size * 3; ++i) px[i] = static_cast<std::uint8_t>(random());
  image.UnlockPixels();
  EXPECT_EQ(image.SaveFile(path, kImageTypeBmp, PasswordKey{}, KrnFileId{}), kErrNone);
  return path;
}

TEST_F(KrnToolMessageTest, TheSystemsReasonFollowsTheErrorText) {
  // This is a regular file, so a path that goes on below it makes the system answer "Not a
  // directory" rather than "No such file or directory".
  const std::string a = Noise(In("a.bmp"), 8, 1);
  // The name looks like an image but is a folder. The case that uses it passes --overwrite all, so
  // the run gets as far as opening the target.
  fs::create_directories(Out("folder.png"));
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {"a source below a file",
       {"convert", a + "/b.bmp", Out("b.png")},
       a + "/b.bmp: Unable to open file (Not a directory)"},
      {"a missing source",
       {"convert", In("gone.bmp"), Out("b.png")},
       In("gone.bmp") + ": Unable to open file (No such file or directory)"},
      {"a target that is a folder",
       {"convert", a, Out("folder.png"), "--overwrite", "all"},
       Out("folder.png") + ": Unable to open file (Is a directory)"},
      {"a batch source below a file",
       {"encrypt", a + "/b.bmp", "-o", Dir("out"), "--password-file", File("pw")},
       a + "/b.bmp: Unable to open file (Not a directory)"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_TRUE(Has(run.err, c.message)) << c.name << ": " << run.err;
  }
  // With --json the reason has to be in the record on standard output as well, not only on
  // standard error.
  const ToolRun json =
      Tool({"encrypt", a + "/b.bmp", "-o", Dir("out"), "--password-file", File("pw"), "--json"});
  EXPECT_TRUE(Has(json.out, "Unable to open file (Not a directory)")) << json.out;
}

// Root may read and write anything, so the files of this test are used by
// an ordinary user when the test runs as root.
TEST_F(KrnToolMessageTest, PermissionsAreReportedAsTheSystemGivesThem) {
  const bool root = ::geteuid() == 0;
  const int user = root ? 65534 : -1;  // nobody
  char pattern[] = "/tmp/krn-permissions-XXXXXX";
  // mkdtemp writes the final name over the X's, so the pattern must be a writable array and not a
  // string literal.
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string top = pattern;
  // mkdtemp makes the folder with mode 0700; without this the other user could not reach anything
  // below it.
  ASSERT_EQ(::chmod(top.c_str(), 0755), 0);
  for (const char* folder : {"/in", "/out", "/locked", "/home"}) {
    fs::create_directories(top + folder);
    // The mode is set by hand because the umask would cut the one create_directories gives, and
    // the other user has to write in some of these folders.
    ASSERT_EQ(::chmod((top + folder).c_str(), 0777), 0);
  }
  const std::string hidden = Noise(top + "/in/hidden.bmp", 8, 2);
  const std::string open = Noise(top + "/in/open.bmp", 8, 3);
  WriteText(top + "/pw", "pw\n");
  // The modes are narrowed only after the files are written, while this process can still create
  // them freely.
  ASSERT_EQ(::chmod(hidden.c_str(), 0), 0);
  ASSERT_EQ(::chmod((top + "/pw").c_str(), 0644), 0);
  ASSERT_EQ(::chmod(open.c_str(), 0644), 0);
  // 0555 lets the user enter and list the folder but not create a file in it, so the failure below
  // is about the target.
  ASSERT_EQ(::chmod((top + "/locked").c_str(), 0555), 0);
  // The tool's home lies in a folder that the other user may write to.
  const std::map<std::string, std::string> env = {{"KORRIN_HOME", top + "/home"}};

  ToolRun run = RunTool({"convert", hidden, top + "/out/h.png"}, env, "", user);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(Has(run.err, hidden + ": Unable to open file (Permission denied)")) << run.err;
  // This source is readable, so the message must name the KRN file that could not be created, not
  // the image.
  run = RunTool({"encrypt", open, "-o", top + "/locked", "--password-file", top + "/pw"}, env, "",
                user);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(Has(run.err, top + "/locked/open.krn: Unable to open file (Permission denied)"))
      << run.err;
  ::chmod(hidden.c_str(), 0644);
  fs::remove_all(top);
}

TEST_F(KrnToolMessageTest, ABatchStopsAtTheFirstFileTheDiskHasNoRoomFor) {
  SmallDisk disk(Dir("small"));
  if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small file system";
  // 256 KiB hold two of these files of about 108 KiB, not three.
  std::vector<std::string> sources;
  // Each image has 190 * 190 * 3 = 108,300 bytes of pixels. Two make 216,600, below the disk's
  // 262,144 bytes; three would make 324,900.
  for (unsigned i = 0; i < 6; ++i) {
    sources.push_back(Noise(In("p" + std::to_string(i) + ".bmp"), 190, i));
  }
  for (const char* jobs : {"1", "4"}) {
    // The entries are removed one by one because the folder itself is the mount point, which
    // cannot be removed while the disk is mounted.
    for (const auto& e : fs::directory_iterator(Dir("small"))) fs::remove(e.path());
    std::vector<std::string> args = {"encrypt",  "-o",     Dir("small"), "--password-file",
                                     File("pw"), "--json", "-j",         jobs};
    args.insert(args.end(), sources.begin(), sources.end());
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.status, 1) << jobs << " jobs: " << run.err;
    // With four jobs several writes may meet the full disk, yet the user is to read the reason
    // once.
    EXPECT_EQ(Count(run.err, "No space left on device"), 1u) << jobs << " jobs: " << run.err;
    EXPECT_TRUE(Has(run.err, "the disk is full: stopped at this file")) << run.err;
    // One job writes the files one at a time: two fit. Four write at once,
    // so fewer may fit before the first that does not, in source order.
    const std::size_t converted = Count(run.out, "\"status\":\"converted\"");
    if (std::string(jobs) == "1") {
      EXPECT_EQ(converted, 2u) << run.out;
    }
    EXPECT_EQ(Count(run.out, "\"status\":\"write-failed\""), 1u) << run.out;
    // The six sources must add up: those converted, the one that failed and the rest. With two
    // converted, three are left as not started.
    EXPECT_EQ(Count(run.out, "\"status\":\"not-started\""), 5 - converted) << run.out;
    std::vector<std::string> written;
    // The files that fit must be the first ones in source order. With two converted the folder
    // holds p0.krn and p1.krn, even if a later source was written sooner.
    for (std::size_t i = 0; i < converted; ++i) written.push_back("p" + std::to_string(i) + ".krn");
    EXPECT_EQ(Listing(Dir("small")), written) << "no half-written file stays";
  }
}

TEST_F(KrnToolMessageTest, AnImageTooNarrowForKrnSaysSoWithTheMinimum) {
  CImageObject image;
  // Only the width is below the minimum; the 40 rows are there so that the height cannot be the
  // reason.
  ASSERT_EQ(image.CreateBlank(1, 40), kErrNone);
  std::uint8_t* px = image.LockPixels();
  // The cast wraps the values into a byte, so i = 7 gives 259 and is stored as 3.
  for (int i = 0; i < 40 * 3; ++i) px[i] = static_cast<std::uint8_t>(i * 37);
  image.UnlockPixels();
  ASSERT_EQ(image.SaveFile(In("line.bmp"), kImageTypeBmp, PasswordKey{}, KrnFileId{}), kErrNone);

  ToolRun run = Tool({"convert", In("line.bmp"), Out("line.krn"), "--password-file", File("pw")});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.err,
                  "the image is 1 pixel wide, too small for a KRN file, which needs at "
                  "least 3 pixels"))
      << run.err;
  run = Tool({"encrypt", In("line.bmp"), "-o", Dir("out"), "--password-file", File("pw")});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.err, "too small for a KRN file, which needs at least 3 pixels")) << run.err;
  // Both runs aim at this name, so one check after them shows that neither left a file.
  EXPECT_FALSE(fs::exists(Out("line.krn")));
}

TEST_F(KrnToolMessageTest, ADamagedKrnFileIsToldAsDamagedNotAsAWrongPassword) {
  const std::string a = Noise(In("a.bmp"), 24, 4);
  ASSERT_EQ(Tool({"convert", a, Out("a.krn"), "--password-file", File("pw")}).status, 0);
  // The last row's data, well inside the file's last cipher block.
  std::string bytes = Bytes(Out("a.krn"));
  // Four bytes change, from the sixth last to the third last, and the final two stay. XOR with a
  // value other than zero changes each byte it touches. The file must be longer than six bytes or
  // the unsigned subtraction would wrap; 24 by 24 pixels of noise are far above that.
  for (std::size_t i = bytes.size() - 6; i < bytes.size() - 2; ++i) bytes[i] ^= 0x5a;
  WriteText(Out("a.krn"), bytes);
  // The image has 24 rows, so the row named is the last one, counted from 1.
  const std::string told = "The file is damaged: its password fits (its header reads), but row 24";
  fs::create_directories(Dir("back"));
  // Both job counts have to end in the same words and without a second question for the password.
  for (const char* jobs : {"1", "4"}) {
    // At a terminal, where a wrong password would be asked for again.
    TerminalSession session(
        {"decrypt", Out("a.krn"), "-o", Dir("back"), "--password-file", File("pw"), "-j", jobs},
        env_);
    EXPECT_EQ(session.Wait(), 1) << session.Screen();
    EXPECT_TRUE(Has(session.Screen(), told)) << session.Screen();
    EXPECT_FALSE(Has(session.Screen(), "does not fit")) << session.Screen();
  }
  const ToolRun run = Tool({"convert", Out("a.krn"), Out("a.png"), "--password-file", File("pw")});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.err, told)) << run.err;
  // Rows before the damaged one could be decoded, but no partial image may be left by either
  // decrypt run.
  EXPECT_TRUE(fs::is_empty(Dir("back")));
}

TEST_F(KrnToolMessageTest, EachFileSaysWhatTheKrnFileDoesNotKeep) {
  if (!fs::exists(testpaths::TestData() / "png")) GTEST_SKIP() << "no test corpus";
  const std::string both = Corpus("png/pngsuite-basn6a16.png");   // RGBA, 16 bits
  const std::string deep = Corpus("png/pngsuite-basn0g16.png");   // grey, 16 bits
  const std::string keyed = Corpus("png/pngsuite-tbbn0g04.png");  // a transparent colour
  const std::string plain = Corpus("png/pngsuite-basn2c08.png");
  const ToolRun run = Tool({"encrypt", both, deep, keyed, plain, "-o", Dir("out"),
                            "--password-file", File("pw"), "--json"});
  // Losing transparency or depth is a notice and not a failure, so the status stays 0.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Has(run.err, both + ": its transparency and its 16-bit samples are not kept"))
      << run.err;
  EXPECT_TRUE(Has(run.err, deep + ": its 16-bit samples are not kept")) << run.err;
  EXPECT_TRUE(Has(run.err, keyed + ": its transparency is not kept")) << run.err;
  // The colon marks a notice about this file; the path alone might be printed for other reasons.
  EXPECT_FALSE(Has(run.err, plain + ":")) << run.err;
  // The list has a fixed order, transparency before 16-bit, and only the first source has both.
  // The empty list below belongs to the plain one.
  EXPECT_EQ(Count(run.out, "\"dropped\":[\"transparency\",\"16-bit\"]"), 1u) << run.out;
  EXPECT_EQ(Count(run.out, "\"dropped\":[]"), 1u) << run.out;

  const ToolRun one = Tool({"convert", both, Out("one.krn"), "--password-file", File("pw")});
  EXPECT_TRUE(Has(one.err, "its transparency and its 16-bit samples are not kept")) << one.err;
  // The run before has already written one.krn, hence -f. With -q even the notice of what is lost
  // stays away.
  EXPECT_EQ(Tool({"convert", both, Out("one.krn"), "--password-file", File("pw"), "-f", "-q"}).err,
            "");
}

// A file no reader takes is named for what it holds, by convert and by a
// batch alike; the reader's parameter code never reaches the user.
TEST_F(KrnToolMessageTest, AFileNoReaderTakesIsNamedForWhatItHolds) {
  const struct {
    const char* name;
    // The PSD case has NUL bytes after its signature, so its length is given; otherwise the text
    // would end at "8BPS".
    std::string bytes;
    const char* words;
  } cases[] = {
      {"notes.txt", "shopping: bread, milk\n", "not an image"},
      {"scan.psd", std::string("8BPS\0\1\0\0", 8), "a PSD document, which Korrin cannot read"},
      {"blob.dat", std::string("\x01\x02\x03\xFE", 4),
       "not an image of a type that Korrin can read"},
  };
  for (const auto& c : cases) {
    const std::string path = In(c.name);
    // The stream is a temporary and closes at the end of the statement, so the bytes are on disk
    // before the tool opens the file.
    std::ofstream(path, std::ios::binary) << c.bytes;
    const std::string line = path + ": " + c.words;
    const ToolRun convert = Tool({"convert", path, Out("x.png")});
    EXPECT_EQ(convert.status, 2) << convert.err;
    EXPECT_TRUE(Has(convert.err, line)) << convert.err;
    const ToolRun batch = Tool({"encrypt", path, "-o", Dir("out"), "--password-file", File("pw")});
    // For convert the exact status is fixed at 2; for the batch it is enough that it does not
    // report success.
    EXPECT_NE(batch.status, 0);
    EXPECT_TRUE(Has(batch.err, line)) << batch.err;
    // Both error texts are joined, so one search covers the two commands.
    EXPECT_FALSE(Has(convert.err + batch.err, "Parameter error"));
  }
}

// An animation keeps its first frame, and the tool says so.
TEST_F(KrnToolMessageTest, AnAnimationIsToldAsKeepingItsFirstFrame) {
  const std::string animated = In("animated.webp");
  fs::copy_file(testpaths::Fixtures() / "modern" / "animated.webp", animated);
  const ToolRun run =
      Tool({"encrypt", animated, "-o", Dir("out"), "--password-file", File("pw"), "--json"});
  // Keeping one frame counts as a conversion that worked, so the loss shows only in the notice and
  // in the JSON list.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Has(run.err, animated + ": its animation is not kept")) << run.err;
  EXPECT_TRUE(Has(run.err, "the first frame")) << run.err;
  EXPECT_EQ(Count(run.out, "\"dropped\":[\"animation\"]"), 1u) << run.out;
}

TEST_F(KrnToolMessageTest, AnAnimatedGifIsToldAsKeepingItsFirstFrame) {
  // This sample comes from the test corpus, unlike the WebP above, which is a fixture, so the
  // corpus is asked for before its path is used.
  KORRIN_REQUIRE_TESTDATA();
  const std::string animated = In("dispose.gif");
  fs::copy_file(testpaths::TestData() / "gif" / "pillow-dispose_none.gif", animated);
  const ToolRun run =
      Tool({"encrypt", animated, "-o", Dir("out"), "--password-file", File("pw"), "--json"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Has(run.err, animated + ": its animation is not kept")) << run.err;
  EXPECT_EQ(Count(run.out, "\"dropped\":[\"animation\"]"), 1u) << run.out;
}

}  // namespace
}  // namespace tooltest
