// Sealed files through the tool: every type the project reads, and a file it
// cannot decode, sealed and restored byte for byte under their names; wrong
// passwords and altered files refused with nothing written; conversions in
// and out by extension.
#include <sys/stat.h>

#include "tests/cli/tool_fixture.h"

namespace tooltest {
namespace {

using KrnSealedTest = ToolTest;

const char* const kEveryReadType[] = {
    "bmp/bmpsuite-g-rgb24.bmp",    "png/pngsuite-basn3p08.png", "tga/imagers-top_left.tga",
    "pcx/kde-rgb-gimp-2.8.10.pcx", "tiff/imagers-planar.tiff",  "gif/giflib-porsche.gif",
    "jpeg/pillow-hopper.jpg",      "wmf/libwmf-2doorvan.wmf",
};

unsigned Mode(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

TEST_F(KrnSealedTest, EveryTypeAndUndecodableBytesComeBackIdenticalUnderTheirNames) {
  KORRIN_REQUIRE_TESTDATA();
  std::vector<std::string> sources;
  for (const char* file : kEveryReadType) sources.push_back(Corpus(file));
  // The types of the newer readers, from the tree's own fixtures.
  for (const char* file : {"blocks.heic", "blocks.avif", "blocks.webp", "blocks.jxl"}) {
    const fs::path from = testpaths::Fixtures() / "modern" / file;
    if (!fs::exists(from)) continue;
    sources.push_back(In(file));
    fs::copy_file(from, sources.back(), fs::copy_options::overwrite_existing);
  }
  sources.push_back(In("notes.bin"));
  WriteText(sources.back(), std::string("\x00\x01 not a picture \xff", 19));
  sources.push_back(In("empty"));
  WriteText(sources.back(), "");

  std::vector<std::string> args = {"encrypt",  "--sealed",        "-o",
                                   Dir("out"), "--password-file", File("pw")};
  args.insert(args.end(), sources.begin(), sources.end());
  ToolRun run = Tool(args);
  ASSERT_EQ(run.status, 0) << run.err;
  for (const std::string& source : sources) {
    const std::string sealed = Out(fs::path(source).filename().string() + ".krs");
    ASSERT_TRUE(fs::exists(sealed)) << sealed;
    // The header, one tag and the texts: the same size plus a little.
    EXPECT_LT(fs::file_size(sealed) - fs::file_size(source), 256u) << sealed;
  }

  fs::create_directories(Dir("back"));
  args = {"decrypt", "-o", Dir("back"), "--password-file", File("pw")};
  for (const std::string& source : sources) {
    args.push_back(Out(fs::path(source).filename().string() + ".krs"));
  }
  run = Tool(args);
  ASSERT_EQ(run.status, 0) << run.err;
  for (const std::string& source : sources) {
    const std::string back = Dir("back") + "/" + fs::path(source).filename().string();
    EXPECT_EQ(Bytes(back), Bytes(source)) << back;
    EXPECT_EQ(Mode(back), 0600u) << back;
  }
}

TEST_F(KrnSealedTest, WrongPasswordsAndAlteredFilesAreRefusedWithNothingWritten) {
  const std::string source = In("letter.txt");
  WriteText(source, std::string(300000, 'x'));
  ASSERT_EQ(
      Tool({"encrypt", "--sealed", "-o", Dir("out"), "--password-file", File("pw"), source}).status,
      0);
  const std::string sealed = Out("letter.txt.krs");
  const std::string bytes = Bytes(sealed);
  std::string flipped = bytes;
  flipped[flipped.size() - 5] ^= 1;  // in the second chunk: the first is whole
  WriteText(In("flipped.krs"), flipped);
  WriteText(In("cut.krs"), bytes.substr(0, 104 + 262144 + 16));
  WriteText(In("empty.krs"), "");
  WriteText(In("magic.krs"), bytes.substr(0, 5));
  WriteText(File("wrong"), "not the password\n");

  fs::create_directories(Dir("back"));
  ToolRun run = Tool({"decrypt", "-o", Dir("back"), "--password-file", File("wrong"), sealed});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("letter.txt.krs: wrong password"), std::string::npos) << run.err;
  run = Tool({"decrypt", "-o", Dir("back"), "--password-file", File("pw"), In("flipped.krs"),
              In("cut.krs"), In("empty.krs"), In("magic.krs")});
  EXPECT_EQ(run.status, 1);
  // Named as sealed files, these are told as what they are, not as KRN files.
  EXPECT_NE(run.err.find("empty.krs: an empty file\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("magic.krs: a Korrin sealed file cut short\n"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("flipped.krs: the sealed file is damaged or altered"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("cut.krs: the sealed file is damaged or altered"), std::string::npos)
      << run.err;
  EXPECT_TRUE(Listing(Dir("back")).empty());

  // The clear header reads without a password.
  run = Tool({"info", "--json", sealed});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\"format\":\"sealed\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"memoryKiB\":131072"), std::string::npos) << run.out;
  EXPECT_EQ(Tool({"info", In("cut.krs")}).status, 1);
}

TEST_F(KrnSealedTest, ConvertSealsAnyFileAndOpensSealedOnesByExtension) {
  KORRIN_REQUIRE_TESTDATA();
  const std::string jpeg = Corpus("jpeg/pillow-hopper.jpg", "photo.jpg");
  env_["KRN_PASSWORD"] = "convert password";
  ToolRun run = Tool({"convert", jpeg, Out("photo.krs")});
  ASSERT_EQ(run.status, 0) << run.err;
  // Into its own type: the bytes as they were sealed; into another: decoded.
  ASSERT_EQ(Tool({"convert", Out("photo.krs"), Out("same.jpg")}).status, 0);
  EXPECT_EQ(Bytes(Out("same.jpg")), Bytes(jpeg));
  run = Tool({"convert", Out("photo.krs"), Out("photo.png")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Decode(Out("photo.png")).rgb, Decode(jpeg).rgb);
  EXPECT_EQ(Mode(Out("photo.png")), 0600u);
  // A KRN file moves over as a lossless PNG of its pixels.
  ASSERT_EQ(Tool({"convert", jpeg, Out("photo.krn")}).status, 0);
  run = Tool({"convert", Out("photo.krn"), Out("moved.krs")});
  ASSERT_EQ(run.status, 0) << run.err;
  fs::create_directories(Dir("moved"));
  ASSERT_EQ(Tool({"decrypt", "-o", Dir("moved"), Out("moved.krs")}).status, 0);
  EXPECT_EQ(Decode(Dir("moved") + "/photo.png").rgb,
            Decode(Out("photo.krn"), "convert password").rgb);
  // A KRN file's password is not asked for a sealed source.
  env_["KRN_PASSWORD"] = "wrong";
  run = Tool({"convert", Out("photo.krs"), Out("wrong.png")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("wrong password"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(Out("wrong.png")));
}

TEST_F(KrnSealedTest, StandardInputIsSealedAsStdinAndNamedDash) {
  // Standard input is kept in a temporary file; its name must not travel
  // into the sealed file, the target or the tool's lines.
  const std::string png =
      Bytes((testpaths::Fixtures() / "modern" / "blocks.webp.expected.png").string());
  const struct {
    std::string bytes;
    std::string name;
  } kCases[] = {{png, "stdin.png"}, {"a letter, no picture\n", "stdin"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Dir("out"));
    fs::remove_all(Dir("back"));
    ToolRun run = Tool(
        {"encrypt", "--sealed", "-", "-o", Dir("out"), "--password-file", File("pw"), "--json"},
        c.bytes);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"source\":\"-\""), std::string::npos) << run.out;
    const std::string sealed = Out(c.name + ".krs");
    ASSERT_TRUE(fs::exists(sealed)) << run.out;

    run = Tool({"info", "-"}, Bytes(sealed));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, 2), "-\n") << run.out;

    run = Tool({"decrypt", "-", "-o", Dir("back"), "--password-file", File("pw"), "-v"},
               Bytes(sealed));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Bytes(Dir("back") + "/" + c.name), c.bytes);
    for (const std::string& text : {run.out, run.err}) {
      EXPECT_EQ(text.find("krn-in"), std::string::npos) << text;
    }
  }
}

