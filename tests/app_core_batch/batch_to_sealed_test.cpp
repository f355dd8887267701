// The batch into sealed files: a picture's bytes as they are, a KRN file's
// pixels as a PNG, a sealed file's content under the run's new key, one key
// for the run that the session keeps, and failures told file by file; and
// sealed files among the sources of the batch out of KRN.
#include "app/core/batch/batch_to_sealed.h"

#include "app/core/batch/batch_from_krn.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/core/password_manager.h"
#include "protect/sealed/sealed_stream.h"
#include "tests/app_core_batch/batch_test_files.h"
#include "tests/support/batch_scripted_ui.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using batchfiles::Bytes;
using batchfiles::Pattern;

// The same password for the KRN sources, for the sealed files and for the runs that must succeed;
// tests that need a wrong one spell out another text.
constexpr const char* kPassword = "batch pw";

// What the sealed file at `path` holds, opened with `password`.
sealed::Status Open(const std::string& path, const char* password, sealed::BufferSink& out) {
  // The string is a named local, so the memory the source points into stays valid until
  // OpenWithPassword returns.
  const std::string bytes = Bytes(path);
  const sealed::MemorySource source(bytes.data(), bytes.size());
  return sealed::OpenWithPassword(password, source, out);
}

// Built from the iterator range, so zero bytes inside a picture are kept and the result compares
// directly with what Bytes() reads from disk.
std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Sources and results get separate folders, so a test can list everything the batch wrote without
// its own inputs in the way. GoogleTest builds a new fixture for each test, which gives each one a
// fresh user interface and password manager.
class BatchToSealedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    in_ = scratch_.path() / "in";
    out_ = scratch_.path() / "out";
    fs::create_directories(in_);
    fs::create_directories(out_);
  }
  std::string In(const std::string& name) const { return (in_ / name).string(); }
  std::string Out(const std::string& name) const { return (out_ / name).string(); }

  testpaths::ScratchDir scratch_;
  fs::path in_;
  fs::path out_;
  ScriptedBatchUi ui_;
  PasswordManager manager_;
};

TEST_F(BatchToSealedTest, PicturesKeepTheirBytesKrnFilesBecomePngsSealedFilesAreResealed) {
  const std::string png = In("a.png");
  const std::string krn = In("b.krn");
  ASSERT_EQ(batchfiles::Write(png, 1), kErrNone);
  ASSERT_EQ(batchfiles::Write(krn, 2, kPassword), kErrNone);
  // A sealed file of an earlier run, under the same password.
  ScriptedBatchUi earlier;
  // The output folder is the input folder here, so the sealed copy lands beside its source, ready
  // to serve as a source itself.
  ASSERT_EQ(ConvertToSealed(earlier, &manager_, {png}, in_.string(), kPassword, false).stop,
            BatchStop::None);
  const std::string resealed = In("a.png.krs");
  // Under its first name it would claim the target a.png.krs in the output folder, which a.png
  // needs too, as a sealed source keeps its name.
  fs::rename(resealed, In("old.krs"));
  // Drops the key of the earlier run: old.krs then has to be opened by the password, and the check
  // at the end of the test can only see a key that the second run left.
  manager_.SessionSealedKeys().Clear();

  const BatchOutcome outcome =
      ConvertToSealed(ui_, &manager_, {png, krn, In("old.krs")}, out_.string(), kPassword, false);
  EXPECT_EQ(outcome.stop, BatchStop::None);
  ASSERT_EQ(outcome.files.size(), 3u);
  for (const BatchFileResult& file : outcome.files) {
    EXPECT_EQ(file.status, BatchFileStatus::Converted) << file.source;
  }
  EXPECT_EQ(outcome.files[0].target, Out("a.png.krs"));
  EXPECT_EQ(outcome.files[1].target, Out("b.krs")) << "a KRN file's title, as it becomes a PNG";
  EXPECT_EQ(outcome.files[2].target, Out("old.krs")) << "a sealed file keeps its name";
  // The progress must have reached its end, not stopped at the start of the last file.
  EXPECT_EQ(ui_.position, ui_.range);

  sealed::BufferSink a;
  ASSERT_EQ(Open(Out("a.png.krs"), kPassword, a), sealed::Status::Ok);
  EXPECT_EQ(Text(a.bytes), Bytes(png)) << "the bytes as they are";
  EXPECT_EQ(a.metadata.name, "a.png");
  EXPECT_EQ(a.metadata.type, "image/png");
  sealed::BufferSink b;
  ASSERT_EQ(Open(Out("b.krs"), kPassword, b), sealed::Status::Ok);
  EXPECT_EQ(b.metadata.name, "b.png");
  const std::string inside = Out("b-inside.png");
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // Read decodes it. Pixels are compared, since the encoded bytes have no source to be compared
  // with.
  std::ofstream(inside, std::ios::binary) << Text(b.bytes);
  EXPECT_EQ(batchfiles::Read(inside), Pattern(2)) << "the KRN file's pixels, losslessly";
  sealed::BufferSink c;
  // One opening must give the PNG itself: sealing the old file whole would leave a sealed file
  // inside the new one.
  ASSERT_EQ(Open(outcome.files[2].target, kPassword, c), sealed::Status::Ok);
  EXPECT_EQ(Text(c.bytes), Bytes(png)) << "what the sealed file held";
  EXPECT_FALSE(manager_.SessionSealedKeys().Empty()) << "the run's key stays for the session";
}

