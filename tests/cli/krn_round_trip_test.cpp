// Real files through the tool into KRN and back; one job and four give the
// same files and the same password store.
#include <algorithm>
#include <sstream>

#include "protect/krn_reader.h"
#include "protect/store/password_store_file.h"
#include "tests/cli/tool_fixture.h"

namespace tooltest {
namespace {

// One file of every readable type; the GIF, the 8-bit BMP and PCX and the
// palette PNG go through the colour paths, the JPEG through the lossy one.
const char* const kMixed[] = {
    "bmp/bmpsuite-g-rgb24.bmp",  "bmp/bmpsuite-g-pal8.bmp",  "png/pngsuite-basn2c08.png",
    "png/pngsuite-basn3p08.png", "tga/imagers-top_left.tga", "pcx/kde-rgb-gimp-2.8.10.pcx",
    "pcx/kde-indexed8.pcx",      "tiff/imagers-planar.tiff", "gif/giflib-porsche.gif",
    "jpeg/pillow-hopper.jpg",    "wmf/libwmf-2doorvan.wmf",
};

using KrnToolRoundTripTest = ToolTest;

// Replaces from left to right and resumes the search behind the text just put in, so a `to` that
// contains `from` is not matched again. With "out1/a out1/b" and "out1" to "OUT", the match at 0
// goes, the search resumes at 3 and the next match is at 6. `from` must not be empty, since an
// empty string is found at every position.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::string::size_type at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

TEST_F(KrnToolRoundTripTest, MixedRealFilesToKrnAndBackKeepTheirPixelsAndNames) {
  KORRIN_REQUIRE_TESTDATA();
  std::vector<std::string> args = {"encrypt", "-o", Dir("out") + "/", "--password-file", File("pw"),
                                   "-j",      "4"};
  std::vector<std::string> sources;
  for (const char* file : kMixed) sources.push_back(Corpus(file));
  args.insert(args.end(), sources.begin(), sources.end());
  const ToolRun encrypt = Tool(args);
  ASSERT_EQ(encrypt.status, 0) << encrypt.err;

  fs::create_directories(Dir("back"));
  // Parallel to sources: krnFiles[i] is the target of sources[i]. Only the last extension goes, so
  // kde-rgb-gimp-2.8.10.pcx becomes kde-rgb-gimp-2.8.10.krn. The stems in kMixed all differ, so no
  // two sources want the same target.
  std::vector<std::string> krnFiles;
  for (const std::string& source : sources) {
    krnFiles.push_back(Out(fs::path(source).stem().string() + ".krn"));
  }
  args = {"decrypt", "-o", Dir("back"), "--format", "png", "--password-file", File("pw")};
  args.insert(args.end(), krnFiles.begin(), krnFiles.end());
  const ToolRun decrypt = Tool(args);
  ASSERT_EQ(decrypt.status, 0) << decrypt.err;

  for (std::size_t i = 0; i < sources.size(); ++i) {
    SCOPED_TRACE(sources[i]);
    const Decoded original = Decode(sources[i]);
    // The source's own decoded pixels are the reference for both the KRN file and the PNG, so they
    // must be there first. The JPEG's loss is already in that reference; the way there and back
    // must add none.
    ASSERT_EQ(original.error, kErrNone);
    // The password here must match the text in File("pw"), which the tool encrypted with.
    const Decoded protectedCopy = Decode(krnFiles[i], "batch password");
    EXPECT_EQ(protectedCopy.error, kErrNone);
    EXPECT_EQ(protectedCopy.rgb, original.rgb);
    const Decoded back = Decode(Dir("back") + "/" + fs::path(sources[i]).stem().string() + ".png");
    EXPECT_EQ(back.width, original.width);
    EXPECT_EQ(back.rgb, original.rgb);
    // Without the password the file gives nothing away.
    EXPECT_EQ(Decode(krnFiles[i], "another").error, kErrKrnVersion);
  }
  EXPECT_EQ(Listing(Dir("out")).size(), sources.size());  // nothing else left behind
}

TEST_F(KrnToolRoundTripTest, LosslessOutputTypesGiveTheOriginalPixels) {
  KORRIN_REQUIRE_TESTDATA();
  const std::string source = Corpus("png/pngsuite-basn2c08.png", "photo.png");
  ASSERT_EQ(Tool({"encrypt", source, "-o", Dir("out"), "--password-file", File("pw")}).status, 0);
  const Decoded original = Decode(source);
  // Each pass decrypts the same KRN file and leaves its result in the out folder. The format word
  // doubles as the extension looked for, and photo.webp must stay for the size comparison below.
  for (const char* format : {"bmp", "tga", "pcx", "png", "gif", "jpg", "webp"}) {
    SCOPED_TRACE(format);
    const ToolRun run = Tool({"decrypt", Out("photo.krn"), "-o", Dir("out"), "--format", format,
                              "--password-file", File("pw")});
    ASSERT_EQ(run.status, 0) << run.err;
    const Decoded back = Decode(Out(std::string("photo.") + format));
    ASSERT_EQ(back.error, kErrNone);
    EXPECT_EQ(back.width, original.width);
    // GIF keeps at most 256 colours and JPEG is lossy.
    const bool lossless = std::string(format) != "gif" && std::string(format) != "jpg";
    if (lossless) {
      EXPECT_EQ(back.rgb, original.rgb);
    }
  }
  // WebP without --quality is lossless; with it, lossy and smaller.
  const ToolRun lossy = Tool({"convert", Out("photo.krn"), Out("lossy.webp"), "--quality", "60",
                              "--password-file", File("pw")});
  ASSERT_EQ(lossy.status, 0) << lossy.err;
  // photo.webp is the lossless file from the last pass of the loop, so this has to come after it.
  EXPECT_LT(fs::file_size(Out("lossy.webp")), fs::file_size(Out("photo.webp")));
  // Differing pixels show that --quality took effect: a lossless file would decode to the
  // original.
  EXPECT_NE(Decode(Out("lossy.webp")).rgb, original.rgb);
}

// The targets the store's records name, in record order ("?" for an id no
// file of `folder` has: a file written and then replaced).
std::vector<std::string> RecordedTargets(const std::string& home, const std::string& folder) {
  // Keyed by the raw id bytes. The strings are built from iterators, so a zero byte in an id does
  // not cut the key short.
  std::map<std::string, std::string> byId;
  for (const std::string& name : Listing(folder)) {
    KrnReader reader;
    // A name that does not open is passed over, and one whose id cannot be read adds no entry; a
    // record for it then comes out as "?".
    if (reader.Open(folder + "/" + name) != kErrNone) continue;
    if (reader.ReadMagicAndId() == kErrNone) {
      KrnFileId id;
      reader.GetFileId(id);
      byId[std::string(id.bytes.begin(), id.bytes.end())] = name;
    }
    (void)reader.Close();
  }
  std::vector<StoredPassword> records;
  // The password is the text of the store password file, "store pw", followed directly by the
  // login name "ann". EXPECT and not ASSERT, because a fatal assertion returns without a value and
  // this function must return one.
  EXPECT_TRUE(PasswordStoreFile("Kp", home).ReadStore("store pwann", records));
  std::vector<std::string> names;
  for (const StoredPassword& r : records) {
    auto found = byId.find(std::string(r.fileId.bytes.begin(), r.fileId.bytes.end()));
    // One name for each record, with order and duplicates kept, so comparing two results also
    // compares the order of their stores.
    names.push_back(found == byId.end() ? "?" : found->second);
  }
  return names;
}

TEST_F(KrnToolRoundTripTest, FourJobsWriteWhatOneJobWritesAndRecordTheSameStore) {
  KORRIN_REQUIRE_TESTDATA();
  WriteText(File("store pw"), "store pw\n");
  std::vector<std::string> sources;
  for (const char* file : kMixed) sources.push_back(Corpus(file));
  // Two titles twice (the second gets a name of its own, even under
  // --overwrite all),
  // a missing file and a damaged one.
  sources.push_back(Corpus("bmp/bmpsuite-g-pal4.bmp", "pngsuite-basn2c08.bmp"));
  // Goes in at index 3, behind bmpsuite-g-rgb24.bmp at index 0, whose stem it shares. The two are
  // close enough in the list for four jobs to have both in hand at once.
  sources.insert(sources.begin() + 3, Corpus("pcx/kde-16color.pcx", "bmpsuite-g-rgb24.pcx"));
  sources.push_back(In("missing.tga"));
  WriteText(In("damaged.jpg"),
            Bytes(testpaths::TestData() / "jpeg/pillow-hopper.jpg").substr(0, 40));
  // Lands between pngsuite-basn3p08.png and imagers-top_left.tga, so good files follow a failing
  // one. The list now has 11 + 4 = 15 sources, 13 of which should give a KRN file.
  sources.insert(sources.begin() + 5, In("damaged.jpg"));

  std::map<int, ToolRun> runs;
  // Each run gets a home and an output folder of its own; otherwise the second would meet the
  // files and the store of the first.
  for (int jobs : {1, 4}) {
    const std::string suffix = std::to_string(jobs);
    fs::create_directories(Dir("home" + suffix));
    fs::create_directories(Dir("out" + suffix));
    env_["KORRIN_HOME"] = Dir("home" + suffix);
    std::vector<std::string> args = {"encrypt",
                                     "-o",
                                     Dir("out" + suffix),
                                     "--password-file",
                                     File("pw"),
                                     "--login",
                                     "ann",
                                     "--create-store",
                                     "--login-password-file",
                                     File("store pw"),
                                     "--overwrite",
                                     "all",
                                     "--json",
                                     "-j",
                                     suffix};
    args.insert(args.end(), sources.begin(), sources.end());
    runs[jobs] = Tool(args);
  }
  EXPECT_EQ(runs[1].status, 1);  // the missing and the damaged file
  EXPECT_EQ(runs[4].status, runs[1].status);
  // The output folder differs between the runs by design, so both become "OUT" before the lines
  // are compared. Equality also asks four jobs to report in the same order as one.
  const std::string one = Replaced(runs[1].out, Dir("out1"), "OUT");
  const std::string four = Replaced(runs[4].out, Dir("out4"), "OUT");
  EXPECT_EQ(one, four);
  // One line of JSON for each source, the two failures included.
  EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), static_cast<long>(sources.size()));
  EXPECT_NE(one.find("\"status\":\"read-failed\",\"error\":2"), std::string::npos) << one;

