/*
 * Converts batches of password-protected KRN files to ordinary pictures and checks the outcome for
 * each file along with what the user was shown. A scripted UI stands in for the user: answers are
 * queued before the run, and its events, errors, prompts and progress position are read
 * afterwards. Passwords come from the manager, then the second chance, then the retry prompt.
 * Every test in the suite runs with one job and with four, and must give the same results with
 * both.
 */
#include "app/core/batch/batch_from_krn.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/core/batch/cancel_protocol.h"
#include "app/core/password_manager.h"
#include "imagelib/core/row_threads.h"
#include "tests/app_core_batch/batch_test_files.h"
#include "tests/app_core_batch/save_step_faults.h"
#include "tests/support/batch_scripted_ui.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using batchfiles::Pattern;
using batchfiles::Read;

class BatchFromKrnTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    in_ = scratch_.path() / "in";
    out_ = scratch_.path() / "out";
    fs::create_directories(in_);
    fs::create_directories(out_);
    // These two are globals that outlive a test, so they are reset here to keep one test's
    // remembered password out of the next.
    rememberPassword = false;
    rememberedPassword.clear();
  }

  std::string Krn(const std::string& name, int seed, const std::string& password) {
    const std::string path = (in_ / name).string();
    // A fatal assertion can't be used in a function that returns a value, so a failed write is
    // recorded and the path is returned all the same.
    EXPECT_EQ(batchfiles::Write(path, seed, password), kErrNone) << path;
    return path;
  }
  std::string Out(const std::string& name) const { return (out_ / name).string(); }

  BatchOutcome Run(const std::vector<std::string>& files, const std::string& secondChance,
                   PasswordManager* manager = nullptr, bool useManager = false,
                   ImageTypeCode type = kImageTypePng, bool promptForPasswords = true) {
    BatchOptions options;
    // The parameter of the suite is the number of jobs.
    options.jobs = GetParam();
    options.runningFlag = &running_;
    BatchOutcome outcome = ConvertFromKrn(ui_, manager, files, out_.string(), secondChance,
                                          useManager, promptForPasswords, type, options);
    // The running flag must be down again once the call returns, however the batch ended.
    EXPECT_FALSE(running_);
    // One finished entry is expected for each input, even those skipped or never reached. Entries
    // pile up in ui_, so a test that runs a second batch first puts a fresh ScriptedBatchUi in its
    // place.
    EXPECT_EQ(ui_.finished.size(), files.size());
    return outcome;
  }

  testpaths::ScratchDir scratch_;
  fs::path in_, out_;
  ScriptedBatchUi ui_;
  bool running_ = false;
};

TEST_P(BatchFromKrnTest, EveryOutputTypeGetsItsExtensionAndThePixels) {
  const std::string a = Krn("name.krn", 4, "pw");
  const struct {
    ImageTypeCode type;
    const char* extension;
    bool lossless;
  } cases[] = {{kImageTypePng, "png", true},  {kImageTypeBmp, "bmp", true},
               {kImageTypeTga, "tga", true},  {kImageTypePcx, "pcx", true},
               {kImageTypeGif, "gif", false}, {kImageTypeJpeg, "jpg", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extension);
    ui_ = ScriptedBatchUi();
    const BatchOutcome outcome = Run({a}, "pw", nullptr, false, c.type);
    const std::string target = Out(std::string("name.") + c.extension);
    EXPECT_EQ(outcome.files[0].target, target);
    EXPECT_EQ(outcome.files[0].status, BatchFileStatus::Converted);
    const batchfiles::Pixels back = Read(target);
    EXPECT_EQ(back.width, batchfiles::kWidth);
    // GIF and JPEG do not keep the exact pixels, so only the width is checked for them.
    if (c.lossless) {
      EXPECT_EQ(back, Pattern(4));
    }
    // A converted file moves the progress by two steps, one for loading and one for saving.
    EXPECT_EQ(ui_.position, 2);
  }
  EXPECT_EQ(ui_.events.back(), "wait off");
}

