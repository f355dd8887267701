/*
 * Turns KRN and sealed files into one output type, with a source-order loop on the calling thread
 * or with worker threads whose results are committed in source order. Both ways find a key, load,
 * ask once more if a KRN key seems wrong, and then go through AfterLoad, which alone decides
 * between error box, save and stop. FromKrnRun holds what the two loops share: the second-chance
 * key, the save options and one image object for loads on the calling thread. A run is
 * constructed, sent through exactly one loop, and then gives up its outcome.
 */
#include "app/core/batch/batch_from_krn.h"

#include "app/core/batch/batch_overwrite_rules.h"
#include "app/core/batch/batch_run.h"
#include "app/core/batch/batch_targets.h"
#include "app/core/batch/batch_ui.h"
#include "app/core/batch/cancel_protocol.h"
#include "app/core/files/path_helpers.h"
#include "app/core/image/image_object.h"
#include "app/core/image/sealed_image_io.h"
#include "app/core/password_manager.h"
#include "platform/translatable_text.h"
#include "protect/secure_wipe.h"

namespace {

constexpr const char* kLoading = KORRIN_TEXT("Batch", "Loading...");
constexpr const char* kSaving = KORRIN_TEXT("Batch", "Saving...");
constexpr const char* kLookingForPassword = KORRIN_TEXT("Batch", "Looking for password...");

// One batch from start to end. BatchRun supplies the file list, the results and the job queue;
// this class adds how a key is found and what happens between load and save. Prompts and manager
// lookups are made on the calling thread, while tasks given to workers touch only their own job,
// their own image and members that stay unchanged during the run.
class FromKrnRun : public BatchRun {
 public:
  FromKrnRun(BatchUi& ui, PasswordManager* manager, const std::vector<std::string>& files,
             std::string outputFolder, const PasswordKey& secondChanceKey,
             const std::string* secondChanceText, bool useManager, bool promptForPasswords,
             ImageTypeCode outputType, const BatchOptions& options)
      : BatchRun(ui, files, options),
        manager_(manager),
        secondChanceText_(secondChanceText),
        useManager_(useManager),
        promptForPasswords_(promptForPasswords),
        retryOnlyUnreadHeaders_(options.retryOnlyUnreadHeaders),
        outputType_(outputType),
        save_(options.save),
        folder_(std::move(outputFolder)) {
    // A copy of its own, so the caller may wipe its key as soon as the constructor returns; the
    // destructor wipes this one.
    secondChance_.CopyFrom(secondChanceKey);
    image_.SetSaveOptions(save_);
    image_.SetGivesMemoryBack(false);
    // Its files come out of KRN files: clear ones are the owner's only.
    overwrite_.SetPrivateFiles(outputType_ != kImageTypeKrn);
    ShowWaitCursorAtEnd();
    StripTrailingFolderSeparator(folder_);
    // Two steps a file, one after the load and one after the save: 3 files give a range of 6. A
    // file skipped by an overwrite answer takes both of its steps in the overwrite rules.
    ui_.SetRange(static_cast<int>(2 * FileCount()));
    ui_.ShowBusy();
  }
  ~FromKrnRun() override { protect::SecureWipe(&secondChance_, sizeof secondChance_); }
  FromKrnRun(const FromKrnRun&) = delete;
  FromKrnRun& operator=(const FromKrnRun&) = delete;

  void RunInOrder();
  void RunInParallel();

