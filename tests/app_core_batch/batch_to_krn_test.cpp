/*
 * Runs ConvertToKrn over real image files in a scratch folder, with one job and again with four,
 * and compares the outcome, the UI's log of events and the files on disk. Source writes a picture
 * whose pixels follow from a seed, Run converts a list of them under one fixed password, and Read
 * decodes a target so that it can be compared with the pattern of the same seed. The scripted UI
 * answers from queues, so answers have to be queued before Run. It also gathers its log across
 * runs, so a test that converts twice puts a fresh ScriptedBatchUi in place in between.
 * SaveStepFaults, the allocation and write faults and the progress hook act on a batch from
 * inside, to fix its timing or make one step fail.
 */
#include "app/core/batch/batch_to_krn.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/core/batch/cancel_protocol.h"
#include "app/core/password_manager.h"
#include "imagelib/core/image_memory.h"
#include "platform/desktop/atomic_file.h"
#include "platform/memory_block.h"
#include "tests/app_core_batch/batch_test_files.h"
#include "tests/app_core_batch/save_step_faults.h"
#include "tests/support/batch_scripted_ui.h"
#include "tests/support/protect_krn_files.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using batchfiles::Pattern;
using batchfiles::Read;
using batchfiles::SaveStepFaults;

// Targets are written under this password, while Source writes with an empty one, so Read needs it
// for targets only.
constexpr const char* kPassword = "batch pw";

// Every test runs with one job and with four: the results must not differ.
class BatchToKrnTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    in_ = scratch_.path() / "in";
    out_ = scratch_.path() / "out";
    fs::create_directories(in_);
    fs::create_directories(out_);
  }

  // The extension of `name` picks the file type. A failed write is reported here but the path is
  // still returned, so the test goes on and may show further failures that follow from it.
  std::string Source(const std::string& name, int seed) {
    const std::string path = (in_ / name).string();
    EXPECT_EQ(batchfiles::Write(path, seed), kErrNone) << path;
    return path;
  }
  std::string Out(const std::string& name) const { return (out_ / name).string(); }
  // The names in the output folder, sorted.
  std::vector<std::string> OutNames() const {
    // The directory iterator gives names in no set order, hence the sort. Nothing is filtered out,
    // so a comparison with this list also finds temporary files left behind.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(out_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Sources n0.bmp ... and their targets n0.krn ... in the output folder.
  void MakeFiles(int count, std::vector<std::string>& files, std::vector<std::string>& targets) {
    // The index serves as the seed too, so targets[i] must decode to Pattern(i). Names are
    // appended, so callers pass empty vectors to keep index and seed together.
    for (int i = 0; i < count; ++i) {
      files.push_back(Source("n" + std::to_string(i) + ".bmp", i));
      targets.push_back(Out("n" + std::to_string(i) + ".krn"));
    }
  }

  // An empty `folder` stands for out_ with a trailing slash, and a folder given by the caller is
  // passed on as it is. A null `budget` leaves the memory limit to the engine.
  BatchOutcome Run(const std::vector<std::string>& files, PasswordManager* manager = nullptr,
                   bool addToManager = false, std::string folder = {},
                   ImageMemoryBudget* budget = nullptr) {
    BatchOptions options;
    options.jobs = GetParam();
    options.memoryBudget = budget;
    options.runningFlag = &running_;
    options.ownerName = "Owner";
    options.names = names_;
    if (folder.empty()) folder = out_.string() + "/";
    BatchOutcome outcome =
        ConvertToKrn(ui_, manager, files, folder, kPassword, addToManager, options);
    // These three hold however the batch ended, by an abort or a cancel as well: the running flag
    // is down, no cancel request is left for the next batch, and each source was reported as
    // finished, even one that was not reached. The last check counts from the start of ui_, which
    // is why a second Run needs a new one.
    EXPECT_FALSE(running_);
    EXPECT_FALSE(IsCancelRequested());
    EXPECT_EQ(ui_.finished.size(), files.size());
    return outcome;
  }

  testpaths::ScratchDir scratch_;
  fs::path in_, out_;
  ScriptedBatchUi ui_;
  // The engine raises this through options.runningFlag while a batch is under way; the cancel test
  // looks at it from inside a step.
  bool running_ = false;
  // Run copies this into the options, so a test that wants exclusive names sets it before calling
  // Run.
  BatchNames names_ = BatchNames::InRun;
};

// Loading and saving count one step each, so ten files give a range of 10 * 2 = 20. The types
// repeat every five files: f0 and f5 are both bmp, but their seeds differ, so a mix-up between
// jobs would show in the pixels.
TEST_P(BatchToKrnTest, TenFilesGiveTenKrnFilesAndTwoStepsEach) {
  std::vector<std::string> files;
  const char* types[] = {"bmp", "png", "tga", "pcx", "tif"};
  for (int i = 0; i < 10; ++i) {
    files.push_back(Source("f" + std::to_string(i) + "." + types[i % 5], i));
  }
  const BatchOutcome outcome = Run(files);
  EXPECT_EQ(outcome.stop, BatchStop::None);
  EXPECT_EQ(ui_.range, 20);
  EXPECT_EQ(ui_.position, 20);
  for (int i = 0; i < 10; ++i) {
    const std::string target = Out("f" + std::to_string(i) + ".krn");
    EXPECT_EQ(outcome.files[i].target, target);  // one separator between folder and name
    EXPECT_EQ(outcome.files[i].status, BatchFileStatus::Converted);
    EXPECT_EQ(Read(target, kPassword), Pattern(i)) << target;
  }
  EXPECT_TRUE(ui_.prompts.overwriteQuestions.empty());
  // The busy dialog lives for the loop: made, shown, closed.
  EXPECT_EQ(ui_.events.front(), "create");
  EXPECT_EQ(ui_.events[1], "range 20");
  EXPECT_EQ(ui_.events[2], "show");
  EXPECT_EQ(ui_.events.back(), "close");
}

