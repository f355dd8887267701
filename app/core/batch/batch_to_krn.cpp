/*
 * Converts a list of image files into krn files sealed with one key. The two ConvertToKrn
 * functions lead into one run object, which goes through the sources either on the calling thread
 * or by queuing jobs for worker threads. Both ways load the source, make a fresh file id, write
 * beside the target and rename. They meet again in AfterSave, which shows a failed save and offers
 * the key to the password manager. In a parallel run, dialogs, renames and results stay on the
 * calling thread, in source order. TakeOutcome comes last and ends the run's work.
 */
#include "app/core/batch/batch_to_krn.h"

#include "app/core/batch/batch_overwrite_rules.h"
#include "app/core/batch/batch_run.h"
#include "app/core/batch/batch_targets.h"
#include "app/core/batch/batch_ui.h"
#include "app/core/batch/cancel_protocol.h"
#include "app/core/image/image_object.h"
#include "app/core/password_manager.h"
#include "app/core/translated_text.h"
#include "platform/desktop/owner_name.h"
#include "platform/translatable_text.h"
#include "protect/secure_wipe.h"

namespace {

// The catalogue of this file's texts.
constexpr const char* kTextContext = "Batch";

constexpr const char* kLoading = KORRIN_TEXT("Batch", "Loading...");
constexpr const char* kSaving = KORRIN_TEXT("Batch", "Saving...");
constexpr const char* kAddingPassword = KORRIN_TEXT("Batch", "Adding password to manager");
constexpr const char* kKrnExtension = "krn";

// The run keeps its own copy of the key and owner name because the worker tasks read them through
// `this` while files are under way.
class ToKrnRun : public BatchRun {
 public:
  ToKrnRun(BatchUi& ui, PasswordManager* manager, const std::vector<std::string>& files,
           std::string outputFolder, const PasswordKey& key, bool addToManager,
           const BatchOptions& options)
      : BatchRun(ui, files, options),
        manager_(manager),
        addToManager_(addToManager),
        owner_(options.ownerName ? *options.ownerName : platform::OwnerName()),
        refuseEndedEarly_(options.refuseEndedEarly),
        folder_(std::move(outputFolder)) {
    key_.CopyFrom(key);
    // Two steps for each file, one after the load and one after the save: three files give a range
    // of 6.
    ui_.SetRange(static_cast<int>(2 * FileCount()));
    // Target paths are joined with their own "/", so "/out/" becomes "/out" and a.png goes to
    // "/out/a.krn".
    StripTrailingFolderSeparator(folder_);
    ui_.ShowBusy();
  }
  ~ToKrnRun() override { protect::SecureWipe(&key_, sizeof key_); }
  ToKrnRun(const ToKrnRun&) = delete;
  ToKrnRun& operator=(const ToKrnRun&) = delete;

  // Converts one file at a time on the calling thread, with one image object whose memory is kept
  // from file to file; the base destructor gives it back.
  void RunInOrder();
  void RunInParallel();

 private:
  bool Commit(BatchJob& job) override;
  // The steps after a file was written (or failed to be): the error box and
  // the password manager. False when the batch stops.
  bool AfterSave(std::size_t i, const std::string& target, ImageError saved, int systemError,
                 const KrnFileId& id);