 private:
  // Settles one queued job on the calling thread; false ends the batch.
  bool Commit(BatchJob& job) override;
  // The key of a file from the manager or the second-chance password.
  PasswordKey KeyFor(const std::string& source);
  // Opens the sealed file `source` into `opened`, with the keys known, the
  // second-chance password, then the retry prompt; the code of its error
  // box, and `refused`/`aborted` when the prompt was skipped or aborted.
  ImageError OpenSealed(const std::string& source, OpenedSealedFile& opened, bool& refused,
                        bool& aborted);
  // The retry prompt after a password did not fit. False when it was
  // cancelled; `aborted` is set for Abort, and `key` changed for OK.
  bool AskAgain(const std::string& source, PasswordKey& key, bool& aborted);
  // The steps after the (last) load: progress, stop checks, the error box,
  // and the save through `save`. False when the batch stops.
  // The load failed as a wrong password would make it fail, and the retry
  // prompt is for it.
  [[nodiscard]] bool AsksAgain(ImageError code) const {
    if (!promptForPasswords_) return false;
    // An unread header brings the prompt whichever way the option is set. Unread rows bring it
    // only while retryOnlyUnreadHeaders_ is false; otherwise that code goes straight to the error
    // box.
    return code == kErrKrnVersion || (code == kErrKrnDecompress && !retryOnlyUnreadHeaders_);
  }
  // Whether writing `image` as the output type loses colours (GIF holds 256),
  // found before the save, on the thread that saves.
  [[nodiscard]] bool ReducesColours(CImageObject& image) const {
    // The limit itself still fits: 256 colours are kept, 257 are reduced.
    return outputType_ == kImageTypeGif && image.HasMoreColoursThan(256);
  }
  // `loadSystemError` and `loadDamagedRow` tell more of a failed load; the
  // save's system reason is this thread's after `save` ran.
  template <typename Save>
  bool AfterLoad(std::size_t i, const std::string& target, ImageError loaded, int loadSystemError,
                 int loadDamagedRow, bool aborted, Save save);

