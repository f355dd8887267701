// The frame both batch conversions run in: the cancel flag and running flag
// around the loop, the progress callback, the busy dialog's life, the results
// reported in source order, and for parallel runs the files under way.
#pragma once

#include <cstddef>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/batch/batch_outcome.h"
#include "app/core/batch/batch_overwrite_rules.h"
#include "app/core/batch/batch_workers.h"
#include "app/core/image/image_types.h"
#include "app/core/image/temporary_save_file.h"
#include "imagelib/core/library_state.h"
#include "imagelib/core/row_threads.h"
#include "protect/krn_file_id.h"
#include "protect/password_key.h"

class BatchUi;
class CImageObject;

// One source handed to a worker thread, or passed over, in a parallel run.
struct BatchJob {
  enum class Kind { Convert, Skipped, NotKrn };

  std::size_t index = 0;
  Kind kind = Kind::Convert;
  std::string source;
  std::string target;
  // The target as CommitThrough compares it (BatchPathKey).
  std::string targetKey;
  // Where the worker writes; put in place when the file's turn comes, and
  // removed with the job otherwise.
  std::unique_ptr<TemporarySaveFile> staging;
  PasswordKey key;
  KrnFileId fileId;
  // False when the worker found the batch cancelled and did nothing.
  bool started = false;
  ImageError loadCode = kErrNone;
  ImageError saveCode = kErrNone;
  // The system's reasons for failures of the load and of the save or rename.
  int loadSystemError = 0;
  int saveSystemError = 0;
  int loadDamagedRow = -1;
  bool loadEndedEarly = false;
  // The worker's finding for BatchFileResult::coloursReduced.
  bool coloursReduced = false;
  // Ready once the worker is done with the job and the file it wrote, if
  // any, is on disk.
  std::future<void> done;
  std::promise<void> finished;
};

// On a worker: loads the job's source. Metafiles are drawn with text, and
// the font libraries under the graphics layer are not known to be safe on
// several threads at once, so they load one at a time.
[[nodiscard]] ImageError LoadOnWorker(BatchJob& job, CImageObject& image, ImageTypeCode type,
                                      const PasswordKey& key);

// On a worker: writes the job's image to a temporary file beside its target.
// The file is put on disk by a flushing thread (SealStaged) before the job
// is done.
[[nodiscard]] ImageError SaveStaged(BatchJob& job, CImageObject& image, ImageTypeCode type,
                                    const PasswordKey& key, const KrnFileId& fileId);

// On a flushing thread: gives the job's written file its permissions and
// puts it on disk, the last step of its save.
void SealStaged(BatchJob& job);

class BatchRun {
 public:
  // Whether the files go to worker threads: more than one job, and the
  // system gave the threads for them.
  [[nodiscard]] bool Parallel() const { return jobs_ > 1; }
  // The results, once the loop is over; files it did not reach are reported
  // to the user interface first.
  [[nodiscard]] BatchOutcome TakeOutcome();

 protected:
  // Clears the cancel flag, sets the running flag, creates the busy dialog
  // and installs the progress pump on this thread.
  BatchRun(BatchUi& ui, const std::vector<std::string>& files, const BatchOptions& options);
  // Hides and destroys the busy dialog (under the wait cursor when asked
  // for), removes the progress pump, clears the running
  // and cancel flags, and reports the files the loop did not reach.
  virtual ~BatchRun();
  BatchRun(const BatchRun&) = delete;
  BatchRun& operator=(const BatchRun&) = delete;

  [[nodiscard]] std::size_t FileCount() const { return outcome_.files.size(); }
  [[nodiscard]] const std::string& Source(std::size_t i) const { return outcome_.files[i].source; }
  // The type `source` is read as: by its extension, or by its content.
  [[nodiscard]] ImageTypeCode SourceType(const std::string& source) const;
  void ShowWaitCursorAtEnd() { waitCursorAtEnd_ = true; }

