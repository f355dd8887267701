// The names the batch commands write: a file that is not written gives its
// name back, a name taken by another process at the same time goes on to
// the next free one, and the tool says where each file went.
#include <sys/stat.h>

#include <future>
#include <set>

#include "tests/cli/tool_fixture.h"

namespace tooltest {
namespace {

using KrnToolNameTest = ToolTest;

// Runs the batch commands where two files want one name, or where folders have to be made, and
// checks which name each result ends up under. The sources are small pictures whose pixels depend
// on a seed, so decoding a KRN file tells which source it came from and not just that a file
// exists. The tests go from one process with several jobs to six processes writing into one
// folder, and end with whole folder trees encrypted and decrypted again.
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string Picture(const std::string& path, ImageTypeCode type, int seed) {
  CImageObject image;
  EXPECT_EQ(image.CreateBlank(8, 6), kErrNone);
  std::uint8_t* px = image.LockPixels();
  // The first byte equals the seed, so pictures with different small seeds always differ. Seed 3
  // gives 3, 6, 9 and so on, wrapped to a byte.
  for (int i = 0; i < 8 * 6 * 3; ++i) px[i] = static_cast<std::uint8_t>(i * seed + seed);
  image.UnlockPixels();
  EXPECT_EQ(image.SaveFile(path, type, PasswordKey{}, KrnFileId{}), kErrNone);
  return path;
}

TEST_F(KrnToolNameTest, ASourceThatFailsDoesNotKeepItsName) {
  // The unreadable file comes first and wants the same name as the good one.
  WriteText(In("photo.bmp"), "not a bitmap at all");
  const std::string png = Picture(In("photo.png"), kImageTypePng, 3);
  for (const char* jobs : {"1", "3"}) {
    // Each job count has its own folder, or the second run would find the photo.krn of the first.
    const std::string out = Dir(std::string("out") + jobs);
    fs::create_directories(out);
    const ToolRun run = Tool({"encrypt", In("photo.bmp"), png, "-o", out, "--password-file",
                              File("pw"), "-j", jobs, "--json"});
    EXPECT_EQ(run.status, 1) << run.err;
    // The name must be photo.krn and not photo-2.krn: the bitmap that failed has to give it up
    // before the good picture settles on a name.
    EXPECT_EQ(Listing(out), std::vector<std::string>{"photo.krn"}) << jobs << ": " << run.out;
    EXPECT_EQ(Decode(out + "/photo.krn", "batch password").rgb, Decode(png).rgb) << jobs;
    EXPECT_FALSE(Has(run.out, "renamedFrom")) << run.out;
  }
}

TEST_F(KrnToolNameTest, ANameThatIsTakenGoesToTheNextFreeNameAndTheToolSaysSo) {
  const std::string first = Picture(In("x.png"), kImageTypePng, 2);
  const std::string second = Picture(In("x.bmp"), kImageTypeBmp, 5);
  ASSERT_EQ(Tool({"encrypt", first, "-o", Dir("out"), "--password-file", File("pw")}).status, 0);
  const ToolRun run = Tool({"encrypt", second, "-o", Dir("out"), "--password-file", File("pw"),
                            "--overwrite", "new-name", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Has(
      run.err, second + ": written as " + Out("x-2.krn") + ", since " + Out("x.krn") + " exists"))
      << run.err;
  EXPECT_TRUE(Has(run.out, "\"target\":\"" + Out("x-2.krn") + "\"")) << run.out;
  EXPECT_TRUE(Has(run.out, "\"renamedFrom\":\"" + Out("x.krn") + "\"")) << run.out;
  // The older file must still hold the first picture, which shows that it was passed over and not
  // replaced.
  EXPECT_EQ(Decode(Out("x.krn"), "batch password").rgb, Decode(first).rgb);
  EXPECT_EQ(Decode(Out("x-2.krn"), "batch password").rgb, Decode(second).rgb);
}

TEST_F(KrnToolNameTest, TheJsonAndTheSummaryGiveEachOutcomeOneWord) {
  const std::string a = Picture(In("a.png"), kImageTypePng, 2);
  WriteText(In("b.png"), "no picture");
  // This takes the target's name before the run. Without --overwrite the tool leaves the file and
  // reports "exists".
  WriteText(Out("a.krn"), "kept");
  const ToolRun run = Tool({"encrypt", a, In("b.png"), "-o", Dir("out"), "--password-file",
                            File("pw"), "--json", "-j", "1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.out, "\"status\":\"exists\"")) << run.out;
  EXPECT_TRUE(Has(run.out, "\"status\":\"read-failed\"")) << run.out;
  // The summary uses the same words as the JSON status, and its parts add up: 0 + 1 + 1 = 2 files.
  EXPECT_TRUE(Has(run.err, "2 files: 0 converted, 1 exists, 1 read-failed")) << run.err;
}

TEST_F(KrnToolNameTest, ProcessesWritingOneNameAtOnceEachKeepTheirFile) {
  // Sources of one title in folders of their own, each converted by its own
  // process into one folder at the same moment, as a parallel recipe runs.
  constexpr int kProcesses = 6;
  std::vector<std::string> sources;
  for (int i = 0; i < kProcesses; ++i) {
    fs::create_directories(In(std::to_string(i)));
    // Seeds run from 1 to 6. Seed 0 would give a picture of zeros only.
    sources.push_back(Picture(In(std::to_string(i) + "/photo.png"), kImageTypePng, i + 1));
  }
  // The outcome depends on timing, so the race is run three times, each in a fresh folder.
  for (int round = 0; round < 3; ++round) {
    const std::string out = Dir("vault" + std::to_string(round));
    fs::create_directories(out);
    std::vector<std::future<ToolRun>> runs;
    for (const std::string& source : sources) {
      // The async policy forces a thread per run; the default may wait until get() and so run them
      // one after another. The source is copied since the loop moves on, while the folder name,
      // captured by reference, outlives the futures, whose destructors wait for their threads.
      runs.push_back(std::async(std::launch::async, [&, source] {
        return Tool({"encrypt", source, "-o", out, "--password-file", File("pw"), "--overwrite",
                     "new-name", "--json", "--quiet"});
      }));
    }
    std::set<std::vector<std::uint8_t>> written;
    for (auto& run : runs) {
      const ToolRun done = run.get();
      EXPECT_EQ(done.status, 0) << done.err;
      const std::string::size_type at = done.out.find("\"target\":\"");
      ASSERT_NE(at, std::string::npos) << done.out;
      // The key with its quotes and colon is 10 characters long, so the path starts at at + 10 and
      // goes to the next quote. That is enough here because these paths hold no escaped
      // characters.
      const std::string target = done.out.substr(at + 10, done.out.find('"', at + 10) - (at + 10));
      written.insert(Decode(target, "batch password").rgb);
    }
    // Equal pixels fold into one entry, so six entries mean that no run's picture was replaced by
    // another's.
    EXPECT_EQ(written.size(), sources.size()) << "every source in a file of its own";
    EXPECT_EQ(Listing(out).size(), sources.size());
  }
}

TEST_F(KrnToolNameTest, RecursiveRunsMirrorTheFoldersAndMissingFoldersAreMade) {
  fs::create_directories(In("photos/2024/june"));
  fs::create_directories(In("photos/.hidden"));
  const std::string a = Picture(In("photos/a.png"), kImageTypePng, 1);
  const std::string b = Picture(In("photos/2024/june/a.bmp"), kImageTypeBmp, 2);
  Picture(In("photos/.hidden/c.png"), kImageTypePng, 3);
  WriteText(In("photos/notes.txt"), "not an image");
  // Neither "new" nor "vault" exists yet, so the tool has to make both levels.
  const std::string vault = Dir("new/vault");
  ToolRun run =
      Tool({"encrypt", "-r", In("photos"), "-o", vault, "--password-file", File("pw"), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The name of the folder given, "photos", is kept as the first level below the target.
  EXPECT_EQ(Decode(vault + "/photos/a.krn", "batch password").rgb, Decode(a).rgb);
  EXPECT_EQ(Decode(vault + "/photos/2024/june/a.krn", "batch password").rgb, Decode(b).rgb);
  EXPECT_FALSE(fs::exists(vault + "/photos/.hidden")) << run.out;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2) << "images only: " << run.out;

  // Out again, into folders of the owner's only.
  const mode_t usual = ::umask(022);
  const std::string back = Dir("back");
  // The tool inherits umask 022, under which new folders would usually get 0755, so the 0700 found
  // below is the tool's own doing. The old mask is put back before the assertion, which may leave
  // the test early.
  run =
      Tool({"decrypt", "-r", vault, "-o", back, "--format", "bmp", "--password-file", File("pw")});
  ::umask(usual);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Decode(back + "/vault/photos/2024/june/a.bmp").rgb, Decode(b).rgb);
  struct stat info {};
  // A folder in the middle of the tree is checked as well as the top one, since the tool makes
  // both.
  ASSERT_EQ(::stat((back + "/vault/photos/2024").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700U);
  ASSERT_EQ(::stat(back.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700U);

  // Without -o each KRN file goes beside its image.
  run = Tool({"encrypt", a, b, "--password-file", File("pw")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Decode(In("photos/2024/june/a.krn"), "batch password").rgb, Decode(b).rgb);
  EXPECT_EQ(Decode(In("photos/a.krn"), "batch password").rgb, Decode(a).rgb);
  EXPECT_TRUE(fs::exists(a)) << "the images stay";
}

}  // namespace
}  // namespace tooltest