// Compares the whole event log, so an extra, missing or swapped event fails here. The dialog names
// the source while loading and the target while saving.
TEST_P(BatchToKrnTest, OneFileShowsItsStepsInOrder) {
  const std::string a = Source("a.bmp", 1);
  Run({a});
  const std::vector<std::string> expected = {"create",
                                             "range 2",
                                             "show",
                                             "file " + a,
                                             "action Loading...",
                                             "step",
                                             "file " + Out("a.krn"),
                                             "action Saving...",
                                             "step",
                                             "close"};
  EXPECT_EQ(ui_.events, expected);
}

TEST_P(BatchToKrnTest, FilesThatCannotBeReadShowTheirErrorAndDoNotAdvance) {
  const std::string missing = (in_ / "missing.bmp").string();
  // The file begins with the PNG signature but has no valid chunk after it, so it opens and then
  // fails in decoding. Only its path is checked below, not its error code.
  const std::string damaged = (in_ / "damaged.png").string();
  batchfiles::WriteText(damaged, "\x89PNG\r\n\x1a\n not really");
  const std::string good = Source("good.gif", 3);
  // The order of the errors is that of the sources, with four jobs too: the missing file comes
  // first although the damaged one may be read at the same time.
  const BatchOutcome outcome = Run({missing, damaged, good});
  ASSERT_EQ(ui_.errors.size(), 2U);
  EXPECT_EQ(ui_.errors[0], std::make_pair(missing, ImageError{kErrOpenFile}));
  EXPECT_EQ(ui_.errors[1].first, damaged);
  EXPECT_EQ(ui_.prompts.messages.at(0).text,
            missing + "\nError : Unable to open file\nPress OK To continue");
  EXPECT_EQ(ui_.prompts.messages.at(0).buttons, MessageButtons::OkCancel);
  EXPECT_NE(std::find(ui_.events.begin(), ui_.events.end(), "error " + missing + " 2 (busy shown)"),
            ui_.events.end());
  // Out of a range of 6, only good.gif moves the bar, by its two steps. The two failed loads add
  // nothing.
  EXPECT_EQ(ui_.position, 2);  // only the readable file advanced
  EXPECT_EQ(outcome.files[0].status, BatchFileStatus::LoadFailed);
  EXPECT_EQ(outcome.files[1].status, BatchFileStatus::LoadFailed);
  EXPECT_EQ(outcome.files[2].status, BatchFileStatus::Converted);
  EXPECT_FALSE(fs::exists(Out("missing.krn")));
  EXPECT_FALSE(fs::exists(Out("damaged.krn")));
}

TEST_P(BatchToKrnTest, CancelInAnErrorBoxStopsTheBatch) {
  const std::string missing = (in_ / "missing.bmp").string();
  const std::string good = Source("good.bmp", 3);
  // One queued `true` makes the UI answer the first error box with Cancel. The good file after it
  // must then stay unwritten, even if another job could already have read it.
  ui_.errorAnswers = {true};
  const BatchOutcome outcome = Run({missing, good});
  EXPECT_EQ(outcome.stop, BatchStop::ErrorBox);
  EXPECT_EQ(outcome.files[1].status, BatchFileStatus::NotReached);
  EXPECT_FALSE(fs::exists(Out("good.krn")));
}

TEST_P(BatchToKrnTest, UnwritableFolderGivesSaveErrorsWithTheBusyDialogHidden) {
  const std::string a = Source("a.bmp", 1);
  const std::string b = Source("b.bmp", 2);
  // The folder is never created and has no trailing slash, so the engine has to add the separator
  // itself. With the default BatchNames::InRun a missing folder is an error; the test with
  // BatchNames::Exclusive further down expects it to be made.
  const std::string folder = (scratch_.path() / "no such folder").string();
  const BatchOutcome outcome = Run({a, b}, nullptr, false, folder);
  ASSERT_EQ(ui_.errors.size(), 2U);
  EXPECT_EQ(ui_.errors[0].first, folder + "/a.krn");
  EXPECT_EQ(ui_.errors[0].second, kErrOpenFile);
  // A load error appears over the visible busy dialog, but for a save error the dialog is hidden
  // first, and the event text records which of the two it was.
  EXPECT_NE(
      std::find(ui_.events.begin(), ui_.events.end(), "error " + folder + "/a.krn 2 (busy hidden)"),
      ui_.events.end());
  EXPECT_EQ(ui_.position, 4);  // a failed save still advances twice
  EXPECT_EQ(outcome.files[0].status, BatchFileStatus::SaveFailed);
  EXPECT_EQ(outcome.files[1].status, BatchFileStatus::SaveFailed);
}

struct OverwriteCase {
  // One scripted run over three sources. The string beside each answer is the new name typed,
  // which is empty for the answers used in this table.
  const char* name;
  std::vector<std::pair<OverwriteAnswer, std::string>> answers;
  // Expected per file a, b, c: 'n' new contents, 'o' old contents, '-' absent.
  std::string targets;
  // How many times the user must be asked, and where the progress bar must stand at the end.
  int questions;
  int position;
  BatchStop stop;
};

// Adds nothing to the fixture, but gives the overwrite tests a suite name of their own, which
// needs its own instantiation at the end of the file.
class BatchToKrnOverwriteTest : public BatchToKrnTest {};

