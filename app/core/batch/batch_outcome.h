// What a batch conversion is given beside its files, and what it reports: how
// each source ended and why the batch stopped.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/core/image/image_save_options.h"
#include "imagelib/core/image_error.h"

class ImageMemoryBudget;

// How a batch claims the names of its targets.
enum class BatchNames {
  // The names the run decided to write are remembered; a later source with
  // one of them is not asked about and gets the next free "<title>-<n>.<ext>".
  InRun,
  // As InRun, and each new target is created exclusively when it is decided
  // on, so that two processes writing into one folder never take the same
  // name; a file that is not written gives its name back.
  Exclusive,
};

// Who holds a name that a target was moved away from.
enum class BatchNameTaken { ByThisRun, ByAnother };

// How one source of a batch ended.
enum class BatchFileStatus {
  // Written to its target.
  Converted,
  // Passed over by an overwrite answer (Skip This File, Skip All).
  Skipped,
  // Not a KRN file by its extension (conversion from KRN passes over it).
  NotKrn,
  // Its password did not fit and the retry prompt was cancelled.
  PasswordRefused,
  // The source could not be read; `error` says why.
  LoadFailed,
  // The target could not be written; `error` says why.
  SaveFailed,
  // The batch stopped (cancel or abort) while this file was under way.
  Stopped,
  // The batch stopped before this file.
  NotReached,
};

struct BatchFileResult {
  std::string source;
  // Empty when the batch stopped before the name was made.
  std::string target;
  // The name the target would have had, when the run had written that name
  // already (two sources with one title); empty otherwise.
  std::string renamedFrom;
  // Who holds renamedFrom (Exclusive names only; this run otherwise).
  BatchNameTaken takenBy = BatchNameTaken::ByThisRun;
  BatchFileStatus status = BatchFileStatus::NotReached;
  ImageError error = kErrNone;
  // The system's reason (an errno value) when reading or writing the file
  // failed in the system; 0 otherwise.
  int systemError = 0;
  // The row at which its data was found damaged; -1 when it was not.
  int damagedRow = -1;
  // Its source ended early, and the rest of its picture is the decoder's fill.
  bool endedEarly = false;
  // Its picture had more colours than its target's type holds (GIF), and
  // the target was written with fewer.
  bool coloursReduced = false;
  // Its key was recorded in the password manager.
  bool addedToManager = false;
  // Why its key could not be written to the password store (it was asked
  // for, and the file itself was written); empty otherwise.
  std::string managerError;
};

enum class BatchStop {
  // Every file was dealt with.
  None,
  // The cancel flag was set.
  Cancelled,
  // Abort in the overwrite confirmation or the retry prompt.
  Aborted,
  // Cancel in an error box.
  ErrorBox,
};

struct BatchOutcome {
  BatchStop stop = BatchStop::None;
  // One per source, in source order.
  std::vector<BatchFileResult> files;
};

struct BatchOptions {
  // Files converted at once. With 1 the loop runs on the calling thread
  // alone, each step in its order. With more, sources are loaded and written
  // by worker threads while the questions, the progress, the error boxes, the
  // final renames and the password manager stay on the calling thread in
  // source order, so that the files written and the records added are those
  // of one job.
  int jobs = 1;
  // Set while the loop runs (the document's "batch running" state).
  bool* runningFlag = nullptr;
  // What the images that parallel jobs decode at once may take together; by
  // default half of the machine's physical memory.
  ImageMemoryBudget* memoryBudget = nullptr;
  // The name that goes into new KRN file ids; the machine owner's by default.
  std::optional<std::string> ownerName;
  // How JPEG and PNG targets are written.
  ImageSaveOptions save;
  // Sources are read as the type their first bytes show, when those show a
  // readable type, rather than by their extension (ImageTypeOfFile).
  bool readByContent = false;
  // Out of KRN: only a file whose header does not read with its key (code
  // 50) gets the retry prompt; a file whose header reads but whose rows do
  // not (code 53) is damaged, and fails as such. Otherwise both are asked
  // about, as a wrong password may let the header pass by chance.
  bool retryOnlyUnreadHeaders = false;
  // How target names are claimed.
  BatchNames names = BatchNames::InRun;
  // Into KRN: a source that ends early fails (kErrReadFile) instead of being
  // converted with the decoder's fill.
  bool refuseEndedEarly = false;
  // When not empty, one per source: the folder its target goes into, in
  // place of the output folder (mirrored source folders, or each source's
  // own). The folders must exist.
  std::vector<std::string> targetFolders;
};