  // ASSERT, since the loop looks for every name from out1 in out4 as well.
  ASSERT_EQ(Listing(Dir("out1")), Listing(Dir("out4")));
  for (const std::string& name : Listing(Dir("out1"))) {
    SCOPED_TRACE(name);
    const Decoded a = Decode(Dir("out1") + "/" + name, "batch password");
    const Decoded b = Decode(Dir("out4") + "/" + name, "batch password");
    EXPECT_EQ(a.error, kErrNone);
    EXPECT_EQ(a.rgb, b.rgb);
  }
  const std::vector<std::string> recorded = RecordedTargets(Dir("home1"), Dir("out1"));
  EXPECT_EQ(recorded, RecordedTargets(Dir("home4"), Dir("out4")));
  // A "?" here would mean that the second of two equal titles took the first one's place under
  // --overwrite all, leaving a record whose file is gone.
  EXPECT_EQ(std::count(recorded.begin(), recorded.end(), "?"), 0) << "no file was replaced";
  EXPECT_EQ(recorded.size(), Listing(Dir("out1")).size());
  EXPECT_EQ(std::count(recorded.begin(), recorded.end(), "pngsuite-basn2c08-2.krn"), 1);
  // The output folder is already "OUT" in `one`, while the source keeps its full path, so the
  // expected text mixes the two.
  EXPECT_NE(one.find("\"message\":\"" + In("pngsuite-basn2c08.bmp") +
                     ": written as OUT/"
                     "pngsuite-basn2c08-2.krn, since OUT/pngsuite-basn2c08.krn was written "
                     "by this run\""),
            std::string::npos)
      << one;

  // Every file opens through the manager alone.
  env_["KORRIN_HOME"] = Dir("home4");
  fs::create_directories(Dir("back"));
  // There is no --password-file here: the file passwords have to come from the store in home4,
  // opened with the login and its password.
  std::vector<std::string> args = {"decrypt",       "-o",      Dir("back"), "--format",
                                   "bmp",           "--login", "ann",       "--login-password-file",
                                   File("store pw")};
  for (const std::string& name : Listing(Dir("out4"))) args.push_back(Dir("out4") + "/" + name);
  const ToolRun decrypt = Tool(args);
  EXPECT_EQ(decrypt.status, 0) << decrypt.err;
  EXPECT_EQ(Listing(Dir("back")).size(), Listing(Dir("out4")).size());
}

}  // namespace
}  // namespace tooltest