// a.krn and b.krn exist, c.krn does not.
TEST_P(BatchToKrnOverwriteTest, TheSixAnswers) {
  // In the first case a.krn is asked about and kept, b.krn is asked about and replaced, and c.krn
  // is free and raises no question: "onn" with 2 questions. A skipped file still takes its two
  // steps, so the position is 3 * 2 = 6; only an abort at the first question leaves it at 0.
  // UseNewName is covered by the tests that follow.
  const std::vector<OverwriteCase> cases = {
      {"skip this file, then overwrite",
       {{OverwriteAnswer::SkipThisFile, ""}, {OverwriteAnswer::Overwrite, ""}},
       "onn",
       2,
       6,
       BatchStop::None},
      {"abort", {{OverwriteAnswer::Abort, ""}}, "oo-", 1, 0, BatchStop::Aborted},
      {"overwrite all", {{OverwriteAnswer::OverwriteAll, ""}}, "nnn", 1, 6, BatchStop::None},
      {"skip all", {{OverwriteAnswer::SkipAll, ""}}, "oon", 1, 6, BatchStop::None},
      {"overwrite, then skip all",
       {{OverwriteAnswer::Overwrite, ""}, {OverwriteAnswer::SkipAll, ""}},
       "non",
       2,
       6,
       BatchStop::None},
  };
  for (const OverwriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without emptying the folder, c.krn written by one case would be in the way in the next and
    // raise a question the table does not count.
    fs::remove_all(out_);
    fs::create_directories(out_);
    batchfiles::WriteText(Out("a.krn"), "old a");
    batchfiles::WriteText(Out("b.krn"), "old b");
    ui_ = ScriptedBatchUi();
    ui_.prompts.overwriteAnswers.assign(c.answers.begin(), c.answers.end());
    const BatchOutcome outcome = Run({Source("a.png", 1), Source("b.png", 2), Source("c.png", 3)});
    EXPECT_EQ(outcome.stop, c.stop);
    EXPECT_EQ(static_cast<int>(ui_.prompts.overwriteQuestions.size()), c.questions);
    EXPECT_EQ(ui_.position, c.position);
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
      const std::string target = Out(std::string(names[i]) + ".krn");
      switch (c.targets[i]) {
        // The sources have seeds 1 to 3, so file i must hold Pattern(i + 1).
        case 'n': EXPECT_EQ(Read(target, kPassword), Pattern(i + 1)) << target; break;
        case 'o': EXPECT_EQ(batchfiles::Bytes(target), std::string("old ") + names[i]); break;
        default: EXPECT_FALSE(fs::exists(target)) << target;
      }
    }
    // An answer left over would mean the engine asked less often than the script expects.
    EXPECT_TRUE(ui_.prompts.overwriteAnswers.empty());
  }
}

TEST_P(BatchToKrnOverwriteTest, SourcesWithOneTitleGetDistinctNamesAndAreNeverAskedAbout) {
  batchfiles::WriteText(Out("a-2.krn"), "from before");
  batchfiles::WriteText(Out("b.krn"), "old b");
  // b.png's target is in the way, and its new name is one the run wrote.
  ui_.prompts.overwriteAnswers.push_back({OverwriteAnswer::UseNewName, Out("a.krn")});
  const BatchOutcome outcome =
      Run({Source("a.bmp", 1), Source("a.png", 2), Source("a.tga", 3), Source("b.png", 4)});
  EXPECT_EQ(ui_.prompts.overwriteQuestions, std::vector<std::string>{Out("b.krn")});
  // a.bmp takes a.krn. a.png wants the same name, finds a-2.krn on disk from before and gets
  // a-3.krn; a.tga gets a-4.krn. For b.png the user chose a.krn, which this run has written, so it
  // goes to a-5.krn. Its renamedFrom is the chosen a.krn, not b.krn.
  const struct {
    std::string target;
    std::string renamedFrom;
    int pattern;
  } expected[] = {
      {Out("a.krn"), "", 1},
      {Out("a-3.krn"), Out("a.krn"), 2},
      {Out("a-4.krn"), Out("a.krn"), 3},
      {Out("a-5.krn"), Out("a.krn"), 4},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(outcome.files[i].status, BatchFileStatus::Converted);
    EXPECT_EQ(outcome.files[i].target, expected[i].target);
    EXPECT_EQ(outcome.files[i].renamedFrom, expected[i].renamedFrom);
    EXPECT_EQ(Read(expected[i].target, kPassword), Pattern(expected[i].pattern));
  }
  EXPECT_EQ(batchfiles::Bytes(Out("a-2.krn")), "from before");
  EXPECT_EQ(batchfiles::Bytes(Out("b.krn")), "old b");
}

