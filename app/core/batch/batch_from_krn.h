// The batch conversion of KRN files into one standard format in one folder,
// each file opened with the key the password manager holds for it or with a
// second-chance password, and a retry prompt when neither fits.
#pragma once

#include <string>
#include <vector>

#include "app/core/batch/batch_outcome.h"
#include "app/core/image/image_types.h"
#include "protect/password_key.h"

class BatchUi;
class PasswordManager;

// Converts each KRN file of `files` into "<outputFolder>/<title>.<ext>" of
// `outputType` (JPEG, PNG, BMP, PCX, GIF or TGA). With `useManager` each
// file's key is looked up in `manager` (may be null) first; otherwise, and
// when it is not found, the key of `secondChancePassword` (may be empty) is
// used. Sealed files (known by their content) are opened from memory with
// the manager's keys or the session's, then with `secondChancePassword`,
// and converted as well; a run with one among its files converts them one
// after the other. Files that are neither are passed over silently.
// With `promptForPasswords` a file whose password does not fit is asked for
// again (the retry prompt); without, it fails like any file that cannot be
// read, with its error box.
BatchOutcome ConvertFromKrn(BatchUi& ui, PasswordManager* manager,
                            const std::vector<std::string>& files, std::string outputFolder,
                            const std::string& secondChancePassword, bool useManager,
                            bool promptForPasswords, ImageTypeCode outputType,
                            const BatchOptions& options = {});
// The same with the key of the second-chance password, for a caller that
// wipes the text as soon as the key is made (and restores sealed files
// itself: they are passed over here).
BatchOutcome ConvertFromKrn(BatchUi& ui, PasswordManager* manager,
                            const std::vector<std::string>& files, std::string outputFolder,
                            const PasswordKey& secondChanceKey, bool useManager,
                            bool promptForPasswords, ImageTypeCode outputType,
                            const BatchOptions& options = {});
