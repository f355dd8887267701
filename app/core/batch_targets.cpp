/*
 * Builds the path a converted file is written to and a normalised form of a path.
 */
#include "app/core/batch_targets.h"

#include <filesystem>

#include "app/core/path_helpers.h"

void StripTrailingFolderSeparator(std::string& folder) {
  if (!folder.empty() && folder.back() == '/') {
    folder.pop_back();
    return;
  }
  StripTrailingBackslash(folder);
}

std::string BatchTargetPath(const std::string& folder, std::string_view source,
                            std::string_view extension) {
  std::string target = folder;
  target += '/';
  target += GetFileTitleNoExt(source);
  target += '.';
  target += extension;
  return target;
}

std::string BatchPathKey(const std::string& path) {
  // Works on the text alone: "/a/./b" and "/a/x/../b" both give "/a/b", and links are not
  // resolved. If no absolute path can be made, the path is normalised as given.
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) absolute = path;
  return absolute.lexically_normal().string();
}