  PasswordManager* manager_;
  // The text of the second-chance password, for sealed files (their key
  // is derived from it); null when the caller gave only its key.
  const std::string* secondChanceText_;
  // The key of the second-chance password.
  PasswordKey secondChance_;
  // Governs the lookup in KeyFor and the use of the manager's own sealed keys. The manager's
  // session keys are used even when this is false.
  bool useManager_;
  bool promptForPasswords_;
  bool retryOnlyUnreadHeaders_;
  ImageTypeCode outputType_;
  // Read by the worker tasks as well, so it must not change once a loop has started.
  ImageSaveOptions save_;
  std::string folder_;
  // Loads again after a retry prompt, on this thread.
  CImageObject image_;
};

// Falls back to the second-chance key when the manager is not to be used, is null or does not know
// the file, so the caller gets a key to try in every case and learns of a misfit only from the
// load.
PasswordKey FromKrnRun::KeyFor(const std::string& source) {
  PasswordKey key;
  if (useManager_) {
    ui_.SetStatusText(kLookingForPassword);
    const bool found = manager_ != nullptr && manager_->LookupPassword(source, key);
    if (!found) key.CopyFrom(secondChance_);
    ui_.SetStatusText("");
  } else {
    key.CopyFrom(secondChance_);
  }
  return key;
}

// Only Skip returns false. Abort returns true with `aborted` set and the key unchanged, so the
// caller goes on to AfterLoad, which ends the batch there instead of marking the file as refused.
bool FromKrnRun::AskAgain(const std::string& source, PasswordKey& key, bool& aborted) {
  ui_.HideBusy();
  std::string password = rememberPassword ? rememberedPassword : std::string();
  const RetryAnswer answer = ui_.GetPrompts().AskRetryPassword(source, password);
  ui_.ShowBusy();
  bool retry = true;
  switch (answer) {
    case RetryAnswer::Skip: retry = false; break;
    case RetryAnswer::Retry: key.SetFromText(password); break;
    case RetryAnswer::Abort: aborted = true; break;
  }
  if (!password.empty()) protect::SecureWipe(password.data(), password.size());
  return retry;
}

// The password callback may be called several times for one file, and the count in `asked` decides
// what it offers. With the second-chance text "abc" the first call gives "abc" without a prompt
// and the second shows the prompt; with an empty text the first call already shows it.
ImageError FromKrnRun::OpenSealed(const std::string& source, OpenedSealedFile& opened,
                                  bool& refused, bool& aborted) {
  // The manager's own sealed keys are passed on only while it is logged in; otherwise the pointer
  // is null.
  const bool loggedIn = useManager_ && manager_ != nullptr && manager_->IsLoggedIn();
  sealed::KeyRing none;
  // Without a manager an empty local ring stands in, since the call takes the session keys by
  // reference.
  sealed::KeyRing& session = manager_ != nullptr ? manager_->SessionSealedKeys() : none;
  int asked = 0;
  const sealed::Status status = OpenSealedFile(
      source, loggedIn ? &manager_->SealedKeys() : nullptr, session,
      [&](std::string& password) {
        // The count goes up even when there is no text to offer, as asked++ is evaluated first.
        if (asked++ == 0 && secondChanceText_ != nullptr && !secondChanceText_->empty()) {
          password = *secondChanceText_;
          return true;
        }
        if (!promptForPasswords_) return false;
        ui_.HideBusy();
        const RetryAnswer answer = ui_.GetPrompts().AskRetryPassword(source, password);
        ui_.ShowBusy();
        if (answer == RetryAnswer::Retry) return true;
        refused = answer == RetryAnswer::Skip;
        aborted = answer == RetryAnswer::Abort;
        return false;
      },
      opened);
  // Cancelled without an answer from the user means that no password was left to try and prompting
  // is off. It is reported with the code that an unread KRN header has, so the file fails with an
  // error box.
  if (status == sealed::Status::Cancelled && !refused && !aborted) return kErrKrnVersion;
  return ImageErrorOfSealedStatus(status);
}

template <typename Save>
bool FromKrnRun::AfterLoad(std::size_t i, const std::string& target, ImageError loaded,
                           int loadSystemError, int loadDamagedRow, bool aborted, Save save) {
  ui_.Step();
  // Looked at before the load's error, so a batch that is being stopped shows no error box for
  // this file. Abort wins over a cancel request when both are set.
  if (aborted || IsCancelRequested()) {
    Stop(aborted ? BatchStop::Aborted : BatchStop::Cancelled);
    Finish(i, BatchFileStatus::Stopped, loaded);
    return false;
  }
  if (loaded != kErrNone) {
    const bool stop = ShowError(i, Source(i), loaded, loadSystemError, loadDamagedRow);
    Finish(i, BatchFileStatus::LoadFailed, loaded);
    if (stop) Stop(BatchStop::ErrorBox);
    return !stop;
  }
  ui_.SetFileText(target);
  ui_.SetActionText(kSaving);
  const ImageError saved = save();
  // The target may be complete by the time the cancel is seen. A save that succeeded is therefore
  // recorded as Converted although the batch stops; only a failed one counts as Stopped.
  if (IsCancelRequested()) {
    Stop(BatchStop::Cancelled);
    Finish(i, saved == kErrNone ? BatchFileStatus::Converted : BatchFileStatus::Stopped, saved);
    return false;
  }
  ui_.Step();
  if (saved != kErrNone) {
    ui_.HideBusy();
    const bool stop = ShowError(i, target, saved, GetSystemError());
    Finish(i, BatchFileStatus::SaveFailed, saved);
    if (stop) {
      Stop(BatchStop::ErrorBox);
      return false;
    }
    ui_.ShowBusy();
    return true;
  }
  Finish(i, BatchFileStatus::Converted);
  return true;
}

// Finishes each file before it looks at the next. The order within a file matters: sealed sources
// are opened before their target is named, and the overwrite question comes before a KRN source is
// loaded.
void FromKrnRun::RunInOrder() {
  for (std::size_t i = 0; i < FileCount(); ++i) {
    const std::string& source = Source(i);
    // Returns without Finish, so this file and those after it are not recorded as under way.
    if (IsCancelRequested()) {
      Stop(BatchStop::Cancelled);
      return;
    }
    // A sealed file is opened first: its target is titled after the file it
    // holds ("photo.jpg.krs" gives "photo.png").
    const bool sealedSource = secondChanceText_ != nullptr && IsSealedFile(source);
    OpenedSealedFile opened;
    ImageError sealedCode = kErrNone;
    bool sealedRefused = false;
    bool sealedAborted = false;
    if (sealedSource) {
      ui_.SetFileText(source);
      ui_.SetActionText(kLoading);
      sealedCode = OpenSealed(source, opened, sealedRefused, sealedAborted);
    }
    const std::string extension = ExtensionFromImageType(outputType_);
    std::string target = sealedSource && sealedCode == kErrNone
                             ? TargetOf(i, folder_, extension, opened.metadata.name)
                             : TargetOf(i, folder_, extension);
    // After Skip or Abort in the password prompt nothing will be written, so no overwrite question
    // is asked and no name is claimed. Write only carries the file on to the branch for sealed
    // sources below.
    const BatchOverwriteRules::Decision decision =
        sealedRefused || sealedAborted
            ? BatchOverwriteRules::Decision::Write
            : overwrite_.Apply(ui_, target, &Result(i).renamedFrom, &Result(i).takenBy);
    // Stored after Apply, which may have changed the name.
    Result(i).target = target;
    switch (decision) {
      case BatchOverwriteRules::Decision::Skip: Finish(i, BatchFileStatus::Skipped); continue;
      case BatchOverwriteRules::Decision::Abort:
        Stop(BatchStop::Aborted);
        Finish(i, BatchFileStatus::Stopped);
        return;
      case BatchOverwriteRules::Decision::Write: break;
    }
    ui_.SetFileText(source);
    ui_.SetActionText(kLoading);
    if (sealedSource) {
      // Only Skip ends here. An abort goes on to AfterLoad, which stops the batch.
      if (sealedRefused) {
        Finish(i, BatchFileStatus::PasswordRefused, kErrKrnVersion);
        continue;
      }
      ImageError loaded = sealedCode;
      if (loaded == kErrNone) {
        // The type comes from the opened content, not from the source's own name, and the content
        // is loaded with an empty key because it has been unsealed already.
        const ImageTypeCode type = ImageTypeOfSealedContent(opened.metadata, opened.memory.path());
        KrnFileId unused;
        loaded = IsReadableImageType(type)
                     ? image_.LoadFileAs(opened.memory.path(), type, PasswordKey(), unused)
                     : kErrUnreadableType;
      }
      const bool goOn =
          AfterLoad(i, target, loaded, GetSystemError(), -1, sealedAborted, [&]() -> ImageError {
            // The batch's outputs are clear types (BatchOutputTypes).
            if (IsProtectedImageType(outputType_)) return kErrParameter;
            return image_.SaveFile(target, outputType_, PasswordKey(), KrnFileId());
          });
      if (!goOn) return;
      continue;
    }
    if (SourceType(source) != kImageTypeKrn) {
      Finish(i, BatchFileStatus::NotKrn);
      continue;
    }
    PasswordKey key = KeyFor(source);
    KrnFileId id;
    ImageError loaded = image_.LoadFileAs(source, kImageTypeKrn, key, id);
    bool aborted = false;
    // Asked once per file, not in a loop: a second misfit goes to AfterLoad and its error box.
    if (AsksAgain(loaded)) {
      if (!AskAgain(source, key, aborted)) {
        Finish(i, BatchFileStatus::PasswordRefused, loaded);
        continue;
      }
      loaded = image_.LoadFileAs(source, kImageTypeKrn, key, id);
    }
    // The system error and damaged row are read while the arguments are made, before the save can
    // replace them.
    const bool goOn = AfterLoad(i, target, loaded, GetSystemError(), GetDamagedRow(), aborted, [&] {
      Result(i).coloursReduced = ReducesColours(image_);
      return SaveInTurn(image_, target, outputType_, key, id);
    });
    protect::SecureWipe(&key, sizeof key);
    if (!goOn) return;
  }
}

// Names, questions and keys are dealt with here in source order; only loading and the staged save
// go to the workers. Commit later settles each job on this thread.
void FromKrnRun::RunInParallel() {
  for (std::size_t i = 0; i < FileCount(); ++i) {
    ParallelStart start = StartParallelJob(i, folder_, ExtensionFromImageType(outputType_));
    if (start.outcome == ParallelStart::Outcome::BatchEnded) return;
    if (start.outcome == ParallelStart::Outcome::Settled) continue;
    std::unique_ptr<BatchJob> job = std::move(start.job);
    const std::string& source = job->source;
    if (SourceType(source) != kImageTypeKrn) {
      job->kind = BatchJob::Kind::NotKrn;
      // Queued with an empty task rather than finished at once, so that its result keeps its place
      // in source order.
      if (!Enqueue(std::move(job), {})) return;
      continue;
    }
    job->key = KeyFor(source);
    // The task needs a plain pointer because the job's ownership moves into the queue. The move
    // leaves the job at the same address, but it must stay alive until the task has run.
    BatchJob* work = job.get();
    BatchWorkers::Task task = [this, work](CImageObject& image) {
      // Leaves `started` false, by which Commit knows that the job was never begun.
      if (IsCancelRequested()) return;
      work->started = true;
      work->loadCode = LoadOnWorker(*work, image, kImageTypeKrn, work->key);
      // After a failed load nothing is staged, so a retry in Commit has no earlier output to
      // replace.
      if (work->loadCode != kErrNone || IsCancelRequested()) return;
      // The image is the worker's, not image_, so the options set in the constructor do not reach
      // it.
      image.SetSaveOptions(save_);
      work->coloursReduced = ReducesColours(image);
      work->saveCode = SaveStaged(*work, image, outputType_, work->key, work->fileId);
    };
    if (!Enqueue(std::move(job), std::move(task))) return;
  }
  Drain();
}

bool FromKrnRun::Commit(BatchJob& job) {
  const std::size_t i = job.index;
  if (job.kind == BatchJob::Kind::Skipped) {
    Finish(i, BatchFileStatus::Skipped);
    return true;
  }
  ui_.SetFileText(job.source);
  ui_.SetActionText(kLoading);
  if (job.kind == BatchJob::Kind::NotKrn) {
    Finish(i, BatchFileStatus::NotKrn);
    return true;
  }
  // The worker saw the cancel request before it began, so there is no load code to judge.
  if (!job.started) {
    Stop(BatchStop::Cancelled);
    Finish(i, BatchFileStatus::Stopped);
    return false;
  }
  // Copies, because a retry replaces all three with the results of its own load.
  ImageError loaded = job.loadCode;
  int loadSystemError = job.loadSystemError;
  int loadDamagedRow = job.loadDamagedRow;
  bool aborted = false;
  bool again = false;
  if (AsksAgain(loaded)) {
    if (!AskAgain(job.source, job.key, aborted)) {
      Finish(i, BatchFileStatus::PasswordRefused, loaded);
      return true;
    }
    // The retry is rare: it runs here, written in place as a run of one job
    // would write it.
    loaded = image_.LoadFileAs(job.source, kImageTypeKrn, job.key, job.fileId);
    // Taken at once, while they still describe the retry's load on this thread.
    loadSystemError = GetSystemError();
    loadDamagedRow = GetDamagedRow();
    again = true;
  }
  return AfterLoad(i, job.target, loaded, loadSystemError, loadDamagedRow, aborted,
                   [&]() -> ImageError {
                     // After a retry the picture is in image_ and must still be written; otherwise
                     // the worker has written it and only the final move or its error is left.
                     if (again) {
                       Result(i).coloursReduced = ReducesColours(image_);
                       return SaveInTurn(image_, job.target, outputType_, job.key, job.fileId);
                     }
                     Result(i).coloursReduced = job.coloursReduced;
                     if (job.saveCode == kErrNone) return PutInPlace(job);
                     // The worker's reason, as this thread would have it after its own save.
                     ClearSystemError();
                     NoteSystemError(job.saveSystemError);
                     return job.saveCode;
                   });
}

}  // namespace