// The PNG gets its own status but no error box, no message and no progress: the position of 2
// comes from a.krn alone.
TEST_P(BatchFromKrnTest, NonKrnSourcesArePassedOverSilently) {
  const std::string png = (in_ / "plain.png").string();
  ASSERT_EQ(batchfiles::Write(png, 1), kErrNone);
  const std::string a = Krn("a.krn", 2, "pw");
  const BatchOutcome outcome = Run({png, a}, "pw");
  EXPECT_EQ(outcome.files[0].status, BatchFileStatus::NotKrn);
  EXPECT_EQ(outcome.files[1].status, BatchFileStatus::Converted);
  EXPECT_EQ(ui_.position, 2);
  EXPECT_TRUE(ui_.errors.empty());
  EXPECT_TRUE(ui_.prompts.messages.empty());
}

TEST_P(BatchFromKrnTest, ManagerKeysComeFirstThenTheSecondChanceThenTheRetryPrompt) {
  PasswordManager manager("Kp", scratch_.path().string());
  // Answers the question that the login puts to the user; the messages it leaves are cleared below
  // so that they don't mix with those of the batch.
  ui_.prompts.messageAnswers.push_back(MessageAnswer::Yes);
  ASSERT_TRUE(manager.LoginAs("ann", "pw", ui_.prompts));
  ui_.prompts.messages.clear();

  const std::string known = Krn("known.krn", 1, "only the manager knows");
  const std::string second = Krn("second.krn", 2, "second chance");
  const std::string neither = Krn("neither.krn", 3, "typed later");
  PasswordKey key;
  key.SetFromText("only the manager knows");
  KrnFileId id;
  {
    CImageObject probe;
    // The manager files a password under the id of its file, and this load supplies the id that is
    // passed to AddPassword.
    ASSERT_EQ(probe.LoadFile(known, key, id), kErrNone);
  }
  ASSERT_EQ(manager.AddPassword(known, key, id), AddPasswordResult::Added);

  // Only one answer is queued, because only neither.krn may reach the prompt: the manager's key
  // opens the first file and the second chance opens the second.
  ui_.prompts.retryAnswers.push_back({RetryAnswer::Retry, "typed later"});
  const BatchOutcome outcome = Run({known, second, neither}, "second chance", &manager, true);
  EXPECT_EQ(ui_.prompts.retryQuestions, std::vector<std::string>{neither});
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(outcome.files[i].status, BatchFileStatus::Converted) << i;
    EXPECT_EQ(Read(outcome.files[i].target), Pattern(i + 1)) << i;
  }
  // The manager is asked about every file, including the two it has no key for.
  EXPECT_EQ(ui_.Count("status Looking for password..."), 3);
  EXPECT_EQ(manager.Records().size(), 1U);  // nothing is added by this conversion
}

// One answer to the retry prompt and what must follow from it: the status of both files, the
// number of error boxes, the final progress position and how the batch stopped.
struct RetryCase {
  const char* name;
  std::pair<RetryAnswer, std::string> answer;
  BatchFileStatus first;
  int errors;
  int position;
  BatchStop stop;
  BatchFileStatus second;
};

