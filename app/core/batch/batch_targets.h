// The names a batch conversion writes into its output folder, and how it
// tells that two names are the same file.
#pragma once

#include <string>
#include <string_view>

// Removes one trailing "/" (or, when the folder ends with none, one "\") so
// that the folder and a file name join with a single separator. A folder of
// "/" becomes empty, and its targets "/name.ext".
void StripTrailingFolderSeparator(std::string& folder);

// "<folder>/<title of source>.<extension>"; `folder` has had its trailing
// separator removed.
[[nodiscard]] std::string BatchTargetPath(const std::string& folder, std::string_view source,
                                          std::string_view extension);

// The same file for the purpose of ordering a batch: absolute and without
// "." and ".." parts (links are not followed).
[[nodiscard]] std::string BatchPathKey(const std::string& path);