  // The result of file `i`, and telling the user interface it is done.
  BatchFileResult& Result(std::size_t i) { return outcome_.files[i]; }
  void Finish(std::size_t i, BatchFileStatus status, ImageError error = kErrNone);
  // The error box of file `i`, keeping the system's reason with its result.
  // True to stop the batch.
  bool ShowError(std::size_t i, const std::string& file, ImageError code, int systemError,
                 int damagedRow = -1);
  // Records why the batch stops; the first reason stays.
  void Stop(BatchStop why);
  [[nodiscard]] bool Stopped() const { return outcome_.stop != BatchStop::None; }

  // Parallel runs: queues a job for the workers (or a passed-over file),
  // committing the oldest jobs while too many are under way. False when a
  // commit stopped the batch.
  bool Enqueue(std::unique_ptr<BatchJob> job, BatchWorkers::Task task);
  // Commits, in order, every job under way up to the last one that writes
  // `source` or `target` (so that the file's existence, or its contents, is
  // what a run of one job would see). False when the batch stopped.
  bool CommitThrough(const std::string& source, const std::string& target);
  // Commits every job under way until one stops the batch; the jobs after a
  // stop are waited for and their files discarded.
  void Drain();
  // What happens to a job when its turn comes; false stops the batch.
  virtual bool Commit(BatchJob& job) = 0;
  // On the calling thread, in the job's turn: puts the staged file in the
  // target's place (kErrOpenFile when the target cannot be replaced,
  // kErrFileReplaced when another program took the file's name). The
  // folders the files were renamed into are put on disk once, when the run
  // ends.
  [[nodiscard]] ImageError PutInPlace(BatchJob& job);
  // On the calling thread, a save as a parallel run makes it: the file is
  // written beside the target, put on disk and renamed (PutInPlace), and
  // its folder synced once when the run ends. The codes of
  // CImageObject::SaveFile, and of PutInPlace for the rename; the system's
  // reason stays on the thread.
  [[nodiscard]] ImageError SaveInTurn(CImageObject& image, const std::string& target,
                                      ImageTypeCode type, const PasswordKey& key,
                                      const KrnFileId& fileId);

  // What the first steps of a file in a parallel run came to.
  struct ParallelStart {
    enum class Outcome {
      // `job` is the file's job, to be converted.
      Convert,
      // The file is settled (passed over); the batch goes on with the next.
      Settled,
      // The batch ends here.
      BatchEnded,
    };
    Outcome outcome = Outcome::BatchEnded;
    std::unique_ptr<BatchJob> job;
  };
  // Parallel runs, the first steps of file `i` in either direction: the cancel
  // check, its target in `folder` with `extension`, the work under way that
  // touches either file, and the overwrite rules.
  [[nodiscard]] ParallelStart StartParallelJob(std::size_t i, const std::string& folder,
                                               const std::string& extension);
  // The target file `i` would have in `folder` (or in its own folder of
  // BatchOptions::targetFolders) before the overwrite rules.
  [[nodiscard]] std::string TargetOf(std::size_t i, const std::string& folder,
                                     std::string_view extension) const;
  // The same, titled after `name` in place of the source's own name (what a
  // sealed source holds).
  [[nodiscard]] std::string TargetOf(std::size_t i, const std::string& folder,
                                     std::string_view extension, std::string_view name) const;

  BatchUi& ui_;
  // The names the run claims; a file's name is settled when it finishes.
  BatchOverwriteRules overwrite_;

 private:
  // Runs `task` on a worker and hands the file it wrote on to a flushing
  // thread; sets the job's `done`.
  void Submit(BatchJob& job, BatchWorkers::Task task);
  bool CommitFront();
  void DiscardAll();
  void SyncRenamedFolders();

  BatchOutcome outcome_;
  std::vector<bool> reported_;
  bool* runningFlag_;
  int jobs_;
  // The processors the rows of the files share; a run of one job, on the
  // calling thread, has all of them.
  rowthreads::ThreadBudget threads_;
  bool readByContent_;
  bool waitCursorAtEnd_ = false;
  ImageProgressCallback previousCallback_;
  std::deque<std::unique_ptr<BatchJob>> underWay_;
  // For each folder files were renamed into and not yet synced, one of them.
  std::map<std::string, std::string> renamedFolders_;
  std::unique_ptr<BatchWorkers> workers_;
  std::vector<std::string> targetFolders_;
};