TEST_P(BatchToKrnOverwriteTest, TheViewerAsksAboutAFileOfThisRunAndNeverReplacesIt) {
  // With this set, a clash with a file written earlier in the same run is put to the user too,
  // instead of being settled silently with the next number.
  ui_.asksAboutFilesOfThisRun = true;
  batchfiles::WriteText(Out("c.krn"), "old c");
  ui_.prompts.overwriteAnswers = {
      // a.png: the free name proposed is taken as it stands.
      {OverwriteAnswer::UseNewName, ""},
      // a.tga: Overwrite does not replace a.krn of this run.
      {OverwriteAnswer::Overwrite, ""},
      // c.png: a name of this run typed is asked about again; the next one
      // typed is kept.
      {OverwriteAnswer::UseNewName, Out("a.krn")},
      {OverwriteAnswer::UseNewName, Out("typed.krn")},
  };
  const BatchOutcome outcome =
      Run({Source("a.bmp", 1), Source("a.png", 2), Source("a.tga", 3), Source("c.png", 4)});
  // The third and fourth questions both belong to c.png: the first is about its own target, the
  // second about the a.krn typed in reply.
  EXPECT_EQ(ui_.prompts.overwriteQuestions,
            (std::vector<std::string>{Out("a.krn"), Out("a.krn"), Out("c.krn"), Out("a.krn")}));
  // For a file of this run the proposal is the next free number, as that file must not be
  // replaced. For c.krn, which is older than the run, it is the name itself, which may be
  // overwritten.
  EXPECT_EQ(
      ui_.prompts.overwriteProposals,
      (std::vector<std::string>{Out("a-2.krn"), Out("a-3.krn"), Out("c.krn"), Out("a-4.krn")}));
  // renamedFrom is filled only where the engine departed from the answer: a.tga was told to
  // overwrite a.krn and went to a-3.krn. Names that the user accepted or typed leave it empty.
  const struct {
    std::string target;
    std::string renamedFrom;
    int pattern;
  } expected[] = {
      {Out("a.krn"), "", 1},
      {Out("a-2.krn"), "", 2},
      {Out("a-3.krn"), Out("a.krn"), 3},
      {Out("typed.krn"), "", 4},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(outcome.files[i].status, BatchFileStatus::Converted);
    EXPECT_EQ(outcome.files[i].target, expected[i].target);
    EXPECT_EQ(outcome.files[i].renamedFrom, expected[i].renamedFrom);
    EXPECT_EQ(Read(expected[i].target, kPassword), Pattern(expected[i].pattern));
  }
  ASSERT_EQ(ui_.prompts.messages.size(), 1u) << "the Overwrite answer is told where it went";
  EXPECT_NE(ui_.prompts.messages[0].text.find("a-3.krn"), std::string::npos);
  EXPECT_EQ(batchfiles::Bytes(Out("c.krn")), "old c");
}

// With names made exclusively, a new name that another program took
// meanwhile goes on to the next free one after the name wanted (a-3.krn, not
// a-2-2.krn), and a folder gone from under the target is made again.
TEST_P(BatchToKrnOverwriteTest, ANewNameTakenMeanwhileGoesOnFromTheNameWanted) {
  // The user is asked about a.krn and answers a-2.krn, which exists by then. The engine must leave
  // that file alone and count on to a-3.krn, with a-2.krn noted as the name it moved away from.
  names_ = BatchNames::Exclusive;
  batchfiles::WriteText(Out("a.krn"), "old a");
  batchfiles::WriteText(Out("a-2.krn"), "another program's");
  ui_.prompts.overwriteAnswers.push_back({OverwriteAnswer::UseNewName, Out("a-2.krn")});
  BatchOutcome outcome = Run({Source("a.png", 1)});
  EXPECT_EQ(outcome.files[0].target, Out("a-3.krn"));
  EXPECT_EQ(outcome.files[0].renamedFrom, Out("a-2.krn"));
  EXPECT_EQ(batchfiles::Bytes(Out("a-2.krn")), "another program's");
  EXPECT_EQ(Read(Out("a-3.krn"), kPassword), Pattern(1));

  // Two levels of folders are missing here, so both have to be made before b.krn can be written.
  const std::string gone = (out_ / "gone" / "deeper").string();
  ui_ = ScriptedBatchUi();
  outcome = Run({Source("b.png", 2)}, nullptr, false, gone + "/");
  EXPECT_EQ(outcome.files[0].status, BatchFileStatus::Converted);
  EXPECT_EQ(Read(gone + "/b.krn", kPassword), Pattern(2));
}

TEST_P(BatchToKrnOverwriteTest, UseNewNameWritesThereAndRecordsThatPath) {
  PasswordManager manager("Kp", (scratch_.path() / "store").string());
  fs::create_directories(scratch_.path() / "store");
  // The login and the reply to the message box are queued first, because Login takes them from the
  // scripted prompts.
  ui_.prompts.logins.push_back({true, {"ann", "pw"}});
  ui_.prompts.messageAnswers.push_back(MessageAnswer::Yes);
  ASSERT_TRUE(manager.Login(ui_.prompts));

  batchfiles::WriteText(Out("a.krn"), "old a");
  batchfiles::WriteText(Out("b.krn"), "old b");
  ui_.prompts.overwriteAnswers = {{OverwriteAnswer::UseNewName, Out("renamed.krn")},
                                  {OverwriteAnswer::UseNewName, ""}};  // edit left as it was
  const BatchOutcome outcome = Run({Source("a.png", 1), Source("b.png", 2)}, &manager, true);
  EXPECT_EQ(batchfiles::Bytes(Out("a.krn")), "old a");
  EXPECT_EQ(Read(Out("renamed.krn"), kPassword), Pattern(1));
  EXPECT_EQ(Read(Out("b.krn"), kPassword), Pattern(2));  // unchanged name: overwritten
  // Each record holds the path really written: renamed.krn for the first file, and b.krn for the
  // second, whose name was left unchanged. The records stand in source order.
  ASSERT_EQ(manager.Records().size(), 2U);
  EXPECT_EQ(manager.Records()[0].path, Out("renamed.krn"));
  EXPECT_EQ(manager.Records()[1].path, Out("b.krn"));
  EXPECT_TRUE(outcome.files[0].addedToManager);

  // The recorded key opens the file through the manager.
  PasswordKey key;
  ASSERT_TRUE(manager.LookupPassword(Out("renamed.krn"), key));
  // The manager hands back a key, not the text, so the batch password is turned into a key in the
  // same way before the two are compared.
  PasswordKey batchKey;
  batchKey.SetFromText(kPassword);
  EXPECT_EQ(key, batchKey);
}