TEST_F(BatchToSealedTest, AWrongPasswordOrAMissingFileFailsThatFileAlone) {
  const std::string krn = In("k.krn");
  ASSERT_EQ(batchfiles::Write(krn, 3, "another"), kErrNone);
  const std::string png = In("p.png");
  ASSERT_EQ(batchfiles::Write(png, 4), kErrNone);
  // The good picture comes last, so its success shows that the batch went on after both failures.
  const BatchOutcome outcome = ConvertToSealed(ui_, &manager_, {krn, In("missing.png"), png},
                                               out_.string(), kPassword, false);
  EXPECT_EQ(outcome.stop, BatchStop::None);
  EXPECT_EQ(outcome.files[0].status, BatchFileStatus::LoadFailed);
  EXPECT_EQ(outcome.files[1].status, BatchFileStatus::LoadFailed);
  EXPECT_EQ(outcome.files[2].status, BatchFileStatus::Converted);
  EXPECT_EQ(ui_.errors.size(), 2u);
  EXPECT_FALSE(fs::exists(Out("k.krs")));
  EXPECT_FALSE(fs::exists(Out("missing.png.krs")));
  // Listing the folder also catches leftovers under names the test does not foresee, such as
  // temporary files. With one entry expected, the unspecified order of the iterator does not
  // matter.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(out_)) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"p.png.krs"}) << "nothing else written";
}

TEST_F(BatchToSealedTest, TheBatchOutOfKrnConvertsSealedFilesToo) {
  const std::string bmp = In("a.bmp");
  const std::string krn = In("b.krn");
  ASSERT_EQ(batchfiles::Write(bmp, 5), kErrNone);
  ASSERT_EQ(batchfiles::Write(krn, 6, kPassword), kErrNone);
  ScriptedBatchUi sealing;
  ASSERT_EQ(ConvertToSealed(sealing, &manager_, {bmp}, in_.string(), kPassword, false).stop,
            BatchStop::None);
  manager_.SessionSealedKeys().Clear();
  const std::string sealedFile = In("a.bmp.krs");

  BatchOptions parallel;
  // More jobs than sources, so the sealed file and the KRN file may be converted at the same time.
  parallel.jobs = 4;
  BatchOutcome outcome = ConvertFromKrn(ui_, &manager_, {sealedFile, krn}, out_.string(), kPassword,
                                        false, false, kImageTypePng, parallel);
  EXPECT_EQ(outcome.stop, BatchStop::None);
  ASSERT_EQ(outcome.files.size(), 2u);
  EXPECT_EQ(outcome.files[0].status, BatchFileStatus::Converted);
  EXPECT_EQ(outcome.files[0].target, Out("a.png")) << "titled after the file it holds";
  EXPECT_EQ(batchfiles::Read(Out("a.png")), Pattern(5));
  EXPECT_EQ(batchfiles::Read(Out("b.png")), Pattern(6));

  // Another password and no prompt: the file fails with the password's error.
  manager_.SessionSealedKeys().Clear();
  ScriptedBatchUi wrong;
  // Writes to the scratch folder itself, so the a.png already in the output folder plays no part
  // in this failure.
  outcome = ConvertFromKrn(wrong, &manager_, {sealedFile}, scratch_.path().string(), "other", false,
                           false, kImageTypePng);
  EXPECT_EQ(outcome.files[0].status, BatchFileStatus::LoadFailed);
  ASSERT_EQ(wrong.errors.size(), 1u);
  EXPECT_EQ(wrong.errors[0].second, kErrKrnVersion);

  // With the retry prompt: the right password opens it, Skip passes it over.
  for (const RetryAnswer answer : {RetryAnswer::Retry, RetryAnswer::Skip}) {
    // A key kept from before could open the file without asking, and the prompt would then go
    // untested.
    manager_.SessionSealedKeys().Clear();
    // An a.png from the first conversion or from the Retry round would otherwise still be there
    // when the Skip round checks that none exists.
    fs::remove_all(Out(""));
    fs::create_directories(out_);
    ScriptedBatchUi asked;
    // Both rounds are handed the right password, so a Skip must leave the file unopened even with
    // that password at hand.
    asked.prompts.retryAnswers.push_back({answer, kPassword});
    outcome = ConvertFromKrn(asked, &manager_, {sealedFile}, out_.string(), "other", false, true,
                             kImageTypePng);
    EXPECT_EQ(asked.prompts.retryQuestions, std::vector<std::string>{sealedFile});
    // Passing over at the prompt has its own status, apart from the LoadFailed that the run
    // without a prompt reports.
    EXPECT_EQ(outcome.files[0].status, answer == RetryAnswer::Retry
                                           ? BatchFileStatus::Converted
                                           : BatchFileStatus::PasswordRefused);
    EXPECT_EQ(fs::exists(Out("a.png")), answer == RetryAnswer::Retry);
  }
}

}  // namespace
