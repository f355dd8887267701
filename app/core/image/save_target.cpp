/*
 * Resolves the path of a save one component at a time through open folder descriptors, checking
 * each symbolic link before going through it. The components still to walk wait in a deque, and a
 * link's text is put in front of them, so names from the target and from links pass through the
 * same loop and the same checks. The result is an open folder and a name in it, which goes on
 * meaning the checked folder even if something on the way is renamed later.
 */
#include "app/core/image/save_target.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <utility>
#include <vector>

#include "imagelib/core/library_state.h"

namespace {

// As many hops as the kernel follows before it gives up with ELOOP.
constexpr int kMaxHops = 40;

// An open descriptor, closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Reset(-1); }
  // The argument is evaluated before the old descriptor is closed, so a Reset with an openat
  // relative to get() still starts from the old folder.
  void Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  [[nodiscard]] int get() const { return fd_; }
  [[nodiscard]] int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Puts the components of `path` before those in `parts`.
void PushFront(std::deque<std::string>& parts, const std::string& path) {
  std::vector<std::string> split;
  std::string::size_type start = 0;
  while (start <= path.size()) {
    const std::string::size_type slash = path.find('/', start);
    const std::string::size_type end = slash == std::string::npos ? path.size() : slash;
    // Empty components are dropped: "/a//b/" gives a and b. A leading slash is lost as well, so
    // the caller has to restart at the root itself for an absolute path.
    if (end > start) split.push_back(path.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  parts.insert(parts.begin(), split.begin(), split.end());
}

std::string Join(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string ParentOf(const std::string& folder) {
  const std::string::size_type slash = folder.rfind('/');
  return slash == std::string::npos || slash == 0 ? "/" : folder.substr(0, slash);
}

// The text of the link `name` in the folder at `folderFd`; empty when it
// cannot be read.
std::string LinkText(int folderFd, const std::string& name) {
  std::vector<char> buffer(PATH_MAX);
  const ssize_t n = ::readlinkat(folderFd, name.c_str(), buffer.data(), buffer.size());
  // readlinkat cuts a long text without an error, so a full buffer counts as unreadable rather
  // than as a link to some shorter path.
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

// The walk's position: the folder open, and its path.
struct Position {
  Descriptor fd;
  std::string path;
};

bool OpenRoot(Position& at, bool absolute) {
  // O_PATH is enough for the fstat and openat calls of the walk and needs no read permission on
  // the folder.
  at.fd.Reset(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (absolute) {
    at.path = "/";
  } else {
    std::vector<char> cwd(PATH_MAX);
    at.path = ::getcwd(cwd.data(), cwd.size()) != nullptr ? cwd.data() : ".";
  }
  return at.fd.get() >= 0;
}

ImageError Fail(int error) {
  NoteSystemError(error);
  return kErrOpenFile;
}

}  // namespace

// In /tmp (mode 1777) even the user's own link is refused: the folder is shared and sticky, and
// others may write there. A link of root's in a root folder of mode 755 passes the second test for
// any user.
bool MayFollowLink(const struct stat& link, const struct stat& folder, uid_t user) {
  const bool sharedSticky = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  const bool onlyOwnerWrites = (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
  return (link.st_uid == user && !sharedSticky) ||
         (link.st_uid == folder.st_uid && onlyOwnerWrites);
}

// The assignment closes what folderFd_ holds, so this relies on the member's initial -1.
SaveTargetPlace::SaveTargetPlace(SaveTargetPlace&& other) noexcept { *this = std::move(other); }

SaveTargetPlace& SaveTargetPlace::operator=(SaveTargetPlace&& other) noexcept {
  if (this != &other) {
    if (folderFd_ >= 0) ::close(folderFd_);
    folderFd_ = std::exchange(other.folderFd_, -1);
    folder_ = std::move(other.folder_);
    name_ = std::move(other.name_);
    path_ = std::move(other.path_);
  }
  return *this;
}

SaveTargetPlace::~SaveTargetPlace() {
  if (folderFd_ >= 0) ::close(folderFd_);
}

ImageError SaveTargetPlace::Walk(const std::string& target, bool folderItself) {
  *this = SaveTargetPlace();
  if (target.empty()) return Fail(ENOENT);
  std::deque<std::string> parts;
  PushFront(parts, target);
  Position at;
  if (!OpenRoot(at, target.front() == '/')) return Fail(errno);
  bool followed = false;
  // Where the last component was a link that may be followed: the link
  // itself, replaced when it leads to nothing.
  Position linkAtEnd;
  std::string linkName;
  auto finish = [&, this](Position& where, const std::string& name) {
    folderFd_ = where.fd.Release();
    folder_ = where.path;
    name_ = name;
    path_ = followed ? Join(where.path, name) : target;
    return kErrNone;
  };
  // The walk cannot go on: a missing end falls back to the link at the end.
  auto missing = [&](int error) {
    // With out.png a link to /gone/a.png and no folder /gone, the place becomes the folder of
    // out.png and the name out.png, so the save replaces the link.
    if (linkAtEnd.fd.get() >= 0) return finish(linkAtEnd, linkName);
    return Fail(error);
  };
  for (int hops = 0; !parts.empty();) {
    const std::string part = parts.front();
    parts.pop_front();
    const bool last = parts.empty();
    if (part == "." && !last) continue;
    if (part == "." && last && folderItself) return finish(at, part);
    if (part == "." || part == "..") {
      if (last) return Fail(EISDIR);
      // Opened from the folder reached so far, so after a link ".." is the parent of the folder it
      // led to, not of the link.
      at.fd.Reset(::openat(at.fd.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (at.fd.get() < 0) return Fail(errno);
      at.path = ParentOf(at.path);
      continue;
    }
    struct stat entry {};
    if (::fstatat(at.fd.get(), part.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
      // A missing last name is no error, since a save may create a new file.
      if (errno == ENOENT && last) {
        return linkAtEnd.fd.get() >= 0 ? finish(linkAtEnd, linkName) : finish(at, part);
      }
      return missing(errno);
    }
    if (S_ISLNK(entry.st_mode)) {
      struct stat folder {};
      if (::fstat(at.fd.get(), &folder) != 0 || !MayFollowLink(entry, folder, ::geteuid())) {
        // Returned directly and not through missing(), so a refused link is not papered over by
        // falling back to an earlier one.
        return kErrUnsafeLink;
      }
      const std::string text = LinkText(at.fd.get(), part);
      if (text.empty()) return kErrUnsafeLink;
      // Forty links are followed; the 41st ends the walk, which also stops links that lead in a
      // circle.
      if (++hops > kMaxHops) return missing(ELOOP);
      // The first link to end the path is the one kept: where a leads to b and b to nothing, a is
      // replaced. The folder's descriptor is duplicated because the walk moves on from it.
      if (last && linkAtEnd.fd.get() < 0) {
        linkAtEnd.fd.Reset(::fcntl(at.fd.get(), F_DUPFD_CLOEXEC, 0));
        linkAtEnd.path = at.path;
        linkName = part;
      }
      followed = true;
      PushFront(parts, text);
      // A relative text goes on from the folder that holds the link, which is still open in `at`.
      if (text.front() == '/' && !OpenRoot(at, true)) return Fail(errno);
      continue;
    }
    if (last) return finish(at, part);
    if (!S_ISDIR(entry.st_mode)) return missing(ENOTDIR);
    // O_NOFOLLOW: a link swapped in since the check is not walked through.
    Descriptor next(
        ::openat(at.fd.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.get() < 0) return missing(errno);
    at.fd.Reset(next.Release());
    at.path = Join(at.path, part);
  }
  // Reached when no component is left to name a file, as for the target "/".
  return Fail(ENOENT);
}

ImageError OpenSaveTarget(const std::string& target, SaveTargetPlace& place) {
  return place.Walk(target, false);
}

ImageError OpenSaveFolder(const std::string& folder, SaveTargetPlace& place) {
  // The added "/." makes the folder's own name a middle component, so a link there is checked and
  // followed, and anything but a folder fails with ENOTDIR.
  return place.Walk(folder + "/.", true);
}

ImageError ResolveSaveTarget(const std::string& target, std::string& resolved) {
  SaveTargetPlace place;
  const ImageError code = OpenSaveTarget(target, place);
  resolved = code == kErrNone ? place.path() : target;
  return code;
}