// A new name is a file name in the target's folder: one that leads out of
// it, or elsewhere, is refused and the question asked again.
TEST_P(BatchToKrnOverwriteTest, ANewNameOutsideTheFolderIsRefusedAndAskedAgain) {
  batchfiles::WriteText(Out("a.krn"), "old a");
  // Where the first answer would lead: out/../../escaped.krn climbs from the output folder past
  // the scratch folder into its parent.
  const fs::path escaped = scratch_.path().parent_path() / "escaped.krn";
  ui_.prompts.overwriteAnswers = {{OverwriteAnswer::UseNewName, Out("../../escaped.krn")},
                                  {OverwriteAnswer::UseNewName, (in_ / "elsewhere.krn").string()},
                                  {OverwriteAnswer::UseNewName, Out("sub/inner.krn")},
                                  {OverwriteAnswer::UseNewName, Out("fine.krn")}};
  const BatchOutcome outcome = Run({Source("a.png", 1)});
  EXPECT_FALSE(fs::exists(escaped));
  EXPECT_FALSE(fs::exists(in_ / "elsewhere.krn"));
  EXPECT_EQ(batchfiles::Bytes(Out("a.krn")), "old a");
  EXPECT_EQ(Read(Out("fine.krn"), kPassword), Pattern(1));
  EXPECT_EQ(outcome.files[0].status, BatchFileStatus::Converted);
  // Three refusals and one accepted name make four questions and three messages. The refused names
  // climb out of the folder, lie in another one, or lie in a subfolder.
  EXPECT_EQ(ui_.prompts.overwriteQuestions.size(), 4U);
  ASSERT_EQ(ui_.prompts.messages.size(), 3U);
  EXPECT_NE(ui_.prompts.messages[0].text.find("must be a file name in the folder"),
            std::string::npos);
}

TEST_P(BatchToKrnTest, ManagerStepRunsAfterAFailedSaveButNotWithoutLogin) {
  PasswordManager manager("Kp", (scratch_.path()).string());
  const std::string a = Source("a.bmp", 1);
  Run({a}, &manager, true);  // not logged in: nothing to add, no failure
  EXPECT_TRUE(manager.Records().empty());

  // The second half logs in and starts with a new UI, as the first run has already put one entry
  // in `finished`.
  ui_ = ScriptedBatchUi();
  ui_.prompts.messageAnswers.push_back(MessageAnswer::Yes);
  ASSERT_TRUE(manager.LoginAs("bob", "pw", ui_.prompts));
  ui_.prompts.messages.clear();
  // No such folder exists, so the save fails, yet the password is recorded under the path the file
  // would have had.
  const std::string folder = (scratch_.path() / "missing folder").string();
  Run({a}, &manager, true, folder);
  ASSERT_EQ(manager.Records().size(), 1U);
  EXPECT_EQ(manager.Records()[0].path, folder + "/a.krn");
  EXPECT_NE(std::find(ui_.events.begin(), ui_.events.end(), "action Adding password to manager"),
            ui_.events.end());
}

TEST_P(BatchToKrnTest, AStoreThatCannotBeWrittenIsToldForEveryFileAndKeepsItsLength) {
  PasswordManager manager("Kp", scratch_.path().string());
  ui_.prompts.messageAnswers.push_back(MessageAnswer::Yes);
  ASSERT_TRUE(manager.LoginAs("bob", "pw", ui_.prompts));
  // The disk fills 54 bytes into each record.
  platform::SetAtomicWriteFaultForTesting(54);
  const BatchOutcome outcome = Run({Source("a.bmp", 1), Source("b.bmp", 2)}, &manager, true);
  // Cleared before the checks, since AddPassword below writes to the store as well and must
  // succeed there.
  platform::ClearAtomicWriteFaultForTesting();
  // The store and the conversion are judged apart: the KRN file counts as converted although its
  // password could not be recorded, and the reason is kept in managerError for each file.
  for (const BatchFileResult& file : outcome.files) {
    EXPECT_EQ(file.status, BatchFileStatus::Converted) << file.source;
    EXPECT_FALSE(file.addedToManager) << file.source;
    EXPECT_NE(file.managerError.find("could not be written"), std::string::npos)
        << file.managerError;
  }
  // A part of a record left behind would add up to 54 bytes per file, so a size of 10 shows that
  // the failed writes were taken back.
  EXPECT_EQ(fs::file_size(manager.StoreFileName()), 10U);

  // Once there is room again, a record is whole and found after a new login.
  ASSERT_EQ(manager.AddPassword(Out("c.krn"), krnfiles::KeyOf("c"), KrnFileId{}),
            AddPasswordResult::Added);
  // Logging out and in again shows that the record is in the store and can be read back, not just
  // held in the manager's memory.
  manager.Logout();
  ASSERT_TRUE(manager.LoginAs("bob", "pw", ui_.prompts));
  EXPECT_EQ(manager.Records().size(), 1U);
}