TEST_P(BatchFromKrnTest, TheRetryPromptsThreeAnswers) {
  const std::vector<RetryCase> cases = {
      {"cancel skips without a message",
       {RetryAnswer::Skip, ""},
       BatchFileStatus::PasswordRefused,
       0,
       2,
       BatchStop::None,
       BatchFileStatus::Converted},
      {"ok with the right password",
       {RetryAnswer::Retry, "right"},
       BatchFileStatus::Converted,
       0,
       4,
       BatchStop::None,
       BatchFileStatus::Converted},
      {"ok with a wrong password shows the error",
       {RetryAnswer::Retry, "wrong again"},
       BatchFileStatus::LoadFailed,
       1,
       3,
       BatchStop::None,
       BatchFileStatus::Converted},
      {"abort ends the batch after this file",
       {RetryAnswer::Abort, ""},
       BatchFileStatus::Stopped,
       0,
       1,
       BatchStop::Aborted,
       BatchFileStatus::NotReached},
  };
  const std::string first = Krn("first.krn", 1, "right");
  // This file's password is the second chance given to the batch, so it converts without a prompt
  // whenever the batch gets as far as it. Only first.krn depends on the scripted answer.
  const std::string second = Krn("second.krn", 2, "wrong");
  for (const RetryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Output left by the previous case would spoil the check that first.png exists only after a
    // conversion.
    fs::remove_all(out_);
    fs::create_directories(out_);
    ui_ = ScriptedBatchUi();
    ui_.prompts.retryAnswers.push_back(c.answer);
    const BatchOutcome outcome = Run({first, second}, "wrong");
    EXPECT_EQ(ui_.prompts.retryQuestions, std::vector<std::string>{first});
    EXPECT_EQ(outcome.files[0].status, c.first);
    EXPECT_EQ(outcome.files[1].status, c.second);
    EXPECT_EQ(static_cast<int>(ui_.errors.size()), c.errors);
    if (c.errors > 0) {
      // A password that does not fit is reported as kErrKrnVersion, not as a password error of its
      // own.
      EXPECT_EQ(ui_.errors[0], std::make_pair(first, ImageError{kErrKrnVersion}));
    }
    // The second file adds two steps when it is converted. A skipped first file adds none (0 + 2 =
    // 2), a failed retry one (1 + 2 = 3) and a good retry two (2 + 2 = 4). After an abort the
    // position stays at 1.
    EXPECT_EQ(ui_.position, c.position);
    EXPECT_EQ(outcome.stop, c.stop);
    EXPECT_EQ(fs::exists(Out("first.png")), c.first == BatchFileStatus::Converted);
    // The prompt is asked with the busy dialog hidden.
    const auto asked = std::find(ui_.events.begin(), ui_.events.end(), "action Loading...");
    ASSERT_NE(asked, ui_.events.end());
    // The search stops at the first loading event, and the hide must come directly after it, with
    // no other event between.
    EXPECT_EQ(*std::next(asked), "hide");
  }
}

TEST_P(BatchFromKrnTest, EmptySecondChanceGoesStraightToTheRetryPromptWhichStartsRemembered) {
  const std::string a = Krn("a.krn", 1, "pw");
  rememberPassword = true;
  rememberedPassword = "pw";
  // The scripted double answers OK with the text it was handed when given none.
  ui_.prompts.retryAnswers.push_back({RetryAnswer::Retry, "pw"});
  const BatchOutcome outcome = Run({a}, "");
  // The remembered password would have fitted, yet the question is still asked: it is not tried
  // without the user.
  EXPECT_EQ(ui_.prompts.retryQuestions.size(), 1U);
  EXPECT_EQ(outcome.files[0].status, BatchFileStatus::Converted);
  EXPECT_EQ(rememberedPassword, "pw");
}

TEST_P(BatchFromKrnTest, WithoutPromptingAPasswordThatDoesNotFitShowsTheFilesError) {
  const std::string first = Krn("first.krn", 1, "right");
  const std::string second = Krn("second.krn", 2, "wrong");
  // The scripted answer to the error box: false goes on with the batch, true cancels it.
  ui_.errorAnswers = {false};
  const BatchOutcome outcome = Run({first, second}, "wrong", nullptr, false, kImageTypePng, false);
  EXPECT_TRUE(ui_.prompts.retryQuestions.empty());
  ASSERT_EQ(ui_.errors.size(), 1U);
  // With prompting off, the misfit goes straight to the error box, with the same code a failed
  // retry gives.
  EXPECT_EQ(ui_.errors[0], std::make_pair(first, ImageError{kErrKrnVersion}));
  EXPECT_EQ(outcome.files[0].status, BatchFileStatus::LoadFailed);
  EXPECT_EQ(outcome.files[1].status, BatchFileStatus::Converted);
  EXPECT_EQ(ui_.position, 3);

  // Cancel in that box ends the batch.
  fs::remove_all(out_);
  fs::create_directories(out_);
  ui_ = ScriptedBatchUi();
  ui_.errorAnswers = {true};
  const BatchOutcome stopped = Run({first, second}, "wrong", nullptr, false, kImageTypePng, false);
  EXPECT_EQ(stopped.stop, BatchStop::ErrorBox);
  EXPECT_EQ(stopped.files[1].status, BatchFileStatus::NotReached);
  // With four jobs second.krn may already be in work when the box is answered. Even so, nothing of
  // it may be left in the output folder.
  EXPECT_TRUE(fs::is_empty(out_));
}

