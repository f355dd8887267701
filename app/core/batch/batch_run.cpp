#include "app/core/batch/batch_run.h"

#include <cerrno>
#include <exception>
#include <mutex>
#include <system_error>

#include "app/core/batch/batch_targets.h"
#include "app/core/batch/batch_ui.h"
#include "app/core/batch/cancel_protocol.h"
#include "app/core/files/path_helpers.h"
#include "app/core/image/image_object.h"

namespace {

// Jobs under way for each worker: the one it computes, one queued so that it
// never waits for the calling thread, and two written files waiting for the
// disk or for their turn, so that one slow flush at the front does not leave
// the workers without files. This bounds the written files that are not yet
// in place.
constexpr int kUnderWayPerWorker = 4;

bool RanOutOfMemory(const BatchJob& job) {
  return job.loadCode == kErrNoMemory || job.saveCode == kErrNoMemory ||
         job.loadSystemError == ENOMEM || job.saveSystemError == ENOMEM;
}

}  // namespace

ImageError LoadOnWorker(BatchJob& job, CImageObject& image, ImageTypeCode type,
                        const PasswordKey& key) {
  static std::mutex metafiles;
  std::unique_lock<std::mutex> oneAtATime(metafiles, std::defer_lock);
  if (type == kImageTypeMetafile) oneAtATime.lock();
  const ImageError code = image.LoadFileAs(job.source, type, key, job.fileId);
  job.loadSystemError = GetSystemError();
  job.loadDamagedRow = GetDamagedRow();
  job.loadEndedEarly = SourceEndedEarly();
  return code;
}

ImageError SaveStaged(BatchJob& job, CImageObject& image, ImageTypeCode type,
                      const PasswordKey& key, const KrnFileId& fileId) {
  ClearSystemError();
  job.staging = std::make_unique<TemporarySaveFile>(job.target, image.SavesPrivately(type));
  ImageError code = job.staging->status();
  // The staged file is the temporary file: it is written here, put on disk
  // by a flushing thread, and only the rename waits for the file's turn.
  if (code == kErrNone) {
    const CodecWriteDescriptor writing = job.staging->WriteThrough();
    code = image.WriteFile(job.staging->path(), type, key, fileId);
  }
  job.saveSystemError = GetSystemError();
  return code;
}

void SealStaged(BatchJob& job) {
  // The reason the write left, as the save's own thread would still have it.
  ClearSystemError();
  NoteSystemError(job.saveSystemError);
  if (!job.staging->Seal()) job.saveCode = kErrWriteFile;
  job.saveSystemError = GetSystemError();
}

BatchRun::BatchRun(BatchUi& ui, const std::vector<std::string>& files, const BatchOptions& options)
    : ui_(ui),
      overwrite_(options.names),
      reported_(files.size(), false),
      runningFlag_(options.runningFlag),
      jobs_(options.jobs < 1 ? 1 : options.jobs),
      threads_(jobs_, files.size()),
      readByContent_(options.readByContent),
      previousCallback_(ThreadState().progressCallback),
      targetFolders_(options.targetFolders) {
  outcome_.files.resize(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) outcome_.files[i].source = files[i];
  ClearCancelRequest();
  if (runningFlag_ != nullptr) *runningFlag_ = true;
  ui_.CreateBusy();
  SetImageProgressCallback(&ProgressPump);
  if (Parallel() && !files.empty()) {
    // With fewer threads than jobs the run has as many jobs as threads; with
    // none, it converts one file after the other.
    try {
      workers_ = std::make_unique<BatchWorkers>(jobs_, threads_, options.memoryBudget);
      jobs_ = workers_->Count();
      if (jobs_ == 1) workers_.reset();
    } catch (const std::system_error&) {
      jobs_ = 1;
    }
  }
}

bool BatchRun::ShowError(std::size_t i, const std::string& file, ImageError code, int systemError,
                         int damagedRow) {
  Result(i).systemError = systemError;
  Result(i).damagedRow = damagedRow;
  return ui_.ShowFileError(file, code, Result(i));
}

ImageTypeCode BatchRun::SourceType(const std::string& source) const {
  return readByContent_ ? ImageTypeOfFile(source) : ImageTypeFromExtension(GetExtension(source));
}