TEST_P(BatchToKrnTest, ParallelJobsKeepTheImagesInFlightWithinTheMemoryBudget) {
  if (GetParam() == 1) GTEST_SKIP() << "one job decodes one image at a time";
  // Pictures whose images outweigh the small blocks of a conversion.
  constexpr int kSide = 256;
  // One picture is 256 * 256 * 3 = 196608 bytes, against 12 * 8 * 3 = 288 for those that Source
  // writes, so the number of images held at once decides the peak.
  std::vector<std::string> files;
  for (int i = 0; i < 8; ++i) {
    CImageObject picture;
    ASSERT_EQ(picture.CreateBlank(kSide, kSide), kErrNone);
    files.push_back((in_ / ("m" + std::to_string(i) + ".bmp")).string());
    ASSERT_EQ(picture.SaveFile(files.back(), kImageTypeBmp, PasswordKey{}, KrnFileId{}), kErrNone);
  }
  // With no room at all the files go one at a time: the peak is what one
  // file takes (its image reckoned at its decode cost, and every block it
  // allocates beyond that).
  ImageMemoryBudget none(1);
  (void)Run(files, nullptr, false, {}, &none);
  // The cost of one file is measured rather than worked out, so the limits below follow the engine
  // if its own use of memory changes.
  const std::size_t oneFile = none.Peak();
  const std::size_t image = std::size_t{kSide} * kSide * 3;
  EXPECT_GE(oneFile, DecodeCost(image));
  // Room for one file and a half: never two images at once.
  ui_ = ScriptedBatchUi();
  // The second run writes to another folder, because the targets of the first would otherwise
  // raise overwrite questions.
  fs::create_directories(scratch_.path() / "again");
  ImageMemoryBudget budget(oneFile + oneFile / 2);
  const BatchOutcome outcome =
      Run(files, nullptr, false, (scratch_.path() / "again").string() + "/", &budget);
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(outcome.files[i].status, BatchFileStatus::Converted) << i;
  }
  // At least one whole file must have been in flight. A second image on top of it would bring the
  // peak to oneFile + image or more, which the next check rules out.
  EXPECT_GE(budget.Peak(), oneFile);
  EXPECT_LT(budget.Peak(), oneFile + image);
  // Whatever the files reserved must be given back by the end of the batch.
  EXPECT_EQ(budget.Taken(), 0U);
}

// A file that meets "not enough memory" beside the others is tried again
// alone once they have given theirs back, and only then fails.
TEST_P(BatchToKrnTest, AFileOutOfMemoryIsTriedAgainAlone) {
  if (GetParam() == 1) GTEST_SKIP() << "a single job has nobody to wait for";
  std::vector<std::string> files;
  std::vector<std::string> targets;
  MakeFiles(8, files, targets);
  // Set only after the sources are written, so that their allocations do not count. Which file
  // meets the failing block depends on how the threads run, so the loop below checks all eight.
  platform::FailNthBlockAllocationForTesting(6);
  const BatchOutcome outcome = Run(files);
  // Zero switches the fault off, which has to happen before Read allocates images of its own.
  platform::FailNthBlockAllocationForTesting(0);
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(outcome.files[i].status, BatchFileStatus::Converted) << i;
    EXPECT_EQ(Read(targets[i], kPassword), Pattern(static_cast<int>(i))) << i;
  }
  // The second try is silent: the user sees no error box for a file that succeeds in the end.
  EXPECT_TRUE(ui_.prompts.messages.empty());
}

// Under an address-space limit that does not hold fifteen pictures at once
// (a ulimit, or a container's memory), a batch of fifteen at fifteen jobs
// converts every one: its budget is what is left under the limit, not half
// of the machine.
TEST_P(BatchToKrnTest, FifteenPicturesUnderALowAddressSpaceLimitAllConvert) {
  // The test sets its own fifteen jobs, so running it for one of the two parameters is enough.
  if (GetParam() == 1) GTEST_SKIP() << "fifteen jobs at once";
  // Each picture holds 2048 * 2048 * 3 bytes = 12 MiB of pixels, before the other blocks its
  // conversion needs.
  constexpr int kSide = 2048;
  constexpr int kCount = 15;
  std::vector<std::string> files;
  for (int i = 0; i < kCount; ++i) {
    CImageObject picture;
    ASSERT_EQ(picture.CreateBlank(kSide, kSide), kErrNone);
    files.push_back((in_ / ("big" + std::to_string(i) + ".bmp")).string());
    ASSERT_EQ(picture.SaveFile(files.back(), kImageTypeBmp, PasswordKey{}, KrnFileId{}), kErrNone);
  }
  // The limit applies to a whole process, so it is set in a child and the test program itself
  // stays unlimited. The child leaves through _exit, which runs no destructors and no test
  // framework code, so the scratch folder and the test report stay with the parent.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The threads' stacks are reserved before the budget is read; room for
    // a few pictures beyond them, far from fifteen.
    constexpr std::uint64_t kStacks = 2 * kCount * (std::uint64_t{9} << 20);
    // kStacks comes to 2 * 15 * 9 = 270 MiB, so with these 320 MiB the limit lies 590 MiB above
    // what the process has already mapped.
    constexpr std::uint64_t kRoom = std::uint64_t{320} << 20;
    std::ifstream status("/proc/self/status");
    std::string line;
    std::uint64_t inUse = 0;
    while (std::getline(status, line)) {
      // The line gives the size in kB. substr(7) drops "VmSize:", and stoull skips the blanks and
      // stops at the unit.
      if (line.rfind("VmSize:", 0) == 0) inUse = std::stoull(line.substr(7)) * 1024;
    }
    const rlimit cap{inUse + kStacks + kRoom, RLIM_INFINITY};
    // 100 cannot be mistaken for a count of converted files, which is at most 15.
    if (::setrlimit(RLIMIT_AS, &cap) != 0) ::_exit(100);
    // Run is not used here: it takes its job count from the test parameter, and its expectations
    // would be lost in the child. memoryBudget keeps its default, so that the engine has to work
    // out the room under the limit itself.
    BatchOptions options;
    options.jobs = kCount;
    options.runningFlag = &running_;
    options.ownerName = "Owner";
    const BatchOutcome outcome =
        ConvertToKrn(ui_, nullptr, files, out_.string() + "/", kPassword, false, options);
    // The number of converted files goes back to the parent as the exit status, which has room for
    // values up to 255.
    int converted = 0;
    for (const BatchFileResult& file : outcome.files) {
      converted += file.status == BatchFileStatus::Converted ? 1 : 0;
    }
    ::_exit(converted);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child that crashed has no exit status, so this is checked before the count is read.
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), kCount);
}