TEST_P(BatchFromKrnTest, DamagedAndMissingKrnFilesShowErrorsWithoutTheRetryPrompt) {
  const std::string damaged = (in_ / "damaged.krn").string();
  batchfiles::WriteText(damaged, "not a krn file at all, just text");
  const std::string missing = (in_ / "missing.krn").string();
  const std::string cut = Krn("cut.krn", 1, "pw");
  const std::string bytes = batchfiles::Bytes(cut);
  // Half of the file keeps the beginning intact, so the load gets past the check that damaged.krn
  // fails and stops with a read error where the data ends.
  batchfiles::WriteText(cut, bytes.substr(0, bytes.size() / 2));
  const BatchOutcome outcome = Run({damaged, missing, cut}, "pw");
  // A new password can't help with any of these three, so the user must not be asked for one.
  EXPECT_TRUE(ui_.prompts.retryQuestions.empty());
  // The boxes appear in the order of the input list, also when four jobs load the files.
  ASSERT_EQ(ui_.errors.size(), 3U);
  EXPECT_EQ(ui_.errors[0].second, kErrKrnMagic);
  EXPECT_EQ(ui_.errors[1].second, kErrOpenFile);
  EXPECT_EQ(ui_.errors[2].second, kErrReadFile);
  EXPECT_EQ(ui_.position, 3);  // each load advanced once
  EXPECT_TRUE(fs::is_empty(out_));
  // The boxes say what the krn tool says.
  ASSERT_EQ(ui_.prompts.messages.size(), 3U);
  EXPECT_EQ(ui_.prompts.messages[0].text,
            damaged + "\nError : This is not a KRN file, or its beginning is damaged." +
                "\nPress OK To continue");
  EXPECT_EQ(ui_.prompts.messages[1].text,
            missing + "\nError : Unable to open file\nPress OK To continue");
  EXPECT_EQ(ui_.prompts.messages[2].text,
            cut +
                "\nError : The file ends early: it was cut short, as by a copy or a download "
                "that did not finish.\nPress OK To continue");
}

