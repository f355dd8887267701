// Where a save writes, with every symbolic link on the way checked. A link
// is followed only where it could not have been put by someone else: one of
// the user's own outside a sticky folder that everyone may write, or one
// made by a folder's owner in a folder that nobody else may write (as the
// system's own links are). This holds for every component of the path, not
// only the last: a link that another user planted in /tmp, for a folder of
// ours, never makes us write into that folder.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "imagelib/core/image_error.h"

// Whether a save by `user` may go through the link described by `link`, which
// sits in the folder described by `folder`.
[[nodiscard]] bool MayFollowLink(const struct stat& link, const struct stat& folder, uid_t user);

// The folder a save writes into, open (O_PATH), walked to component by
// component without following a link that may not be followed, and the name
// the save replaces in it.
class SaveTargetPlace {
 public:
  SaveTargetPlace() = default;
  SaveTargetPlace(const SaveTargetPlace&) = delete;
  SaveTargetPlace& operator=(const SaveTargetPlace&) = delete;
  SaveTargetPlace(SaveTargetPlace&& other) noexcept;
  SaveTargetPlace& operator=(SaveTargetPlace&& other) noexcept;
  ~SaveTargetPlace();

  [[nodiscard]] int folderFd() const { return folderFd_; }
  [[nodiscard]] const std::string& folder() const { return folder_; }
  [[nodiscard]] const std::string& name() const { return name_; }
  // The file the save replaces: the target itself when no link was
  // followed, else the path the links led to.
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  friend ImageError OpenSaveTarget(const std::string& target, SaveTargetPlace& place);
  friend ImageError OpenSaveFolder(const std::string& folder, SaveTargetPlace& place);
  // `folderItself`: the target names a folder, ending in "/.", which is the
  // place (its name ".").
  ImageError Walk(const std::string& target, bool folderItself);
  int folderFd_ = -1;
  std::string folder_;
  std::string name_;
  std::string path_;
};

// Walks `target` into `place`. A link at the last component that may be
// followed is followed to the file it names (a link to nothing is replaced
// itself). kErrUnsafeLink when a link on the way may not be followed,
// kErrOpenFile (with the system's reason noted) when a folder on the way is
// missing or no folder.
[[nodiscard]] ImageError OpenSaveTarget(const std::string& target, SaveTargetPlace& place);

// A folder that files are saved into, walked to as OpenSaveTarget walks a
// target's folder: a link on the way, its own last component included, is
// followed only where it may be. The place is the folder, its name ".".
[[nodiscard]] ImageError OpenSaveFolder(const std::string& folder, SaveTargetPlace& place);

// OpenSaveTarget's path alone: `resolved` is the file the save replaces, or
// the target when the walk failed.
[[nodiscard]] ImageError ResolveSaveTarget(const std::string& target, std::string& resolved);