TEST_P(BatchToKrnTest, CancelStopsAtTheNextCheckAndKeepsWhatWasWritten) {
  std::vector<std::string> files;
  for (int i = 0; i < 6; ++i) files.push_back(Source("c" + std::to_string(i) + ".bmp", i));
  // Steps 1 and 2 belong to c0 and steps 3 and 4 to c1, with four jobs as well. The request
  // therefore comes with the last step of c1, whose file is still kept, and c2 is the first that
  // must not appear.
  ui_.onStep = [this](int position) {
    EXPECT_TRUE(running_);
    if (position == 4) RequestCancel();  // during the second file
  };
  const BatchOutcome outcome = Run(files);
  EXPECT_EQ(outcome.stop, BatchStop::Cancelled);
  EXPECT_EQ(Read(Out("c0.krn"), kPassword), Pattern(0));
  EXPECT_EQ(Read(Out("c1.krn"), kPassword), Pattern(1));
  for (int i = 2; i < 6; ++i) {
    EXPECT_FALSE(fs::exists(Out("c" + std::to_string(i) + ".krn"))) << i;
    // Only Converted is ruled out, so the test does not depend on how far the other jobs had got
    // with these files.
    EXPECT_NE(outcome.files[i].status, BatchFileStatus::Converted);
  }
  // No temporary file stays behind.
  int entries = 0;
  for (const auto& e : fs::directory_iterator(out_)) entries += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, 2);
}

TEST_P(BatchToKrnTest, WithoutAddToManagerNothingIsRecorded) {
  PasswordManager manager("Kp", (scratch_.path()).string());
  ui_.prompts.messageAnswers.push_back(MessageAnswer::Yes);
  ASSERT_TRUE(manager.LoginAs("bob", "pw", ui_.prompts));
  ui_.prompts.messages.clear();
  const std::string store = manager.StoreFileName();
  // Taken after the login and before the batch, so that any change in size must come from the
  // batch. The manager is logged in and handed over; only addToManager is false.
  const auto storeSize = fs::file_size(store);
  const BatchOutcome outcome = Run({Source("a.bmp", 1), Source("b.bmp", 2)}, &manager, false);
  EXPECT_EQ(outcome.files[1].status, BatchFileStatus::Converted);
  EXPECT_TRUE(manager.Records().empty());
  EXPECT_FALSE(outcome.files[0].addedToManager);
  EXPECT_EQ(fs::file_size(store), storeSize);
}

// Set by the test below: the batch UI whose "Saving..." step the progress hook
// turns into a cancel request.
const ScriptedBatchUi* g_uiSaving = nullptr;

// The last event tells whether a save is under way, so progress reported while loading does not
// cancel. The hook is a plain function and can reach the test's UI only through the global.
void CancelWhileSaving(int /*maxMilliseconds*/) {
  if (g_uiSaving != nullptr && g_uiSaving->events.back() == "action Saving...") RequestCancel();
}

TEST_P(BatchToKrnTest, ACancelDuringASaveGivesThatFileItsCancelledResult) {
  if (GetParam() != 1) GTEST_SKIP() << "with several jobs the save runs on a worker thread";
  g_uiSaving = &ui_;
  SetProgressPumpHook(&CancelWhileSaving);
  const BatchOutcome outcome = Run({Source("a.bmp", 1), Source("b.bmp", 2)});
  // The hook and the pointer outlive the test body, so both are reset before the checks; ui_ is
  // gone once this test ends.
  SetProgressPumpHook(nullptr);
  g_uiSaving = nullptr;
  EXPECT_EQ(outcome.stop, BatchStop::Cancelled);
  // The file under way is marked Stopped, with the cancel as its error. The empty folder below
  // shows that its temporary file was removed too.
  EXPECT_EQ(outcome.files[0].status, BatchFileStatus::Stopped);
  EXPECT_EQ(outcome.files[0].error, kErrCancelled);
  EXPECT_FALSE(fs::exists(Out("a.krn")));
  EXPECT_TRUE(fs::is_empty(out_));
}

TEST_P(BatchToKrnTest, ACancelRequestLeftOverFromEarlierDoesNotStopTheNextBatch) {
  // Raised before the batch starts, so ConvertToKrn has to clear it on the way in; otherwise it
  // would stop before the first file.
  RequestCancel();
  const BatchOutcome outcome = Run({Source("a.bmp", 1)});
  EXPECT_EQ(outcome.stop, BatchStop::None);
  EXPECT_EQ(outcome.files[0].status, BatchFileStatus::Converted);
}