  PasswordManager* manager_;
  bool addToManager_;
  std::string owner_;
  bool refuseEndedEarly_;
  std::string folder_;
  PasswordKey key_;
};

// A fresh id for the file; a random source that cannot be read fails the
// save rather than giving the file an id every such file would share.
ImageError MakeFileId(KrnFileId& id, const std::string& source, const std::string& owner) {
  return id.Generate(source, owner) ? kErrNone : kErrInternal;
}

void ToKrnRun::RunInOrder() {
  CImageObject image;
  image.SetGivesMemoryBack(false);
  for (std::size_t i = 0; i < FileCount(); ++i) {
    const std::string& source = Source(i);
    if (IsCancelRequested()) {
      Stop(BatchStop::Cancelled);
      return;
    }
    std::string target = TargetOf(i, folder_, kKrnExtension);
    const BatchOverwriteRules::Decision decision =
        overwrite_.Apply(ui_, target, &Result(i).renamedFrom, &Result(i).takenBy);
    // Stored again after the rules, which may have renamed the target. Finish settles the name
    // found in the result, so this has to come before every Finish below.
    Result(i).target = target;
    switch (decision) {
      // The rules have already advanced the progress for a skipped file, so no Step is made here.
      case BatchOverwriteRules::Decision::Skip: Finish(i, BatchFileStatus::Skipped); continue;
      case BatchOverwriteRules::Decision::Abort:
        Stop(BatchStop::Aborted);
        Finish(i, BatchFileStatus::Stopped);
        return;
      case BatchOverwriteRules::Decision::Write: break;
    }

    ui_.SetFileText(source);
    ui_.SetActionText(kLoading);
    KrnFileId unused;
    ImageError loaded = image.LoadFileAs(source, SourceType(source), PasswordKey{}, unused);
    Result(i).endedEarly = loaded == kErrNone && SourceEndedEarly();
    // A truncated source counts as loaded unless the options refuse it; then it takes the same
    // path as a read error.
    if (Result(i).endedEarly && refuseEndedEarly_) loaded = kErrReadFile;
    if (loaded != kErrNone) {
      const bool stop = ShowError(i, source, loaded, GetSystemError());
      Finish(i, BatchFileStatus::LoadFailed, loaded);
      if (stop) {
        Stop(BatchStop::ErrorBox);
        return;
      }
      continue;
    }
    if (IsCancelRequested()) {
      Stop(BatchStop::Cancelled);
      Finish(i, BatchFileStatus::Stopped);
      return;
    }
    ui_.Step();
    KrnFileId id;
    ImageError saved = MakeFileId(id, source, owner_);
    ui_.SetFileText(target);
    ui_.SetActionText(kSaving);
    // Without an id nothing is written, and the id's error goes on to AfterSave as the save's
    // result.
    if (saved == kErrNone) saved = SaveInTurn(image, target, kImageTypeKrn, key_, id);
    if (IsCancelRequested()) {
      Stop(BatchStop::Cancelled);
      // A file already renamed into place stays there, so it counts as converted although the
      // batch stops. Its password is not offered to the manager.
      Finish(i, saved == kErrNone ? BatchFileStatus::Converted : BatchFileStatus::Stopped, saved);
      return;
    }
    ui_.Step();
    if (!AfterSave(i, target, saved, GetSystemError(), id)) return;
  }
}

bool ToKrnRun::AfterSave(std::size_t i, const std::string& target, ImageError saved,
                         int systemError, const KrnFileId& id) {
  if (saved != kErrNone) {
    // The busy dialog makes way for the error box and returns only when the batch goes on; after a
    // stop, the end of the run closes it.
    ui_.HideBusy();
    if (ShowError(i, target, saved, systemError)) {
      Stop(BatchStop::ErrorBox);
      Finish(i, BatchFileStatus::SaveFailed, saved);
      return false;
    }
    ui_.ShowBusy();
  }
  if (addToManager_ && manager_ != nullptr && manager_->IsLoggedIn()) {
    ui_.SetActionText(kAddingPassword);
    std::string why;
    const AddPasswordResult added = manager_->AddPassword(target, key_, id, &why);
    Result(i).addedToManager = added == AddPasswordResult::Added;
    if (added == AddPasswordResult::NotStored && saved == kErrNone) {
      // Only a file that was written gets this message; after a failed save, the save's own error
      // is what the result reports.
      Result(i).managerError = Translated(
          kTextContext, KORRIN_TEXT("Batch", "the password store could not be written (%1)"), why);
    }
    ui_.SetActionText("");
  }
  Finish(i, saved == kErrNone ? BatchFileStatus::Converted : BatchFileStatus::SaveFailed, saved);
  return true;
}

// The loop only prepares and queues jobs. Enqueue may commit older ones meanwhile, so error boxes
// for earlier files can appear while later ones are being queued.
void ToKrnRun::RunInParallel() {
  for (std::size_t i = 0; i < FileCount(); ++i) {
    ParallelStart start = StartParallelJob(i, folder_, kKrnExtension);
    if (start.outcome == ParallelStart::Outcome::BatchEnded) return;
    if (start.outcome == ParallelStart::Outcome::Settled) continue;
    std::unique_ptr<BatchJob> job = std::move(start.job);
    // Taken before the job moves into the queue. The job itself does not move in memory, and it is
    // destroyed only after its `done` has been waited for.
    BatchJob* work = job.get();
    // Submit runs the task a second time, alone, when memory ran out, so it must be able to start
    // again from the load; the second pass also makes a new id.
    BatchWorkers::Task task = [this, work](CImageObject& image) {
      // Leaves `started` false, which Commit reads as a cancelled batch.
      if (IsCancelRequested()) return;
      work->started = true;
      work->loadCode = LoadOnWorker(*work, image, SourceType(work->source), PasswordKey{});
      if (work->loadCode == kErrNone && work->loadEndedEarly && refuseEndedEarly_) {
        work->loadCode = kErrReadFile;
      }
      if (work->loadCode != kErrNone || IsCancelRequested()) return;
      work->saveCode = MakeFileId(work->fileId, work->source, owner_);
      if (work->saveCode == kErrNone) {
        work->saveCode = SaveStaged(*work, image, kImageTypeKrn, key_, work->fileId);
      }
    };
    // Jobs still queued after a stop are waited for and discarded by TakeOutcome.
    if (!Enqueue(std::move(job), std::move(task))) return;
  }
  Drain();
}

// Called once the worker and the flush are done with the job, so its fields can be read without a
// lock.
bool ToKrnRun::Commit(BatchJob& job) {
  const std::size_t i = job.index;
  if (job.kind == BatchJob::Kind::Skipped) {
    Finish(i, BatchFileStatus::Skipped);
    return true;
  }
  ui_.SetFileText(job.source);
  ui_.SetActionText(kLoading);
  if (!job.started) {
    Stop(BatchStop::Cancelled);
    Finish(i, BatchFileStatus::Stopped);
    return false;
  }
  Result(i).endedEarly = job.loadEndedEarly;
  if (job.loadCode != kErrNone) {
    const bool stop = ShowError(i, job.source, job.loadCode, job.loadSystemError);
    Finish(i, BatchFileStatus::LoadFailed, job.loadCode);
    if (stop) Stop(BatchStop::ErrorBox);
    return !stop;
  }
  if (IsCancelRequested()) {
    Stop(BatchStop::Cancelled);
    Finish(i, BatchFileStatus::Stopped);
    return false;
  }
  ui_.Step();
  ui_.SetFileText(job.target);
  ui_.SetActionText(kSaving);
  ImageError saved = job.saveCode;
  // Only a file fully written and put on disk is renamed. Until this call the target's old
  // contents are untouched, which is why cancel is checked just above.
  if (saved == kErrNone) saved = PutInPlace(job);
  if (IsCancelRequested()) {
    Stop(BatchStop::Cancelled);
    Finish(i, saved == kErrNone ? BatchFileStatus::Converted : BatchFileStatus::Stopped, saved);
    return false;
  }
  ui_.Step();
  // The reason comes from the job, since a worker's error is not on this thread; PutInPlace has
  // replaced it with the rename's own if it ran.
  return AfterSave(i, job.target, saved, job.saveSystemError, job.fileId);
}

}  // namespace

BatchOutcome ConvertToKrn(BatchUi& ui, PasswordManager* manager,
                          const std::vector<std::string>& files, std::string outputFolder,
                          const std::string& password, bool addToManager,
                          const BatchOptions& options) {
  PasswordKey key;
  key.SetFromText(password);
  BatchOutcome outcome =
      ConvertToKrn(ui, manager, files, std::move(outputFolder), key, addToManager, options);
  // The run had its own copy, wiped in its destructor; this one is wiped separately.
  protect::SecureWipe(&key, sizeof key);
  return outcome;
}

BatchOutcome ConvertToKrn(BatchUi& ui, PasswordManager* manager,
                          const std::vector<std::string>& files, std::string outputFolder,
                          const PasswordKey& key, bool addToManager, const BatchOptions& options) {
  ToKrnRun run(ui, manager, files, std::move(outputFolder), key, addToManager, options);
  // False also when several jobs were asked for but the system gave too few threads.
  if (run.Parallel()) {
    run.RunInParallel();
  } else {
    run.RunInOrder();
  }
  return run.TakeOutcome();
}
