// Stepping from the picture on screen to the next or previous one of its
// folder: the folder's readable images in the slide show's order (full path,
// without regard to case) and where the current one stands among them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/core/files/file_order.h"

enum class FolderStep { kNext, kPrevious, kFirst, kLast };

// The files of `folder` (not its sub-folders) that a reader takes by their
// extension, every extension of each type, in `order`.
[[nodiscard]] std::vector<std::string> ListFolderImages(const std::string& folder,
                                                        FileOrder order = FileOrder::kName);

class FolderStepper {
 public:
  // `path` is the picture now shown (or the one that was asked for and could
  // not be shown). Its folder is listed again when it is another folder or
  // `path` is not in the listing.
  void SetCurrent(const std::string& path);
  // The same with a listing made by the caller.
  void SetListing(const std::string& path, std::vector<std::string> files);
  // Forgets the folder.
  void Clear();
  // The order of the listings made from now on (by name at first).
  void SetOrder(FileOrder order) { order_ = order; }
  [[nodiscard]] FileOrder Order() const { return order_; }

  // The file a step goes to; none at either end or without a listing.
  [[nodiscard]] std::optional<std::string> Target(FolderStep step) const;
  // The files one step away on either side, the next first.
  [[nodiscard]] std::vector<std::string> Neighbours() const;

  // 1 for the first file; 0 when the current file is not in the listing.
  [[nodiscard]] std::size_t Position() const;
  [[nodiscard]] std::size_t Count() const { return files_.size(); }
  // "3 / 41"; empty when the current file is not in the listing.
  [[nodiscard]] std::string PositionText() const;
  [[nodiscard]] const std::vector<std::string>& Files() const { return files_; }

 private:
  FileOrder order_ = FileOrder::kName;
  std::string folder_;
  std::vector<std::string> files_;
  // Index of the current file in files_, files_.size() when it is not there.
  std::size_t index_ = 0;
};