TEST_P(BatchToKrnTest, ManyFilesGoOnDiskThenInPlaceAndIntoTheStoreInSourceOrder) {
  PasswordManager manager("Kp", scratch_.path().string());
  ui_.prompts.messageAnswers.push_back(MessageAnswer::Yes);
  ASSERT_TRUE(manager.LoginAs("bob", "pw", ui_.prompts));
  std::vector<std::string> files, targets;
  MakeFiles(30, files, targets);
  SaveStepFaults steps;
  // With several jobs the first file waits for the disk until a later one is
  // being flushed: later files are ready first and must still wait their turn.
  if (GetParam() > 1) {
    // n0 is held before its flush until n6 has reached the same step, so the files in between can
    // be ready first. With one job n6 could never get there while n0 waits, hence the condition
    // above.
    steps.before = [&](SaveStep step, const std::string& target) {
      if (step == SaveStep::Seal && target == targets[0]) {
        EXPECT_TRUE(steps.WaitFor(SaveStep::Seal, targets[6]));
      }
    };
  }
  const BatchOutcome outcome = Run(files, &manager, true);
  // In spite of the delay, n0 must be renamed first and the others in source order after it.
  EXPECT_EQ(steps.Targets(SaveStep::Rename), targets);
  const std::vector<SaveStepFaults::Step> order = steps.Steps();
  for (const std::string& target : targets) {
    // A target that was never flushed gives end() here, which does not lie before its rename, so
    // the comparison below fails for it as well.
    const auto sealed = std::find(order.begin(), order.end(), std::pair{SaveStep::Seal, target});
    const auto renamed = std::find(order.begin(), order.end(), std::pair{SaveStep::Rename, target});
    EXPECT_LT(sealed, renamed) << target << " takes its name only once it is on disk";
  }
  ASSERT_EQ(manager.Records().size(), targets.size());
  ASSERT_EQ(ui_.finished.size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(manager.Records()[i].path, targets[i]);
    EXPECT_EQ(ui_.finished[i].source, files[i]);
    EXPECT_EQ(outcome.files[i].status, BatchFileStatus::Converted) << i;
    EXPECT_EQ(Read(targets[i], kPassword), Pattern(static_cast<int>(i))) << i;
  }
  // Only the number is compared: OutNames sorts as text, which puts n10.krn before n2.krn, unlike
  // `targets`.
  EXPECT_EQ(OutNames().size(), targets.size()) << "no temporary file stays behind";
}

TEST_P(BatchToKrnTest, AFailedFlushOrRenameFailsThatFileAloneAndLeavesNoTemporaryFile) {
  // Each case makes one step fail for the third file only, with a system error that must come back
  // unchanged in the result.
  const struct {
    const char* name;
    SaveStep step;
    int systemError;
  } cases[] = {
      {"flush", SaveStep::Seal, EIO},
      {"rename", SaveStep::Rename, EACCES},
  };
  std::vector<std::string> files, targets;
  MakeFiles(6, files, targets);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(out_);
    fs::create_directories(out_);
    ui_ = ScriptedBatchUi();
    // Made anew in each round, so that the flush fault of the first case is not still set in the
    // second.
    SaveStepFaults steps;
    steps.Fail(c.step, targets[2], c.systemError);
    const BatchOutcome outcome = Run(files);
    EXPECT_EQ(outcome.stop, BatchStop::None);
    ASSERT_EQ(ui_.errors.size(), 1U);
    EXPECT_EQ(ui_.errors[0].first, targets[2]);
    EXPECT_EQ(outcome.files[2].status, BatchFileStatus::SaveFailed);
    EXPECT_EQ(outcome.files[2].systemError, c.systemError);
    // The error code is fixed only for the flush; for a rename the test checks the status and the
    // system error alone.
    if (c.step == SaveStep::Seal) {
      EXPECT_EQ(outcome.files[2].error, kErrWriteFile);
    }
    std::vector<std::string> written;
    for (int i : {0, 1, 3, 4, 5}) {
      EXPECT_EQ(outcome.files[i].status, BatchFileStatus::Converted) << i;
      EXPECT_EQ(Read(targets[i], kPassword), Pattern(i)) << i;
      written.push_back("n" + std::to_string(i) + ".krn");
    }
    // `written` is already in sorted order, as the names have one digit. The comparison fails if
    // n2.krn or a temporary file is present.
    EXPECT_EQ(OutNames(), written);
  }
}

TEST_P(BatchToKrnTest, ACancelWhileFilesWaitForTheDiskDiscardsEveryOne) {
  if (GetParam() == 1) GTEST_SKIP() << "with one job no file waits to be flushed";
  std::vector<std::string> files, targets;
  MakeFiles(12, files, targets);
  SaveStepFaults steps;
  // The first file is held on its way to the disk while the next ones are
  // written and flushed; the cancel comes during the flush of the fourth.
  steps.before = [&](SaveStep step, const std::string& target) {
    // Renames go in source order, so while n0 is held, n1 and n2 may be flushed but cannot take
    // their names. The cancel comes as n3 reaches its flush, which is also what lets n0 go on, so
    // none of them may be renamed any more.
    if (step != SaveStep::Seal) return;
    if (target == targets[0]) {
      EXPECT_TRUE(steps.WaitFor(SaveStep::Seal, targets[3]));
    }
    if (target == targets[3]) RequestCancel();
  };
  const BatchOutcome outcome = Run(files);
  EXPECT_EQ(outcome.stop, BatchStop::Cancelled);
  for (std::size_t i = 0; i < files.size(); ++i)
    EXPECT_NE(outcome.files[i].status, BatchFileStatus::Converted) << i;
  EXPECT_TRUE(steps.Targets(SaveStep::Rename).empty());
  // The folder must be quite empty: the files already flushed under temporary names are removed
  // along with the rest.
  EXPECT_EQ(OutNames(), std::vector<std::string>{});
}

// Tests that depend on the number of jobs skip themselves for the value that does not suit them.
INSTANTIATE_TEST_SUITE_P(Jobs, BatchToKrnTest, ::testing::Values(1, 4));
INSTANTIATE_TEST_SUITE_P(Jobs, BatchToKrnOverwriteTest, ::testing::Values(1, 4));

}  // namespace