TEST_P(BatchFromKrnTest, ARowThatDoesNotInflateGetsTheRetryPromptLikeAWrongPassword) {
  const std::string damaged = Krn("damaged.krn", 3, "pw");
  // The last bytes of the file are the enciphered deflate stream of the last
  // row: garbled, the header still reads and the row does not inflate.
  std::string bytes = batchfiles::Bytes(damaged);
  // Inverting all the bits makes sure that each of the eight bytes really changes.
  for (std::size_t i = bytes.size() - 8; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>(~bytes[i]);
  batchfiles::WriteText(damaged, bytes);
  // The password was right from the start, so giving it again fails in the same way. Only then
  // does the error box appear, with kErrKrnDecompress.
  ui_.prompts.retryAnswers.push_back({RetryAnswer::Retry, "pw"});
  const BatchOutcome outcome = Run({damaged}, "pw");
  EXPECT_EQ(ui_.prompts.retryQuestions, std::vector<std::string>{damaged});
  ASSERT_EQ(ui_.errors.size(), 1U);
  EXPECT_EQ(ui_.errors[0], std::make_pair(damaged, ImageError{kErrKrnDecompress}));
  ASSERT_FALSE(ui_.prompts.messages.empty());
  // The text stops before the row number, so the test does not depend on which row is reported.
  EXPECT_NE(ui_.prompts.messages.back().text.find(
                "The file is damaged: its password fits (its header reads), but row "),
            std::string::npos)
      << ui_.prompts.messages.back().text;
  EXPECT_EQ(outcome.files[0].status, BatchFileStatus::LoadFailed);
  EXPECT_TRUE(fs::is_empty(out_));
}

TEST_P(BatchFromKrnTest, CancelDuringTheBatchKeepsFinishedFilesAndClearsTheFlag) {
  std::vector<std::string> files;
  for (int i = 0; i < 5; ++i) files.push_back(Krn("k" + std::to_string(i) + ".krn", i, "pw"));
  ui_.onStep = [](int position) {
    // Position 2 is reached when k0 has been loaded and saved, so the cancel comes right after the
    // first finished file.
    if (position == 2) RequestCancel();
  };
  const BatchOutcome outcome = Run(files, "pw");
  EXPECT_EQ(outcome.stop, BatchStop::Cancelled);
  EXPECT_EQ(outcome.files[0].status, BatchFileStatus::Converted);
  EXPECT_TRUE(fs::exists(Out("k0.png")));
  // Files that other jobs had under way at that moment must not appear in the output either.
  for (int i = 1; i < 5; ++i) EXPECT_FALSE(fs::exists(Out("k" + std::to_string(i) + ".png")));
  // The request has to be gone after the batch that it stopped.
  EXPECT_FALSE(IsCancelRequested());
}

TEST_P(BatchFromKrnTest, AFileThatCannotBePutOnDiskIsThatFilesSaveErrorAndLeavesNoTemporaryFile) {
  std::vector<std::string> files;
  for (int i = 0; i < 4; ++i) files.push_back(Krn("k" + std::to_string(i) + ".krn", i, "pw"));
  batchfiles::SaveStepFaults steps;
  // Makes the Seal step fail with EIO for this one target; the other three files save as usual.
  steps.Fail(SaveStep::Seal, Out("k1.png"), EIO);
  const BatchOutcome outcome = Run(files, "pw");
  ASSERT_EQ(ui_.errors.size(), 1U);
  // The error names the target that could not be written, not the KRN source.
  EXPECT_EQ(ui_.errors[0], std::make_pair(Out("k1.png"), ImageError{kErrWriteFile}));
  EXPECT_EQ(outcome.files[1].status, BatchFileStatus::SaveFailed);
  EXPECT_EQ(outcome.files[1].systemError, EIO);
  std::vector<std::string> names;
  // Directory order is not specified, hence the sort. Comparing the whole list shows both that
  // k1.png is missing and that no temporary file stayed behind.
  for (const auto& e : fs::directory_iterator(out_)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"k0.png", "k2.png", "k3.png"}));
  EXPECT_EQ(Read(Out("k3.png")), Pattern(3));
}

// A PNG file's bytes less its tIME chunk, which holds the second the file was
// written and so differs between two writes of the same picture.
std::string PngBytesWithoutTime(const std::string& path) {
  const std::string bytes = batchfiles::Bytes(path);
  constexpr std::size_t kSignature = 8;
  // With fewer than eight bytes the final substr(at) would start past the end and throw, so such
  // input is returned as it is.
  if (bytes.size() < kSignature) return bytes;
  std::string out = bytes.substr(0, kSignature);
  std::size_t at = kSignature;
  while (at + 12 <= bytes.size()) {
    // Plain char may be signed, and a byte above 0x7F would then spread its sign over the higher
    // bits of the length.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    const std::size_t length = (std::size_t{byte(0)} << 24) | (std::size_t{byte(1)} << 16) |
                               (std::size_t{byte(2)} << 8) | byte(3);
    // A chunk is a 4-byte length, most significant byte first, a 4-byte type, the data and a
    // 4-byte checksum. The length counts only the data: a tIME chunk has 7 bytes of it, so 19 are
    // left out.
    const std::size_t whole = 12 + length;
    // A length that runs past the end stops the walk; the rest is then added unchanged by the
    // return, so damage still shows in the comparison.
    if (at + whole > bytes.size()) break;
    if (bytes.compare(at + 4, 4, "tIME") != 0) out += bytes.substr(at, whole);
    at += whole;
  }
  return out + bytes.substr(at);
}

