#include "app/core/batch/batch_targets.h"

#include <filesystem>

#include "app/core/files/path_helpers.h"

void StripTrailingFolderSeparator(std::string& folder) {
  if (!folder.empty() && folder.back() == '/') {
    folder.pop_back();
    return;
  }
  StripTrailingBackslash(folder);
}

std::string BatchTargetPath(const std::string& folder, std::string_view source,
                            std::string_view extension) {
  // The file's name up to its last dot. GetFileTitleNoExt is not used: for a
  // name without an extension it gives nothing (or, below a dotted folder,
  // nothing as well), and every such file would be written as ".krn".
  std::string title = GetFileName(source);
  const std::string::size_type dot = title.rfind('.');
  if (dot != std::string::npos && dot > 0) title.erase(dot);
  std::string target = folder;
  target += '/';
  target += title;
  target += '.';
  target += extension;
  return target;
}

std::string BatchPathKey(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) absolute = path;
  return absolute.lexically_normal().string();
}
