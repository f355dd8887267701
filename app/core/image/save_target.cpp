#include "app/core/image/save_target.h"

#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// As many hops as the kernel follows before it gives up with ELOOP.
constexpr int kMaxHops = 40;

std::string FolderOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The text of a link, empty when it cannot be read.
std::string LinkText(const std::string& path, std::size_t size) {
  std::vector<char> buffer(size > 0 ? size + 1 : PATH_MAX);
  const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace

bool MayFollowLink(const struct stat& link, const struct stat& folder, uid_t user) {
  const bool sharedFolder = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return link.st_uid == user && !sharedFolder;
}

ImageError ResolveSaveTarget(const std::string& target, std::string& resolved) {
  resolved = target;
  std::string path = target;
  for (int hop = 0; hop < kMaxHops; ++hop) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) break;
    struct stat folder {};
    const std::string folderPath = FolderOf(path);
    if (::stat(folderPath.c_str(), &folder) != 0 || !MayFollowLink(link, folder, ::geteuid())) {
      return kErrUnsafeLink;
    }
    const std::string text = LinkText(path, static_cast<std::size_t>(link.st_size));
    if (text.empty()) return kErrUnsafeLink;
    path = text.front() == '/' ? text : folderPath + "/" + text;
  }
  if (path == target) return kErrNone;
  // The folders on the way are resolved as the kernel would walk them; a
  // link to nothing is replaced as a link.
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (real) resolved = real.get();
  return kErrNone;
}
