// The batch conversion of image files of any readable type into KRN files,
// all under one password, into one folder.
#pragma once

#include <string>
#include <vector>

#include "app/core/batch/batch_outcome.h"
#include "protect/password_key.h"

class BatchUi;
class PasswordManager;

// Converts each of `files` (read by the type of its extension) into
// "<outputFolder>/<title>.krn" under the key of `password`, each with a new
// file id. With `addToManager` and a logged-in `manager` (may be null) every
// file's key is recorded under the target's path. Existing targets are dealt
// with by the overwrite confirmation; a file that fails shows its error box,
// which may stop the batch; a cancel request stops it at the next check.
BatchOutcome ConvertToKrn(BatchUi& ui, PasswordManager* manager,
                          const std::vector<std::string>& files, std::string outputFolder,
                          const std::string& password, bool addToManager,
                          const BatchOptions& options = {});
// The same with the key of the password, for a caller that wipes the text as
// soon as the key is made.
BatchOutcome ConvertToKrn(BatchUi& ui, PasswordManager* manager,
                          const std::vector<std::string>& files, std::string outputFolder,
                          const PasswordKey& key, bool addToManager,
                          const BatchOptions& options = {});
