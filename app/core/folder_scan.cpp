/*
 * Lists the files in a folder, and in its sub-folders when asked, whose names match the extension
 * of a pattern. ScanForImages gathers the folders first, sorts them as one list, then appends each
 * folder's files in name order, so the result stays grouped by folder. An error while reading a
 * folder only ends that folder's listing; running out of memory makes the scan return false.
 */
#include "app/core/folder_scan.h"

#include <fnmatch.h>

#include <filesystem>
#include <new>
#include <system_error>

#include "app/core/path_helpers.h"
#include "app/core/string_sort.h"

namespace {

namespace fs = std::filesystem;

std::string Join(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// Sub-folders of `folder` at any depth, each after its own sub-folders.
void CollectSubFolders(const std::string& folder, std::vector<std::string>& out) {
  std::error_code error;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    std::error_code statusError;
    // is_directory follows links, so links are ruled out separately; one pointing at a parent
    // folder would lead the recursion round in a loop.
    if (!it->is_directory(statusError) || it->is_symlink(statusError)) continue;
    std::string sub = Join(folder, it->path().filename().string());
    CollectSubFolders(sub, out);
    out.push_back(std::move(sub));
  }
}

void AppendMatchingFiles(const std::string& folder, const std::string& glob,
                         std::vector<std::string>& list) {
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    std::error_code statusError;
    if (it->is_directory(statusError)) continue;
    std::string name = it->path().filename().string();
    // Case is ignored, and a backslash in the glob stands for itself.
    if (::fnmatch(glob.c_str(), name.c_str(), FNM_CASEFOLD | FNM_NOESCAPE) == 0) {
      names.push_back(std::move(name));
    }
  }
  SortStrings(names, false);
  for (const std::string& name : names) list.push_back(Join(folder, name));
}

}  // namespace

bool ScanForImages(std::string_view pattern, std::string_view folder,
                   std::vector<std::string>& list, bool recurse) {
  try {
    const std::string glob = "*" + GetExtension(pattern);
    std::string top(folder);
    StripTrailingBackslash(top);
    // The size test keeps the root folder "/" as it is.
    if (top.size() > 1 && top.back() == '/') top.pop_back();

    std::vector<std::string> folders;
    folders.reserve(100);
    if (recurse) CollectSubFolders(top, folders);
    folders.push_back(top);
    // The top folder's path begins every sub-folder's path, so it sorts first.
    SortStrings(folders, false);
    for (const std::string& f : folders) AppendMatchingFiles(f, glob, list);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}
