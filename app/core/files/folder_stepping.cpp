/*
 * Lists the readable images of a folder and tracks which one is current, so that a viewer can step
 * to its neighbours. SetCurrent or SetListing establishes the folder, the files and the index
 * together, and the queries only read them. An index equal to the number of files means that the
 * current picture is not in the listing.
 */
#include "app/core/files/folder_stepping.h"

#include <algorithm>
#include <new>
#include <utility>

#include "app/core/files/folder_scan.h"
#include "app/core/files/string_sort.h"
#include "app/core/image/image_types.h"

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // A bare name belongs to the current folder; "/a.jpg" belongs to "/", which the substr below
  // would turn into an empty text.
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

std::vector<std::string> ListFolderImages(const std::string& folder, FileOrder order) {
  std::vector<std::string> files;
  try {
    for (const ImageTypeInfo& type : ImageTypes()) {
      if (!type.readable) continue;
      for (std::string_view extension : type.extensions) {
        // Out of memory, the listing so far is still worth stepping through.
        if (!ScanForImages("*." + std::string(extension), folder, files, false)) break;
      }
    }
  } catch (const std::bad_alloc&) {
  }
  // The scans append one extension after another, so the list is in order only after this sort.
  SortFiles(files, order);
  return files;
}

void FolderStepper::SetCurrent(const std::string& path) {
  const std::string folder = FolderOf(path);
  const bool listed =
      folder == folder_ && std::find(files_.begin(), files_.end(), path) != files_.end();
  if (listed) {
    // The list is moved out into the parameter and back again, so nothing is copied and only the
    // index changes. The folder is not read again in this case.
    SetListing(path, std::move(files_));
    return;
  }
  SetListing(path, ListFolderImages(folder, order_));
}

void FolderStepper::SetListing(const std::string& path, std::vector<std::string> files) {
  folder_ = FolderOf(path);
  files_ = std::move(files);
  // When the path is not found, find returns the end and the index becomes files_.size().
  index_ = static_cast<std::size_t>(std::find(files_.begin(), files_.end(), path) - files_.begin());
}

void FolderStepper::Clear() {
  folder_.clear();
  files_.clear();
  index_ = 0;
}

std::optional<std::string> FolderStepper::Target(FolderStep step) const {
  if (files_.empty()) return std::nullopt;
  const bool known = index_ < files_.size();
  switch (step) {
    case FolderStep::kFirst: return files_.front();
    case FolderStep::kLast: return files_.back();
    case FolderStep::kNext:
      // From an unlisted picture, next enters the listing at its front and previous at its back.
      if (!known) return files_.front();
      // Stepping does not wrap: with three files, index 2 has no next one.
      if (index_ + 1 >= files_.size()) return std::nullopt;
      return files_[index_ + 1];
    case FolderStep::kPrevious:
      if (!known) return files_.back();
      if (index_ == 0) return std::nullopt;
      return files_[index_ - 1];
  }
  return std::nullopt;
}

std::vector<std::string> FolderStepper::Neighbours() const {
  std::vector<std::string> near;
  // Also covers an empty listing, where index and size are both 0.
  if (index_ >= files_.size()) return near;
  if (index_ + 1 < files_.size()) near.push_back(files_[index_ + 1]);
  if (index_ > 0) near.push_back(files_[index_ - 1]);
  return near;
}

std::size_t FolderStepper::Position() const { return index_ < files_.size() ? index_ + 1 : 0; }

std::string FolderStepper::PositionText() const {
  if (Position() == 0) return {};
  return std::to_string(Position()) + " / " + std::to_string(files_.size());
}