// The second-chance text is kept by pointer besides the key made from it, which is what lets this
// form open sealed files. The text must therefore outlive the run, as the caller's argument does.
BatchOutcome ConvertFromKrn(BatchUi& ui, PasswordManager* manager,
                            const std::vector<std::string>& files, std::string outputFolder,
                            const std::string& secondChancePassword, bool useManager,
                            bool promptForPasswords, ImageTypeCode outputType,
                            const BatchOptions& options) {
  PasswordKey key;
  key.SetFromText(secondChancePassword);
  // Sealed files are opened on this thread, one after the other.
  BatchOptions run = options;
  for (const std::string& file : files) {
    // A single sealed file sets the whole run to one job, since RunInParallel has no step that
    // opens sealed files.
    if (IsSealedFile(file)) run.jobs = 1;
  }
  FromKrnRun from(ui, manager, files, std::move(outputFolder), key, &secondChancePassword,
                  useManager, promptForPasswords, outputType, run);
  // The constructor has made its own copy, so this one is wiped before the possibly long run
  // rather than after it.
  protect::SecureWipe(&key, sizeof key);
  if (from.Parallel()) {
    from.RunInParallel();
  } else {
    from.RunInOrder();
  }
  return from.TakeOutcome();
}

// The null text switches off the check for sealed files in RunInOrder, so the number of jobs can
// stay as the caller set it.
BatchOutcome ConvertFromKrn(BatchUi& ui, PasswordManager* manager,
                            const std::vector<std::string>& files, std::string outputFolder,
                            const PasswordKey& secondChanceKey, bool useManager,
                            bool promptForPasswords, ImageTypeCode outputType,
                            const BatchOptions& options) {
  FromKrnRun run(ui, manager, files, std::move(outputFolder), secondChanceKey, nullptr, useManager,
                 promptForPasswords, outputType, options);
  if (run.Parallel()) {
    run.RunInParallel();
  } else {
    run.RunInOrder();
  }
  return run.TakeOutcome();
}
