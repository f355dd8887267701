/*
 * Seals a list of files one after the other under a single key that is derived before the first
 * file is touched. ConvertToSealed builds a run object, has it derive the key, lets it work
 * through the sources, and afterwards hands the key to the manager. For each source the run
 * settles the target's name, asks about overwriting, then reads and seals by the source's type.
 * The loop turns the error code and the side at fault into a file status, an error box or the end
 * of the run.
 */
#include "app/core/batch/batch_to_sealed.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/core/batch/batch_overwrite_rules.h"
#include "app/core/batch/batch_run.h"
#include "app/core/batch/batch_targets.h"
#include "app/core/batch/batch_ui.h"
#include "app/core/batch/cancel_protocol.h"
#include "app/core/image/image_object.h"
#include "app/core/image/sealed_image_io.h"
#include "app/core/password_manager.h"
#include "app/core/settings/settings_store.h"
#include "app/core/translated_text.h"
#include "platform/translatable_text.h"
#include "protect/secure_wipe.h"

namespace {

constexpr const char* kTextContext = "Batch";
constexpr const char* kLoading = KORRIN_TEXT("Batch", "Loading...");
constexpr const char* kSaving = KORRIN_TEXT("Batch", "Saving...");
constexpr const char* kDerivingKey = KORRIN_TEXT("Batch", "Making the key of the sealed files...");

// The part after the last slash: "/in/a.png" gives "a.png", a path without a slash comes back
// whole, and one ending in a slash gives an empty name.
std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// DeriveKey must have returned true before Run is called, since every target is sealed under key_.
class ToSealedRun : public BatchRun {
 public:
  ToSealedRun(BatchUi& ui, PasswordManager* manager, const std::vector<std::string>& files,
              std::string outputFolder, const std::string& password, const BatchOptions& options)
      : BatchRun(ui, files, options),
        manager_(manager),
        password_(password),
        author_(theSettings.GetAuthor()),
        folder_(std::move(outputFolder)) {
    krnKey_.SetFromText(password);
    image_.SetGivesMemoryBack(false);
    overwrite_.SetPrivateFiles(true);
    StripTrailingFolderSeparator(folder_);
    // Two steps for a file that converts, one between reading and writing and one after SealOne
    // returns: 3 files give a range of 6.
    ui_.SetRange(static_cast<int>(2 * FileCount()));
    // Shown before the key is derived, so that DeriveKey's text can be seen meanwhile.
    ui_.ShowBusy();
  }
  ~ToSealedRun() override { protect::SecureWipe(&krnKey_, sizeof krnKey_); }
  ToSealedRun(const ToSealedRun&) = delete;
  ToSealedRun& operator=(const ToSealedRun&) = delete;

  // Derives the run's key; false (the error box shown) when it cannot be.
  bool DeriveKey();
  [[nodiscard]] const sealed::MasterKey& Key() const { return key_; }
  void Run();

 private:
  // Parallel runs are not made: each file is sealed on every core.
  bool Commit(BatchJob&) override { return false; }
  // Seals file `i` into `target`; kErrNone, or why not, with `onSource`
  // set when the source was at fault.
  ImageError SealOne(std::size_t i, const std::string& target, bool& onSource);