// The threads a file's rows get depend on how many of the batch's jobs still
// have files: all of them for a batch of one file, one each while every job
// is busy, more for the last files. None of that changes a byte written (the
// time the file was written apart).
TEST_P(BatchFromKrnTest, TheThreadsOfAFilesJobNeverChangeTheBytesItWrites) {
  // 2.5 MB of rows, worth many threads.
  constexpr int kBigWidth = 1200;
  constexpr int kBigHeight = 700;
  const std::string big = (in_ / "big.krn").string();
  {
    CImageObject image;
    ASSERT_EQ(image.CreateBlank(kBigWidth, kBigHeight), kErrNone);
    std::uint8_t* px = image.LockPixels();
    for (std::size_t i = 0; i < std::size_t{kBigWidth} * kBigHeight * 3; ++i) {
      // 3600 is the number of bytes in a row (1200 x 3), so i / 3600 is the row number. It changes
      // the values from row to row, so that rows written in the wrong order would alter the file.
      px[i] = static_cast<std::uint8_t>((i * 7 + (i / 3600) * 13 + (i * i) % 251) & 0xFF);
    }
    image.UnlockPixels();
    PasswordKey key;
    key.SetFromText("pw");
    KrnFileId id;
    ASSERT_TRUE(id.Generate(big, "tester"));
    ASSERT_EQ(image.SaveFile(big, kImageTypeKrn, key, id), kErrNone);
  }
  const std::string expected = (scratch_.path() / "one thread.png").string();
  {
    // The limit holds only inside this block: the reference file is made with one row thread, and
    // the batches below run without that limit.
    const rowthreads::RowThreadLimit one(1);
    CImageObject image;
    PasswordKey key;
    key.SetFromText("pw");
    KrnFileId id;
    ASSERT_EQ(image.LoadFile(big, key, id), kErrNone);
    ASSERT_EQ(image.SaveFile(expected, kImageTypePng, {}, id), kErrNone);
  }
  const std::string bytes = PngBytesWithoutTime(expected);
  // Makes sure that the reference really holds picture data, since comparing against an empty or
  // broken one would prove little.
  ASSERT_NE(bytes.find("IDAT"), std::string::npos);

  const BatchOutcome alone = Run({big}, "pw");
  EXPECT_EQ(alone.files[0].status, BatchFileStatus::Converted);
  // Comparing a bool keeps a failure from printing both files in full.
  EXPECT_EQ(PngBytesWithoutTime(Out("big.png")) == bytes, true) << "a batch of one file";

  std::vector<std::string> files{Krn("small.krn", 1, "pw")};
  for (int i = 0; i < 5; ++i) {
    const std::string copy = (in_ / ("big" + std::to_string(i) + ".krn")).string();
    // Copies of the same file must all give the same PNG, so one reference serves for all five.
    fs::copy_file(big, copy);
    files.push_back(copy);
  }
  ui_ = ScriptedBatchUi();
  const BatchOutcome many = Run(files, "pw");
  for (int i = 0; i < 5; ++i) {
    // Index 0 is small.krn, so copy i is found at i + 1.
    EXPECT_EQ(many.files[static_cast<std::size_t>(i) + 1].status, BatchFileStatus::Converted);
    EXPECT_EQ(PngBytesWithoutTime(Out("big" + std::to_string(i) + ".png")) == bytes, true) << i;
  }
}

// One job takes the files in turn and four work side by side; a test added to this suite must hold
// for both.
INSTANTIATE_TEST_SUITE_P(Jobs, BatchFromKrnTest, ::testing::Values(1, 4));

}  // namespace