ImageError BatchRun::PutInPlace(BatchJob& job) {
  ClearSystemError();
  // Each file was put on disk by its worker; only the rename is left here.
  // Syncing the folder after every rename would make the files' turns wait
  // on the disk one after the other, so each folder is synced once.
  const ImageError code = job.staging != nullptr ? job.staging->Commit(false) : kErrOpenFile;
  const bool placed = code == kErrNone;
  job.saveSystemError = GetSystemError();
  if (placed) {
    const std::string& target = job.staging->target();
    renamedFolders_.emplace(target.substr(0, target.rfind('/') + 1), target);
  }
  job.staging.reset();
  return placed || code == kErrFileReplaced ? code : kErrOpenFile;
}

ImageError BatchRun::SaveInTurn(CImageObject& image, const std::string& target, ImageTypeCode type,
                                const PasswordKey& key, const KrnFileId& fileId) {
  ClearSystemError();
  if (!image.HasImage() || !IsWritableImageType(type)) return kErrParameter;
  if (target.empty()) return kErrOpenFile;
  BatchJob job;
  job.target = target;
  const ImageError written = SaveStaged(job, image, type, key, fileId);
  if (written != kErrNone) return written;
  SealStaged(job);
  if (job.saveCode != kErrNone) return job.saveCode;
  return PutInPlace(job);
}

void BatchRun::SyncRenamedFolders() {
  for (const auto& [folder, file] : renamedFolders_) SyncFolderOf(file);
  renamedFolders_.clear();
}

BatchRun::~BatchRun() {
  DiscardAll();
  SyncRenamedFolders();
  workers_.reset();
  // The images of the run kept their memory for the next one.
  CImageObject::GiveFreedMemoryBack();
  if (waitCursorAtEnd_) {
    ui_.SetWaitCursor(true);
    ui_.HideBusy();
  }
  ui_.CloseBusy();
  if (waitCursorAtEnd_) ui_.SetWaitCursor(false);
  SetImageProgressCallback(previousCallback_);
  if (runningFlag_ != nullptr) *runningFlag_ = false;
  ClearCancelRequest();
}

void BatchRun::Finish(std::size_t i, BatchFileStatus status, ImageError error) {
  BatchFileResult& result = outcome_.files[i];
  result.status = status;
  result.error = error;
  if (!result.target.empty())
    overwrite_.Settle(result.target, status == BatchFileStatus::Converted);
  if (!reported_[i]) {
    reported_[i] = true;
    ui_.FileFinished(result);
  }
}

void BatchRun::Stop(BatchStop why) {
  if (outcome_.stop == BatchStop::None) outcome_.stop = why;
}

BatchOutcome BatchRun::TakeOutcome() {
  DiscardAll();
  SyncRenamedFolders();
  for (std::size_t i = 0; i < outcome_.files.size(); ++i) {
    if (!reported_[i]) Finish(i, outcome_.files[i].status, outcome_.files[i].error);
  }
  return std::move(outcome_);
}

void BatchRun::Submit(BatchJob& job, BatchWorkers::Task task) {
  job.done = job.finished.get_future();
  BatchJob* work = &job;
  BatchWorkers* workers = workers_.get();
  rowthreads::ThreadBudget* threads = &threads_;
  (void)workers->Submit([work, workers, threads, task = std::move(task)](CImageObject& image) {
    bool handedOver = false;
    // Once the file is written its job needs no processor while the disk
    // takes it: the other jobs' files may have it.
    struct Written {
      rowthreads::ThreadBudget* threads;
      ~Written() { threads->FileDone(); }
    };
    try {
      {
        const Written written{threads};
        task(image);
        if (RanOutOfMemory(*work) && !IsCancelRequested()) {
          // Beside the other files it did not fit: once they have given
          // their memory back, it is tried again alone before it fails.
          image.Clear();
          const AloneWithImageMemory alone;
          work->staging.reset();
          work->loadCode = work->saveCode = kErrNone;
          work->loadSystemError = work->saveSystemError = 0;
          work->loadDamagedRow = -1;
          task(image);
        }
      }
      if (work->saveCode == kErrNone && work->staging != nullptr) {
        workers->SubmitFlush([work] {
          try {
            // A cancelled batch discards the file: it need not wait for the disk.
            if (!IsCancelRequested()) SealStaged(*work);
          } catch (...) {
            work->finished.set_exception(std::current_exception());
            return;
          }
          work->finished.set_value();
        });
        handedOver = true;
      }
    } catch (...) {
      work->finished.set_exception(std::current_exception());
      return;
    }
    if (!handedOver) work->finished.set_value();
  });
}

