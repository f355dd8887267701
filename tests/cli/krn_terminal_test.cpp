// The tool at a terminal: passwords typed without echo, its questions, and
// Ctrl+C or a termination signal in the middle of a batch.
#include <fcntl.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "tests/cli/tool_fixture.h"

namespace tooltest {
namespace {

using KrnToolTerminalTest = ToolTest;

// Fills the image from a linear congruential sequence started by `seed`, saves it as a BMP and
// returns the path, so a call can stand where a path is wanted. The same seed and size give the
// same picture; the tests use different seeds to tell which source ended up in which output.
// Failures are reported with EXPECT because ASSERT needs a function that returns void.
std::string Bmp(const std::string& path, int seed, int width = 24, int height = 12) {
  CImageObject image;
  EXPECT_EQ(image.CreateBlank(width, height), kErrNone);
  std::uint8_t* px = image.LockPixels();
  std::uint32_t noise = static_cast<std::uint32_t>(seed) * 2654435761U;
  // The pixels are one run of three bytes each with no padding between rows: 24 x 12 gives 864
  // bytes. The cast comes first so that the product is formed in size_t.
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height * 3; ++i) {
    noise = noise * 1664525U + 1013904223U;
    // Takes the top byte, since the low bits of such a sequence modulo 2^32 repeat after short
    // periods.
    px[i] = static_cast<std::uint8_t>(noise >> 24);
  }
  image.UnlockPixels();
  EXPECT_EQ(image.SaveFile(path, kImageTypeBmp, PasswordKey{}, KrnFileId{}), kErrNone);
  return path;
}

TEST_F(KrnToolTerminalTest, ANewPasswordIsTypedTwiceWithoutEcho) {
  const std::string a = Bmp(In("a.bmp"), 1);
  {
    TerminalSession session({"encrypt", a, "-o", Dir("out")}, env_);
    // ASSERT rather than EXPECT: without the prompt, the typing that follows would answer the
    // wrong question.
    ASSERT_TRUE(session.Expect("Password for the new KRN files: ")) << session.Screen();
    session.Type("typed secret\n");
    ASSERT_TRUE(session.Expect("Type it again: ")) << session.Screen();
    session.Type("typed secret\n");
    EXPECT_EQ(session.Wait(), 0) << session.Screen();
    EXPECT_EQ(session.Screen().find("typed secret"), std::string::npos) << session.Screen();
  }
  // Neither BMP nor KRN may change a sample here, so the pixels must match exactly.
  EXPECT_EQ(Decode(Out("a.krn"), "typed secret").rgb, Decode(a).rgb);

  // A mistyped repetition asks for the new password again, three times in all.
  TerminalSession differ({"encrypt", a, "-o", Dir("out"), "--overwrite", "all"}, env_);
  // The first entry stays "one" while the repetition changes, so no round can match. After the
  // third the tool has to end by itself with status 2, as nothing more is typed.
  for (const char* again : {"two", "three", "four"}) {
    ASSERT_TRUE(differ.Expect("Password for the new KRN files: ")) << differ.Screen();
    differ.Type("one\n");
    ASSERT_TRUE(differ.Expect("Type it again: "));
    differ.Type(std::string(again) + "\n");
  }
  EXPECT_EQ(differ.Wait(), 2);
  EXPECT_NE(differ.Screen().find("type the new password again"), std::string::npos);
  EXPECT_NE(differ.Screen().find("the two passwords differ (3 times)"), std::string::npos);
  // --overwrite all would have allowed replacing a.krn, so its still opening with the first
  // password shows that the failed questions came before any writing.
  EXPECT_EQ(Decode(Out("a.krn"), "typed secret").error, kErrNone);  // untouched

  TerminalSession second({"encrypt", a, "-o", Dir("out"), "--overwrite", "all"}, env_);
  ASSERT_TRUE(second.Expect("Password for the new KRN files: "));
  second.Type("one\n");
  ASSERT_TRUE(second.Expect("Type it again: "));
  // "on" is the beginning of "one": a comparison over the shorter length alone would take the two
  // as equal.
  second.Type("on\n");
  ASSERT_TRUE(second.Expect("Password for the new KRN files: ")) << second.Screen();
  second.Type("right\n");
  ASSERT_TRUE(second.Expect("Type it again: "));
  second.Type("right\n");
  EXPECT_EQ(second.Wait(), 0) << second.Screen();
  // The file now opens with the password of the second round, so the rejected "one" was dropped
  // and a.krn was replaced.
  EXPECT_EQ(Decode(Out("a.krn"), "right").rgb, Decode(a).rgb);
}

TEST_F(KrnToolTerminalTest, OverwriteQuestionOffersTheSixAnswers) {
  const std::string a = Bmp(In("a.bmp"), 1);
  const std::string b = Bmp(In("b.bmp"), 2);
  const std::string c = Bmp(In("c.bmp"), 3);
  // "old" is no KRN data, so a look at the bytes later tells an untouched target from a written
  // one.
  for (const char* name : {"a.krn", "b.krn", "c.krn"}) WriteText(Out(name), "old");
  TerminalSession session({"encrypt", a, b, c, "-o", Dir("out"), "--password-file", File("pw")},
                          env_);
  ASSERT_TRUE(session.Expect(Out("a.krn") + " already exists.")) << session.Screen();
  ASSERT_TRUE(session.Expect("a[b]ort? "));
  session.Type("n\n");
  // A name is taken in the output folder with the target's extension, and
  // one that exists there too is asked for again.
  ASSERT_TRUE(session.Expect("New name in " + Dir("out") + " (without an extension it keeps .krn"))
      << session.Screen();
  // The name without an extension becomes b.krn, which was put there above, so the tool has to ask
  // once more about the same picture.
  session.Type("b\n");
  ASSERT_TRUE(session.Expect(Out("b.krn") + " exists too.")) << session.Screen();
  ASSERT_TRUE(session.Expect("a[b]ort? "));
  session.Type("n\n");
  ASSERT_TRUE(session.Expect("New name in "));
  // This name is free: a.bmp goes to renamed.krn, and the next question is about the target of
  // b.bmp.
  session.Type("renamed\n");
  ASSERT_TRUE(session.Expect(Out("b.krn") + " already exists.")) << session.Screen();
  ASSERT_TRUE(session.Expect("a[b]ort? "));
  session.Type("x\n");  // not an answer: asked again
  ASSERT_TRUE(session.Expect("a[b]ort? "));
  session.Type("s\n");
  ASSERT_TRUE(session.Expect(Out("c.krn") + " already exists."));
  ASSERT_TRUE(session.Expect("a[b]ort? "));
  session.Type("o\n");
  // A skipped file does not count as a failure, so the status is 0 although b.bmp was not
  // encrypted.
  EXPECT_EQ(session.Wait(), 0) << session.Screen();
  EXPECT_EQ(Bytes(Out("a.krn")), "old");
  EXPECT_EQ(Bytes(Out("b.krn")), "old");
  EXPECT_EQ(Decode(Out("renamed.krn"), "batch password").rgb, Decode(a).rgb);
  EXPECT_EQ(Decode(Out("c.krn"), "batch password").rgb, Decode(c).rgb);
}

TEST_F(KrnToolTerminalTest, RetryPromptTakesAPasswordSkipsOrAborts) {
  const std::string a = Bmp(In("a.bmp"), 1);
  const std::string b = Bmp(In("b.bmp"), 2);
  const std::string c = Bmp(In("c.bmp"), 3);
  ASSERT_EQ(Tool({"encrypt", a, b, c, "-o", Dir("out"), "--password-file", File("pw")}).status, 0);
  WriteText(File("wrong"), "wrong\n");
  fs::create_directories(Dir("back"));
  // The password file holds the wrong password, so each KRN file fails at first and leads to a
  // prompt. One job keeps the files in the order of the arguments, which the expectations below
  // follow.
  TerminalSession session({"decrypt", Out("a.krn"), Out("b.krn"), Out("c.krn"), "-o", Dir("back"),
                           "--format", "bmp", "--password-file", File("wrong"), "-j", "1"},
                          env_);
  ASSERT_TRUE(session.Expect("The password does not fit " + Out("a.krn"))) << session.Screen();
  ASSERT_TRUE(session.Expect("aborts the batch): "));
  session.Type("batch password\n");
  // The password typed for a.krn would open b.krn too, yet b.krn is asked about: an answer counts
  // for the one file it was given for.
  ASSERT_TRUE(session.Expect("The password does not fit " + Out("b.krn"))) << session.Screen();
  ASSERT_TRUE(session.Expect("aborts the batch): "));
  session.Type("\n");  // skip
  ASSERT_TRUE(session.Expect("The password does not fit " + Out("c.krn"))) << session.Screen();
  ASSERT_TRUE(session.Expect("aborts the batch): "));
  session.Type("\x04");  // Ctrl+D: abort
  // One file was decrypted, but one was skipped and one aborted, and that makes the status 1.
  EXPECT_EQ(session.Wait(), 1) << session.Screen();
  EXPECT_EQ(session.Screen().find("batch password"), std::string::npos);
  // Listing includes hidden names, so this also shows that the skipped and the aborted file left
  // nothing half done.
  EXPECT_EQ(Listing(Dir("back")), std::vector<std::string>{"a.bmp"});
  EXPECT_EQ(Decode(Dir("back") + "/a.bmp").rgb, Decode(a).rgb);
}

TEST_F(KrnToolTerminalTest, CtrlCStopsTheBatchReportsAndExitsWith130) {
  // Large enough that the batch is still running when the first file is done.
  const std::string first = Bmp(In("big0.bmp"), 7, 2400, 1600);
  std::vector<std::string> args = {"encrypt",  "-o", Dir("out"), "--password-file",
                                   File("pw"), "-j", "2"};
  args.push_back(first);
  // Hard links give 40 input names, big0 to big39, for the disk space of one picture of about 11.5
  // MB.
  for (int i = 1; i < 40; ++i) {
    const std::string link = In("big" + std::to_string(i) + ".bmp");
    fs::create_hard_link(first, link);
    args.push_back(link);
  }
  TerminalSession session(args, env_);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Waits for the first finished output, so that the interrupt falls between the first file and
  // the last. The limit of 60 seconds keeps a tool that writes nothing from hanging the test; the
  // ASSERT below then fails.
  while (!fs::exists(Out("big0.krn")) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(fs::exists(Out("big0.krn")));
  session.Interrupt();
  // 130 is 128 plus 2, the number of SIGINT, as a shell reports it.
  EXPECT_EQ(session.Wait(), 130) << session.Screen();
  EXPECT_NE(session.Screen().find("interrupted"), std::string::npos) << session.Screen();
  EXPECT_NE(session.Screen().find("not-started"), std::string::npos) << session.Screen();
  const std::vector<std::string> written = Listing(Dir("out"));
  // Fewer than 40 outputs prove that the interrupt came before the end of the batch; otherwise the
  // test would show nothing.
  EXPECT_LT(written.size(), 40U);
  // Each file that got its final name must decode completely: an interrupt may cost files, but not
  // leave a partial one under a real name.
  for (const std::string& name : written) {
    EXPECT_NE(name.front(), '.') << "temporary file left: " << name;
    EXPECT_EQ(Decode(Out(name), "batch password").error, kErrNone) << name;
  }
}

TEST_F(KrnToolTerminalTest, TerminationSignalsAtAPasswordPromptGiveTheEchoBack) {
  const std::string a = Bmp(In("a.bmp"), 1);
  for (int signalNumber : {SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signalNumber);
    TerminalSession session({"encrypt", a, "-o", Dir("out")}, env_);
    ASSERT_TRUE(session.Expect("Password for the new KRN files: ")) << session.Screen();
    // There is no newline, so the tool is still reading the password when the signal comes.
    session.Type("half typ");
    // Echo is off while the password is typed.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Seeing the prompt does not prove that echo is already off. A signal sent before that would
    // let the last check of the round pass without anything having been restored.
    while (session.Echoes() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(session.Echoes());
    session.Signal(signalNumber);
    // 143 for SIGTERM, 129 for SIGHUP and 131 for SIGQUIT.
    EXPECT_EQ(session.Wait(), 128 + signalNumber) << session.Screen();
    // The echo setting belongs to the terminal and outlives the process, so a tool that did not
    // restore it would leave the user's shell typing blind.
    EXPECT_TRUE(session.Echoes());
  }
  EXPECT_TRUE(Listing(Dir("out")).empty());
}

TEST_F(KrnToolTerminalTest, APasswordPromptRunsWithoutCoreFiles) {
  TerminalSession session({"encrypt", Bmp(In("a.bmp"), 1), "-o", Dir("out")}, env_);
  ASSERT_TRUE(session.Expect("Password for the new KRN files: ")) << session.Screen();
  // Has to be read while the tool waits at the prompt, since the entry under /proc goes away with
  // the process. A core file could hold the password being typed.
  const std::string limits = Bytes("/proc/" + std::to_string(session.Pid()) + "/limits");
  const std::string::size_type at = limits.find("Max core file size");
  ASSERT_NE(at, std::string::npos) << limits;
  // After the label come the soft limit, the hard limit and the unit. Reading one word skips the
  // padding and gives the soft limit, the one that applies: "0" passes, "unlimited" fails.
  std::istringstream line(limits.substr(at + std::string("Max core file size").size()));
  std::string soft;
  line >> soft;
  EXPECT_EQ(soft, "0") << limits;
  session.Signal(SIGTERM);
  EXPECT_EQ(session.Wait(), 128 + SIGTERM);
}

// Ended mid-batch, by a signal it handles or by SIGKILL, which runs no
// handler: no temporary file (part of a clear picture) stays behind. The
// files under way have no name where the file system allows it; elsewhere
// the handler removes them.
TEST_F(KrnToolTerminalTest, EndedMidBatchLeavesNoTemporaryFile) {
  const std::string first = Bmp(In("big0.bmp"), 7, 2400, 1600);
  ASSERT_EQ(Tool({"encrypt", first, "-o", Dir("out"), "--password-file", File("pw")}).status, 0);
  // Twenty names for one encrypted file, so only one picture has to be encrypted.
  for (int i = 1; i < 20; ++i) {
    fs::create_hard_link(Out("big0.krn"), Out("big" + std::to_string(i) + ".krn"));
  }
  for (const int signalNumber : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(signalNumber);
    // A folder for each signal, back15 and back9 on Linux, so that the wait below does not see
    // pictures of the round before.
    const std::string back = Dir("back" + std::to_string(signalNumber));
    fs::create_directories(back);
    if (signalNumber == SIGKILL) {
      // SIGKILL cannot be caught, so only files without a name, which the kernel drops with their
      // last descriptor, can vanish then. The probe asks whether this folder's file system offers
      // them. The skip ends the whole test, but the SIGTERM round comes first in the list and has
      // run by then.
      const int probe = ::open(back.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
      if (probe < 0) GTEST_SKIP() << "no unnamed files on this file system";
      ::close(probe);
    }
    std::vector<std::string> args = {
        "decrypt", "-o", back, "--password-file", File("pw"), "--format", "png", "-j", "4"};
    for (int i = 0; i < 20; ++i) args.push_back(Out("big" + std::to_string(i) + ".krn"));
    TerminalSession session(args, env_);
    // Waits for the batch to be under way: a first picture written, others
    // being written.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Listing(back).empty() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(Listing(back).empty());
    session.Signal(signalNumber);
    // 143 for SIGTERM and 137 for SIGKILL.
    EXPECT_EQ(session.Wait(), 128 + signalNumber) << session.Screen();
    EXPECT_LT(Listing(back).size(), 20U) << "ended before the batch was done";
    for (const std::string& name : Listing(back)) {
      EXPECT_NE(name.front(), '.') << "temporary file left: " << name;
    }
  }
}

}  // namespace
}  // namespace tooltest
