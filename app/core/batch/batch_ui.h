// What the batch conversions show and ask while they run: the busy dialog's
// texts and progress, the status text, and through Prompts the overwrite
// confirmation, the retry prompt and the error boxes that offer to go on. The
// viewer implements it with its dialogs, the command-line tool at the
// terminal, tests with a scripted double.
#pragma once

#include <string>

#include "app/core/batch/batch_outcome.h"
#include "app/core/image/image_error_box.h"
#include "app/core/prompts.h"
#include "imagelib/core/image_error.h"

class BatchUi {
 public:
  virtual ~BatchUi() = default;

  // Where the questions and error boxes go.
  virtual Prompts& GetPrompts() = 0;

  // The busy dialog: made (not shown yet) when the loop starts, shown and
  // hidden around questions, destroyed when it ends.
  virtual void CreateBusy() = 0;
  virtual void ShowBusy() = 0;
  virtual void HideBusy() = 0;
  virtual void CloseBusy() = 0;
  // The upper and lower lines of the busy dialog.
  virtual void SetActionText(const std::string& text) = 0;
  virtual void SetFileText(const std::string& text) = 0;
  // Progress 0 ... upper, position 0; Step advances it by one.
  virtual void SetRange(int upper) = 0;
  virtual void Step() = 0;
  // The main window's status bar.
  virtual void SetStatusText(const std::string& text) = 0;
  // The wait cursor, shown briefly when a conversion from KRN ends.
  virtual void SetWaitCursor(bool /*shown*/) {}

  // The error box of a file that failed, offering to go on, in the words
  // that what else is known of the failure gives (the system's reason and
  // the damaged row in `result`: a cut or damaged KRN file is said as such).
  // True to stop the batch.
  virtual bool ShowFileError(const std::string& file, ImageError code,
                             const BatchFileResult& result) {
    return ShowImageError(GetPrompts(), file, code, true,
                          ReadDetails{result.systemError, result.damagedRow});
  }

  // Whether a target that this run has written already is put to the
  // overwrite question (the viewer: the question proposes the first free
  // name, and an Overwrite answer takes that name and says so), rather than
  // written to the first free name without asking.
  [[nodiscard]] virtual bool AsksAboutFilesOfThisRun() const { return false; }

  // Told once per source, in source order, when it is done with (also for
  // the files a stop left out, when the loop ends).
  virtual void FileFinished(const BatchFileResult& /*result*/) {}
};