bool BatchRun::Enqueue(std::unique_ptr<BatchJob> job, BatchWorkers::Task task) {
  if (task) {
    Submit(*job, std::move(task));
  } else {
    threads_.FileDone();
  }
  underWay_.push_back(std::move(job));
  while (underWay_.size() > static_cast<std::size_t>(jobs_ * kUnderWayPerWorker)) {
    if (!CommitFront()) return false;
  }
  return true;
}

bool BatchRun::CommitThrough(const std::string& source, const std::string& target) {
  const std::string sourceKey = BatchPathKey(source);
  const std::string targetKey = BatchPathKey(target);
  std::size_t through = 0;
  for (std::size_t i = 0; i < underWay_.size(); ++i) {
    const BatchJob& job = *underWay_[i];
    if (job.kind != BatchJob::Kind::Convert) continue;
    if (job.targetKey == sourceKey || job.targetKey == targetKey) through = i + 1;
  }
  while (through-- > 0) {
    if (!CommitFront()) return false;
  }
  return true;
}

bool BatchRun::CommitFront() {
  std::unique_ptr<BatchJob> job = std::move(underWay_.front());
  underWay_.pop_front();
  if (job->done.valid()) WaitPumping(job->done);
  // The check that a run of one job makes before each file.
  if (IsCancelRequested()) {
    Stop(BatchStop::Cancelled);
    Finish(job->index, BatchFileStatus::Stopped);
    return false;
  }
  return Commit(*job);
}

void BatchRun::Drain() {
  while (!underWay_.empty() && !Stopped()) {
    if (!CommitFront()) break;
  }
  DiscardAll();
}

void BatchRun::DiscardAll() {
  for (std::unique_ptr<BatchJob>& job : underWay_) {
    if (job->done.valid()) WaitPumping(job->done);
  }
  underWay_.clear();
}

std::string BatchRun::TargetOf(std::size_t i, const std::string& folder,
                               std::string_view extension) const {
  return TargetOf(i, folder, extension, Source(i));
}

std::string BatchRun::TargetOf(std::size_t i, const std::string& folder, std::string_view extension,
                               std::string_view name) const {
  if (i >= targetFolders_.size()) return BatchTargetPath(folder, name, extension);
  std::string own = targetFolders_[i];
  StripTrailingFolderSeparator(own);
  return BatchTargetPath(own, name, extension);
}

BatchRun::ParallelStart BatchRun::StartParallelJob(std::size_t i, const std::string& folder,
                                                   const std::string& extension) {
  using Outcome = ParallelStart::Outcome;
  const std::string& source = Source(i);
  if (IsCancelRequested()) {
    Drain();
    Stop(BatchStop::Cancelled);
    return {Outcome::BatchEnded, nullptr};
  }
  std::string target = TargetOf(i, folder, extension);
  Result(i).target = target;
  if (!CommitThrough(source, target)) return {Outcome::BatchEnded, nullptr};
  auto job = std::make_unique<BatchJob>();
  job->index = i;
  job->source = source;
  const BatchOverwriteRules::Decision decision =
      overwrite_.Apply(ui_, target, &Result(i).renamedFrom, &Result(i).takenBy);
  Result(i).target = target;
  switch (decision) {
    case BatchOverwriteRules::Decision::Skip:
      job->kind = BatchJob::Kind::Skipped;
      job->target = target;
      return {Enqueue(std::move(job), {}) ? Outcome::Settled : Outcome::BatchEnded, nullptr};
    case BatchOverwriteRules::Decision::Abort:
      Drain();
      if (!Stopped()) {
        Stop(BatchStop::Aborted);
        Finish(i, BatchFileStatus::Stopped);
      }
      return {Outcome::BatchEnded, nullptr};
    case BatchOverwriteRules::Decision::Write: break;
  }
  job->target = target;
  job->targetKey = BatchPathKey(target);
  return {Outcome::Convert, std::move(job)};
}
