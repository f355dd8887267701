/*
 * Collects the files of a folder tree whose names match an extension. ScanForImages turns the
 * pattern into a glob, Walk gathers one entry per folder, and the entries are then sorted by
 * folder and by name before their full paths are appended to the caller's list. Entries already in
 * that list stay in front, unsorted with the new ones.
 */
#include "app/core/files/folder_scan.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>

#include "app/core/files/path_helpers.h"
#include "app/core/files/string_sort.h"

namespace {

namespace fs = std::filesystem;

std::string Join(const std::string& folder, const std::string& name) {
  // Keeps the root folder from giving "//a.jpg".
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

struct FolderFiles {
  std::string folder;
  std::vector<std::string> names;
};

// Reads each folder once: its matching files, and with `recurse` its
// sub-folders at any depth. Linked folders are not entered.
void Walk(const std::string& folder, const std::string& glob, bool recurse,
          std::vector<FolderFiles>& out) {
  FolderFiles here{folder, {}};
  std::vector<std::string> subFolders;
  std::error_code error;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  // An error while opening or advancing ends the loop, and the names read so far are kept.
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    std::error_code statusError;
    // This follows links, so a link to a folder counts as a folder: it is never listed as a file,
    // and the link test below keeps it from being entered.
    const bool isFolder = it->is_directory(statusError);
    std::string name = it->path().filename().string();
    if (isFolder) {
      if (recurse && !it->is_symlink(statusError)) subFolders.push_back(Join(folder, name));
    } else if (::fnmatch(glob.c_str(), name.c_str(), FNM_CASEFOLD | FNM_NOESCAPE) == 0) {
      // The glob's star also matches a leading period, so hidden files are listed too.
      here.names.push_back(std::move(name));
    }
  }
  out.push_back(std::move(here));
  for (const std::string& sub : subFolders) Walk(sub, glob, recurse, out);
}

}  // namespace

bool ScanForImages(std::string_view pattern, std::string_view folder,
                   std::vector<std::string>& list, bool recurse) {
  try {
    const std::string glob = "*" + GetExtension(pattern);
    std::string top(folder);
    StripTrailingBackslash(top);
    // "/pics/" becomes "/pics", but the root "/" must keep its only character.
    if (top.size() > 1 && top.back() == '/') top.pop_back();

    std::vector<FolderFiles> folders;
    folders.reserve(100);
    Walk(top, glob, recurse, folders);
    std::sort(folders.begin(), folders.end(), [](const FolderFiles& a, const FolderFiles& b) {
      int c = CompareNoCase(a.folder, b.folder);
      // Folders that differ only in case are ordered by their exact text, so the result does not
      // depend on the order the disk returned them in.
      return c != 0 ? c < 0 : a.folder < b.folder;
    });
    for (FolderFiles& f : folders) {
      SortStrings(f.names, false);
      for (const std::string& name : f.names) list.push_back(Join(f.folder, name));
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}