// A target in the way with nobody to ask is "exists", in the JSON and the
// summary, as for KRN files, and the run fails.
TEST_F(KrnSealedTest, ConvertSealsStandardInput) {
  const std::string png =
      Bytes((testpaths::Fixtures() / "modern" / "blocks.webp.expected.png").string());
  ToolRun run = Tool({"convert", "-", Out("piped.krs"), "--password-file", File("pw")}, png);
  ASSERT_EQ(run.status, 0) << run.err;
  run = Tool({"decrypt", Out("piped.krs"), "-o", Dir("back"), "--password-file", File("pw")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Bytes(Dir("back") + "/stdin.png"), png);

  // And into standard output, named by --format.
  run = Tool({"convert", "-", "-", "--format", "krs", "--password-file", File("pw")}, png);
  ASSERT_EQ(run.status, 0) << run.err;
  WriteText(In("piped-out.krs"), run.out);
  fs::remove_all(Dir("back"));
  run = Tool({"decrypt", In("piped-out.krs"), "-o", Dir("back"), "--password-file", File("pw")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Bytes(Dir("back") + "/stdin.png"), png);
}

// -r mirrors the source folders for sealed files as for KRN files, both
// ways, and each file's outcome is one word of the KRN files' own.
TEST_F(KrnSealedTest, FoldersAreMirroredAndOutcomesAreTheKrnFilesWords) {
  fs::create_directories(In("tree/deep"));
  WriteText(In("tree/a.txt"), "top");
  WriteText(In("tree/deep/b.txt"), "deep");
  ToolRun run = Tool(
      {"encrypt", "--sealed", "-r", In("tree"), "-o", Dir("out"), "--password-file", File("pw")});
  // Only pictures are taken from folders; text files are passed over.
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string bmp = In("tree/deep/c.bmp");
  WriteText(bmp, Bytes((testpaths::Fixtures() / "modern" / "blocks.webp.expected.png").string()));
  run = Tool(
      {"encrypt", "--sealed", "-r", In("tree"), "-o", Dir("out"), "--password-file", File("pw")});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string sealed = Out("tree/deep/c.bmp.krs");
  ASSERT_TRUE(fs::exists(sealed)) << run.err;
  run = Tool({"decrypt", "-r", Dir("out"), "-o", Dir("back"), "--password-file", File("pw")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Bytes(Dir("back") + "/out/tree/deep/c.bmp"), Bytes(bmp));

  WriteText(File("wrong"), "not it\n");
  WriteText(In("damaged.krs"), Bytes(sealed).substr(0, 200));
  fs::create_directories(Dir("blocked"));
  fs::create_directories(Dir("blocked") + "/c.bmp");  // a folder where the file would go
  run = Tool({"decrypt", "--json", sealed, "-o", Dir("blocked"), "--password-file", File("wrong")});
  EXPECT_NE(run.out.find("\"status\":\"wrong-password\""), std::string::npos) << run.out;
  run = Tool({"decrypt", "--json", sealed, In("damaged.krs"), "-o", Dir("blocked"),
              "--password-file", File("pw"), "--overwrite", "all"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("\"status\":\"write-failed\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"status\":\"read-failed\""), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("\"failed\""), std::string::npos) << run.out;
}

TEST_F(KrnSealedTest, ATargetThatExistsWithNobodyToAskIsExists) {
  const std::string source = In("letter.txt");
  WriteText(source, "dear reader");
  const std::vector<std::string> seal = {"encrypt",  "--sealed",        source,     "-o",
                                         Dir("out"), "--password-file", File("pw"), "--json"};
  const std::vector<std::string> restore = {
      "decrypt", Out("letter.txt.krs"), "-o", Dir("back"), "--password-file", File("pw"), "--json"};
  for (const auto& args : {seal, restore}) {
    SCOPED_TRACE(args[0]);
    ASSERT_EQ(Tool(args).status, 0);
    const ToolRun again = Tool(args);
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.out.find("\"status\":\"exists\""), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("already exists"), std::string::npos) << again.out;
    EXPECT_NE(again.err.find("1 file: 0 converted, 1 exists"), std::string::npos) << again.err;
  }
  EXPECT_EQ(Bytes(Dir("back") + "/letter.txt"), "dear reader");
}

TEST_F(KrnSealedTest, ThePasswordManagerKeepsTheRunsKeyNotItsPassword) {
  const std::string a = In("a.txt"), b = In("b.txt");
  WriteText(a, "first");
  WriteText(b, "second");
  WriteText(File("login"), "manager password\n");
  const std::vector<std::string> login = {"--login", "ann", "--login-password-file", File("login")};
  std::vector<std::string> args = {
      "encrypt",        "--sealed",         "-o", Dir("out"), "--password-file", File("pw"),
      "--create-store", "--add-to-manager", a,    b};
  args.insert(args.end(), login.begin(), login.end());
  ToolRun run = Tool(args);
  ASSERT_EQ(run.status, 0) << run.err;
  // Its own store, whose name tells nothing of the password, holding a key
  // and not the password's text.
  std::string store;
  for (const auto& e : fs::directory_iterator(Dir("home"))) {
    if (e.path().extension() == ".kss") store = e.path().string();
  }
  ASSERT_FALSE(store.empty());
  EXPECT_EQ(Mode(store), 0600u);
  EXPECT_EQ(Bytes(store).find("batch password"), std::string::npos);

  // No password: the manager opens both.
  fs::create_directories(Dir("back"));
  args = {"decrypt", "-o", Dir("back"), Out("a.txt.krs"), Out("b.txt.krs")};
  args.insert(args.end(), login.begin(), login.end());
  run = Tool(args, "\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Bytes(Dir("back") + "/b.txt"), "second");

  // Another manager password opens neither and says so.
  WriteText(File("login"), "not the manager password\n");
  fs::remove_all(Dir("back"));
  fs::create_directories(Dir("back"));
  run = Tool(args, "\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Listing(Dir("back")).empty());
}

}  // namespace
}  // namespace tooltest
