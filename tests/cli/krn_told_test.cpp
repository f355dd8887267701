// What the tool tells about a file: why a KRN file does not read, in one
// wording for every command (a wrong password and a file cut short are
// different things), the pixel limit with the picture's size, the colours a
// GIF file loses, and which originals --remove-originals takes away.
#include "tests/cli/tool_fixture.h"

namespace tooltest {
namespace {

using KrnToolReadProblemTest = ToolTest;

// A plain search in which case counts; the tests below rely on that to tell similar messages
// apart.
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(KrnToolReadProblemTest, ACutFileAndAWrongPasswordAreToldApartByEveryCommand) {
  CImageObject image;
  ASSERT_EQ(image.CreateBlank(40, 30), kErrNone);
  ASSERT_EQ(image.SaveFile(In("a.bmp"), kImageTypeBmp, PasswordKey{}, KrnFileId{}), kErrNone);
  ASSERT_EQ(Tool({"encrypt", In("a.bmp"), "-o", Dir("out"), "--password-file", File("pw")}).status,
            0);
  const std::string krn = Bytes(Out("a.krn"));
  // Two kinds of cut: this file lacks only its last 40 bytes, while the next one keeps no more
  // than its first 20.
  WriteText(In("cut.krn"), krn.substr(0, krn.size() - 40));
  WriteText(In("header cut.krn"), krn.substr(0, 20));
  WriteText(File("wrong"), "not the password\n");
  // Both texts start with the colon, so that joined to a path they check that the message names
  // the right file.
  constexpr const char* kCut = ": The file ends early: it was cut short";
  constexpr const char* kWrong = ": The password does not fit this file";
  // Each of the three commands meets both faults. Every case expects the path as it was given on
  // the command line, followed by the shared wording.
  const struct {
    std::vector<std::string> args;
    std::string told;
  } cases[] = {
      {{"decrypt", In("cut.krn"), "-o", Dir("back"), "--password-file", File("pw")},
       In("cut.krn") + kCut},
      {{"convert", In("cut.krn"), Out("cut.bmp"), "--password-file", File("pw")},
       In("cut.krn") + kCut},
      {{"info", In("header cut.krn"), "--password-file", File("pw")}, In("header cut.krn") + kCut},
      {{"decrypt", Out("a.krn"), "-o", Dir("back"), "--password-file", File("wrong")},
       Out("a.krn") + kWrong},
      {{"convert", Out("a.krn"), Out("b.bmp"), "--password-file", File("wrong")},
       Out("a.krn") + kWrong},
      {{"info", Out("a.krn"), "--password-file", File("wrong")}, Out("a.krn") + kWrong},
  };
  for (const auto& c : cases) {
    const ToolRun run = Tool(c.args);
    // The status is 1 for either fault, so only the message tells a script's user which one it
    // was.
    EXPECT_EQ(run.status, 1) << c.args[0] << " " << c.args[1];
    EXPECT_TRUE(Has(run.err, c.told)) << run.err;
  }
  // A run that wrote nothing takes away the folders it made, and no other.
  EXPECT_FALSE(fs::exists(Dir("back")));
  // Neither new nor new/deeper exists before this run, so it has to make both, and after the
  // failure both must be gone again, not just the inner one.
  const ToolRun nested =
      Tool({"decrypt", Out("a.krn"), "-o", Dir("new/deeper"), "--password-file", File("wrong")});
  EXPECT_EQ(nested.status, 1) << nested.err;
  EXPECT_FALSE(fs::exists(Dir("new")));
  // This folder was made by SetUp, not by a run, and it holds a.krn.
  EXPECT_TRUE(fs::is_directory(Dir("out")));
}

TEST_F(KrnToolReadProblemTest, ThePixelLimitGivesThePicturesSizeTheLimitAndHowToRaiseIt) {
  CImageObject image;
  ASSERT_EQ(image.CreateBlank(16, 9), kErrNone);
  ASSERT_EQ(image.SaveFile(In("a.bmp"), kImageTypeBmp, PasswordKey{}, KrnFileId{}), kErrNone);
  // Encrypted without --max-pixels, so that the decrypt run below has a valid KRN file above its
  // limit.
  ASSERT_EQ(Tool({"encrypt", In("a.bmp"), "-o", Dir("out"), "--password-file", File("pw")}).status,
            0);
  // The whole sentence is compared, numbers included: 16 x 9 is 144, which is over the 100 passed
  // below.
  const std::string told =
      "The image has more pixels than the pixel limit allows: 16 x 9 = 144 pixels, the limit is "
      "100 (raise it with --max-pixels N)";
  const std::vector<std::string> runs[] = {
      {"encrypt", In("a.bmp"), "-o", Dir("again"), "--password-file", File("pw"), "-j", "2"},
      {"decrypt", Out("a.krn"), "-o", Dir("back"), "--password-file", File("pw"), "--json"},
      {"convert", In("a.bmp"), Out("a.png")},
  };
  // Taken by value because the options are appended to it, while the table itself is const.
  for (std::vector<std::string> args : runs) {
    args.insert(args.end(), {"--max-pixels", "100"});
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.status, 1) << args[0];
    EXPECT_TRUE(Has(run.err, told)) << run.err;
    // Of the three runs only decrypt asks for --json, so only there must the message be on
    // standard output as well as on standard error.
    if (args[0] == "decrypt") {
      EXPECT_TRUE(Has(run.out, told)) << run.out;
    }
  }
}

TEST_F(KrnToolReadProblemTest, OriginalsGoOnlyOnceTheirKrnFileGivesTheirPixels) {
  if (testpaths::TestData().empty()) GTEST_SKIP() << "test corpus not present";
  CImageObject image;
  ASSERT_EQ(image.CreateBlank(12, 8), kErrNone);
  std::uint8_t* px = image.LockPixels();
  // A repeating ramp: sample 51 is 255, and sample 52 wraps from 260 to 4.
  for (int i = 0; i < 12 * 8 * 3; ++i) px[i] = static_cast<std::uint8_t>(i * 5);
  image.UnlockPixels();
  ASSERT_EQ(image.SaveFile(In("plain.bmp"), kImageTypeBmp, PasswordKey{}, KrnFileId{}), kErrNone);
  const std::string transparent = Corpus("png/pngsuite-basn6a08.png", "transparent.png");
  const std::string photo = Corpus("jpeg/pillow-exif_gps.jpg", "photo.jpg");
  // Decoded before the run, because --remove-originals takes this file away and there would be
  // nothing left to compare with.
  const Decoded plain = Decode(In("plain.bmp"));
  ToolRun run = Tool({"encrypt", In("plain.bmp"), transparent, photo, "-o", Dir("out"),
                      "--password-file", File("pw"), "--remove-originals", "--json"});
  // Two originals were kept although their removal was asked for, and that alone makes the status
  // 1: the kept files were converted too.
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_FALSE(fs::exists(In("plain.bmp")));
  EXPECT_EQ(Decode(Out("plain.krn"), "batch password").rgb, plain.rgb);
  EXPECT_TRUE(Has(run.out, "\"status\":\"converted\"")) << run.out;
  EXPECT_TRUE(Has(run.out, "\"removed\":true")) << run.out;
  EXPECT_TRUE(fs::exists(transparent)) << "its transparency is not in the KRN file";
  EXPECT_TRUE(Has(run.out, "\"status\":\"not-removed\"")) << run.out;
  EXPECT_TRUE(Has(run.err, transparent + ": kept, since its KRN file does not keep all"))
      << run.err;
  EXPECT_TRUE(fs::exists(photo)) << "its camera and date are not in the KRN file";
  EXPECT_TRUE(Has(run.err, photo + ": kept, since its KRN file does not keep its EXIF data"))
      << run.err;
  // What is lost and why a file stays are said in the user's language.
  std::map<std::string, std::string> german = env_;
  // Set in a copy, so that the later calls through Tool(), which pass env_, still give English
  // messages.
  german["LANGUAGE"] = "de";
  // Calls RunTool directly to hand over the German environment. The new output folder keeps the
  // KRN files of the first run from raising the overwrite question.
  run = RunTool({"encrypt", photo, transparent, "-o", Dir("de"), "--password-file", File("pw"),
                 "--remove-originals"},
                german, "");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(Has(run.err, photo + ": behalten, da ihre KRN-Datei ihre EXIF-Daten")) << run.err;
  EXPECT_TRUE(Has(run.err, transparent + ": behalten, da ihre KRN-Datei nicht alles bewahrt"))
      << run.err;
  EXPECT_TRUE(Has(run.err, transparent + ": ihre Transparenz bleibt nicht erhalten")) << run.err;
  // Only when asked for.
  run = Tool({"encrypt", photo, "-o", Dir("again"), "--password-file", File("pw"),
              "--remove-originals", "--even-with-exif"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(fs::exists(photo));
}

TEST_F(KrnToolReadProblemTest, AGifOfFewerColoursThanThePictureIsSaid) {
  CImageObject image;
  ASSERT_EQ(image.CreateBlank(32, 32), kErrNone);
  std::uint8_t* px = image.LockPixels();
  // Column and row each give 32 steps of 8, from 0 to 248, and every pair occurs once: pixel 33 is
  // column 1, row 1 and gets 8 and 8. The third sample stays as CreateBlank left it.
  for (int i = 0; i < 32 * 32; ++i) {  // 1024 colours
    px[3 * i] = static_cast<std::uint8_t>(i % 32 * 8);
    px[3 * i + 1] = static_cast<std::uint8_t>(i / 32 * 8);
  }
  image.UnlockPixels();
  ASSERT_EQ(image.SaveFile(In("many.bmp"), kImageTypeBmp, PasswordKey{}, KrnFileId{}), kErrNone);
  // A new blank image replaces the gradient. With nothing drawn on it, it fits into a GIF palette.
  ASSERT_EQ(image.CreateBlank(32, 32), kErrNone);
  ASSERT_EQ(image.SaveFile(In("few.bmp"), kImageTypeBmp, PasswordKey{}, KrnFileId{}), kErrNone);
  ToolRun run = Tool({"convert", In("many.bmp"), Out("many.gif")});
  // Losing colours is a notice and not an error, so the status stays 0.
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Has(run.err, In("many.bmp") + ": reduced to the 256 colours a GIF file holds"))
      << run.err;
  run = Tool({"convert", In("few.bmp"), Out("few.gif")});
  ASSERT_EQ(run.status, 0) << run.err;
  // Standard error must be quite empty: a picture that loses nothing gets no notice at all.
  EXPECT_EQ(run.err, "");

  // decrypt says it of each file that loses colours, and only of those.
  ASSERT_EQ(Tool({"encrypt", In("many.bmp"), In("few.bmp"), "-o", Dir("krn"), "--password-file",
                  File("pw")})
                .status,
            0);
  // Run with one job and with two, since the notice has to be tied to the right file in both
  // cases. The folders gif1 and gif2 keep the second round from meeting the files of the first.
  for (const char* jobs : {"1", "2"}) {
    SCOPED_TRACE(jobs);
    run = Tool({"decrypt", Dir("krn") + "/many.krn", Dir("krn") + "/few.krn", "-o",
                Dir(std::string("gif") + jobs), "--password-file", File("pw"), "--format", "gif",
                "--json", "-j", jobs});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(run.err, Dir("krn") + "/many.krn: reduced to the 256 colours a GIF file holds"))
        << run.err;
    EXPECT_FALSE(Has(run.err, "few.krn")) << run.err;
    EXPECT_FALSE(Has(run.err, "--format gif")) << "said per file, not once per run";
    // Compares a piece of the JSON text as it stands, so a change in the order of the fields or a
    // new field among them fails here even if the values are right.
    EXPECT_TRUE(Has(run.out,
                    "many.gif\",\"status\":\"converted\",\"error\":0,\"message\":\"\","
                    "\"coloursReduced\":true}"))
        << run.out;
  }
}

TEST_F(KrnToolReadProblemTest, AnImageThatEndsEarlyIsSaidAndStrictRefusesIt) {
  CImageObject image;
  ASSERT_EQ(image.CreateBlank(64, 64), kErrNone);
  std::uint8_t* px = image.LockPixels();
  // 13 * i alone would repeat every 256 samples; i / 191 shifts the pattern as it goes on, so that
  // the rows differ.
  for (int i = 0; i < 64 * 64 * 3; ++i) px[i] = static_cast<std::uint8_t>(i * 13 + i / 191);
  image.UnlockPixels();
  ASSERT_EQ(image.SaveFile(In("whole.jpg"), kImageTypeJpeg, PasswordKey{}, KrnFileId{}), kErrNone);
  const std::string whole = Bytes(In("whole.jpg"));
  // Keeps the first two thirds: of 3000 bytes, 2000 would stay. The beginning is whole, so the
  // file can still be opened and a part of the picture decoded.
  WriteText(In("cut.jpg"), whole.substr(0, whole.size() * 2 / 3));
  // The small "the" matters: this is the notice of a run that goes on, while the refusal under
  // --strict is looked for with a capital "The".
  constexpr const char* kSaid = ": the file ends early";
  for (const char* jobs : {"1", "2"}) {
    SCOPED_TRACE(jobs);
    const std::string out = Dir(std::string("out") + jobs);
    ToolRun run = Tool({"encrypt", In("cut.jpg"), In("whole.jpg"), "-o", out, "--password-file",
                        File("pw"), "--json", "-j", jobs});
    // The cut picture is encrypted all the same, with a notice and status 0.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(run.err, In("cut.jpg") + kSaid)) << run.err;
    EXPECT_FALSE(Has(run.err, In("whole.jpg") + kSaid)) << run.err;
    EXPECT_TRUE(Has(run.out, "\"endedEarly\":true")) << run.out;
    EXPECT_TRUE(fs::exists(out + "/cut.krn"));

    const std::string strict = Dir(std::string("strict") + jobs);
    run = Tool({"encrypt", In("cut.jpg"), In("whole.jpg"), "-o", strict, "--password-file",
                File("pw"), "--strict", "-j", jobs});
    // --strict turns the notice into an error for the cut file only. The batch goes on, so
    // whole.krn is written and the listing holds just that name.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(Has(run.err, In("cut.jpg") + ": The file ends early")) << run.err;
    EXPECT_EQ(Listing(strict), std::vector<std::string>{"whole.krn"});
  }
  // convert follows the same rule for a single file: a notice and an output without --strict, an
  // error and no output with it.
  ToolRun run = Tool({"convert", In("cut.jpg"), Out("cut.png")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Has(run.err, In("cut.jpg") + kSaid)) << run.err;
  run = Tool({"convert", In("cut.jpg"), Out("strict.png"), "--strict"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(Has(run.err, In("cut.jpg") + ": The file ends early")) << run.err;
  EXPECT_FALSE(fs::exists(Out("strict.png")));
}

TEST_F(KrnToolReadProblemTest, TheLibrarysAndTheSealedFormatsWordsAreSaidInGerman) {
  if (testpaths::TestData().empty()) GTEST_SKIP() << "test corpus not present";
  const std::string photo = Corpus("jpeg/pillow-flower.jpg", "photo.jpg");
  const std::string jpeg = Bytes(photo);
  WriteText(In("cut.jpg"), jpeg.substr(0, jpeg.size() * 2 / 3));
  // The first four bytes of the photo followed by 60 zero bytes: it begins like a JPG file but
  // holds no picture.
  WriteText(In("stub.jpg"), jpeg.substr(0, 4) + std::string(60, '\0'));
  ASSERT_EQ(
      Tool({"encrypt", "--sealed", photo, "-o", Dir("out"), "--password-file", File("pw")}).status,
      0);
  // A sealed file keeps the whole name of the original and adds .krs to it, hence photo.jpg.krs.
  const std::string sealed = Bytes(Out("photo.jpg.krs"));
  WriteText(In("cut.krs"), sealed.substr(0, sealed.size() / 2));
  std::map<std::string, std::string> german = env_;
  german["LANGUAGE"] = "de";
  // The cases mix a notice, errors from reading, and commands that need a password but get none.
  // The last two name no password file, and there is no terminal to ask at.
  const struct {
    std::vector<std::string> args;
    std::string told;
  } cases[] = {
      {{"convert", In("cut.jpg"), Out("cut.png")},
       In("cut.jpg") + ": die Datei endet zu früh: Was dem Bild fehlt"},
      {{"convert", In("stub.jpg"), Out("stub.png")}, In("stub.jpg") + ": Ungültige JPG-Datei"},
      {{"decrypt", In("cut.krs"), "-o", Dir("back"), "--password-file", File("pw")},
       In("cut.krs") + ": die versiegelte Datei ist beschädigt oder verändert"},
      {{"encrypt", photo, "-o", Dir("new")}, "Sie müssen ein Passwort für diese Dateien eingeben"},
      {{"convert", photo, Out("p.krn")}, Out("p.krn") + ": eine KRN-Datei braucht ein Passwort"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(c.args, german, "");
    // Only the words are checked, not the status, since the cases do not share one: a cut JPG is
    // still converted, while a stub is refused.
    EXPECT_TRUE(Has(run.err, c.told)) << run.err;
  }
}

}  // namespace
}  // namespace tooltest
