// The batch conversion of files into sealed files, all under one key
// derived once from one password, into one folder.
#pragma once

#include <string>
#include <vector>

#include "app/core/batch/batch_outcome.h"

class BatchUi;
class PasswordManager;

// Seals each of `files` into `outputFolder`: a picture's file with its bytes
// as they are ("<name>.krs"), a KRN file's pixels as a lossless PNG
// ("<title>.krs", its key from the logged-in manager or `password`), and a
// sealed file's content under the new key (under its own name, opened with
// the manager's or the session's keys or `password`). One key is
// derived from `password` for the run; it joins the session's keys, and with
// `addToManager` a logged-in `manager`'s store. Existing targets are dealt
// with by the overwrite confirmation; a file that fails shows its error box,
// which may stop the batch; a cancel request stops it at the next check.
// Files are sealed one after the other, each on every core.
BatchOutcome ConvertToSealed(BatchUi& ui, PasswordManager* manager,
                             const std::vector<std::string>& files, std::string outputFolder,
                             const std::string& password, bool addToManager,
                             const BatchOptions& options = {});