  PasswordManager* manager_;
  // A view, not a copy: the caller's string must outlive the run.
  std::string_view password_;
  // Tried on KRN sources for which the manager has no key.
  PasswordKey krnKey_;
  std::string author_;
  std::string folder_;
  sealed::MasterKey key_;
  CImageObject image_;
};

bool ToSealedRun::DeriveKey() {
  ui_.SetActionText(kDerivingKey);
  const sealed::Status derived =
      sealed::MasterKey::DeriveNew(password_, sealed::kDefaultCost, key_);
  ui_.SetActionText("");
  if (derived == sealed::Status::Ok) return true;
  // The dialog makes way for the error box. The box's answer is dropped, because without a key no
  // file can be sealed and the run ends either way.
  ui_.HideBusy();
  (void)ShowError(0, folder_, kErrNoMemory, 0);
  Stop(BatchStop::ErrorBox);
  return false;
}

// Each branch clears `onSource` just before it starts to write, so an error returned earlier is
// blamed on the source and a later one on the target.
ImageError ToSealedRun::SealOne(std::size_t i, const std::string& target, bool& onSource) {
  const std::string& source = Source(i);
  const ImageTypeCode type = SourceType(source);
  sealed::Options options;
  options.goOn = [](std::uint64_t, std::uint64_t) { return !IsCancelRequested(); };
  onSource = true;
  if (type == kImageTypeKrn) {
    PasswordKey key;
    const bool known =
        manager_ != nullptr && manager_->IsLoggedIn() && manager_->LookupPassword(source, key);
    // The manager is asked first, and only when logged in; otherwise the batch's password has to
    // fit.
    if (!known) key.CopyFrom(krnKey_);
    KrnFileId id;
    const ImageError loaded = image_.LoadFileAs(source, kImageTypeKrn, key, id);
    // Wiped before the result is looked at, so that the early return leaves no key behind either.
    protect::SecureWipe(&key, sizeof key);
    if (loaded != kErrNone) return loaded;
    ui_.Step();
    ui_.SetFileText(target);
    ui_.SetActionText(kSaving);
    onSource = false;
    return SealPicture(target, key_, image_, nullptr, author_);
  }
  if (type == kImageTypeSealed) {
    OpenedSealedFile opened;
    const bool loggedIn = manager_ != nullptr && manager_->IsLoggedIn();
    sealed::KeyRing none;
    // Without a manager this refers to the empty local ring, which must live as long as the call
    // that uses it.
    sealed::KeyRing& session = manager_ != nullptr ? manager_->SessionSealedKeys() : none;
    bool tried = false;
    const sealed::Status status = OpenSealedFile(
        source, loggedIn ? &manager_->SealedKeys() : nullptr, session,
        [&](std::string& password) {
          // The batch's password, once; no prompt.
          if (tried) return false;
          tried = true;
          password.assign(password_);
          return true;
        },
        opened);
    if (status != sealed::Status::Ok) {
      // Not passed on as kErrCancelled, which Run would take for a cancel request and end the
      // whole batch; this way it counts as a failure of this one file.
      return status == sealed::Status::Cancelled ? kErrKrnVersion
                                                 : ImageErrorOfSealedStatus(status);
    }
    ui_.Step();
    ui_.SetFileText(target);
    ui_.SetActionText(kSaving);
    onSource = false;
    // Only the author is replaced; the rest of the metadata goes over to the new file.
    sealed::Metadata metadata = opened.metadata;
    metadata.author = author_;
    return SealFileTo(target, key_, metadata, opened.memory.fd(), options);
  }
  const std::shared_ptr<const PictureOrigin> origin = OriginOfFile(source, type, 0);
  // O_NONBLOCK keeps the open from hanging on a pipe that has no writer; the check on the open
  // descriptor then turns away whatever is not a regular file.
  const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat info {};
  if (origin == nullptr || fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int why = errno;
    if (fd >= 0) ::close(fd);
    NoteSystemError(why);
    return kErrOpenFile;
  }
  ui_.Step();
  ui_.SetFileText(target);
  ui_.SetActionText(kSaving);
  onSource = false;
  sealed::Metadata metadata = origin->metadata;
  metadata.author = author_;
  const ImageError sealedCode = SealFileTo(target, key_, metadata, fd, options);
  ::close(fd);
  return sealedCode;
}

void ToSealedRun::Run() {
  for (std::size_t i = 0; i < FileCount(); ++i) {
    const std::string& source = Source(i);
    if (IsCancelRequested()) {
      Stop(BatchStop::Cancelled);
      return;
    }
    // With the folder "/out", "/in/a.png" becomes "/out/a.png.krs" and a sealed "/in/b.krs"
    // becomes "/out/b.krs". As the extension stays, a.png and a.jpg do not compete for one target.
    const ImageTypeCode type = SourceType(source);
    // A file keeps its whole name; a KRN file, which becomes a PNG, its
    // title; a sealed file its own name.
    std::string target = type == kImageTypeKrn      ? TargetOf(i, folder_, "krs")
                         : type == kImageTypeSealed ? folder_ + "/" + NameOf(source)
                                                    : folder_ + "/" + NameOf(source) + ".krs";
    const BatchOverwriteRules::Decision decision =
        overwrite_.Apply(ui_, target, &Result(i).renamedFrom, &Result(i).takenBy);
    // Recorded after Apply, so the result holds the name as the overwrite rules left it, for a
    // skipped file too.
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
    bool onSource = true;
    const ImageError code = SealOne(i, target, onSource);
    ui_.Step();
    // Looked at before the failure branch, so a file cut short by a cancel shows no error box. If
    // the request came once the file was sealed, the code is kErrNone and the file still counts as
    // converted.
    if (IsCancelRequested() || code == kErrCancelled) {
      Stop(BatchStop::Cancelled);
      Finish(i, code == kErrNone ? BatchFileStatus::Converted : BatchFileStatus::Stopped, code);
      return;
    }
    if (code != kErrNone) {
      ui_.HideBusy();
      const bool stop = ShowError(i, onSource ? source : target, code, GetSystemError());
      Finish(i, onSource ? BatchFileStatus::LoadFailed : BatchFileStatus::SaveFailed, code);
      if (stop) {
        Stop(BatchStop::ErrorBox);
        return;
      }
      // Brought back only when the batch goes on.
      ui_.ShowBusy();
      continue;
    }
    Finish(i, BatchFileStatus::Converted);
  }
}

}  // namespace

BatchOutcome ConvertToSealed(BatchUi& ui, PasswordManager* manager,
                             const std::vector<std::string>& files, std::string outputFolder,
                             const std::string& password, bool addToManager,
                             const BatchOptions& options) {
  // The caller's options are const, so the limit to one job is set on a copy.
  BatchOptions oneAtATime = options;
  oneAtATime.jobs = 1;
  ToSealedRun run(ui, manager, files, std::move(outputFolder), password, oneAtATime);
  if (!run.DeriveKey()) return run.TakeOutcome();
  run.Run();
  // Reached after a cancelled or stopped run as well: files sealed before the stop need this key
  // too.
  if (manager != nullptr) {
    if (addToManager && manager->IsLoggedIn()) {
      std::string why;
      if (manager->AddSealedKey(run.Key(), &why) == AddPasswordResult::NotStored) {
        ui.GetPrompts().ShowMessage(
            Translated(
                kTextContext,
                KORRIN_TEXT("Batch", "The key of these sealed files was not remembered: %1."), why),
            MessageButtons::Ok, MessageIcon::Exclamation);
      }
    }
    // The files open in this session without their password.
    sealed::MasterKey copy;
    // Add takes its key by move and the run's key is const, hence the copy. It needs no login; if
    // copying fails, the session goes without the key and the outcome stays as it is.
    if (run.Key().CopyTo(copy) == sealed::Status::Ok)
      manager->SessionSealedKeys().Add(std::move(copy));
  }
  return run.TakeOutcome();
}
