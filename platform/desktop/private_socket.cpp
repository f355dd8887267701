/*
 * Judges folders, socket paths and connected peers by comparing their owner with the effective
 * user id, and paths also by type and permission bits.
 */
#include "platform/desktop/private_socket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

bool IsPrivateFolder(const std::string& folder) {
  if (folder.empty() || folder.front() != '/') return false;
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0) return false;
  // Mode 0700 passes; 0750 leaves 050 under the mask and fails.
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

std::string PrivateRuntimeFolder() {
  const char* folder = std::getenv("XDG_RUNTIME_DIR");
  if (folder == nullptr || !IsPrivateFolder(folder)) return {};
  return folder;
}

SocketPathState InspectSocketPath(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return SocketPathState::kFree;
  // Only write bits of group and others count here: 0755 passes, 0775 does not.
  if (!S_ISSOCK(info.st_mode) || info.st_uid != geteuid() || (info.st_mode & 022) != 0) {
    return SocketPathState::kForeign;
  }
  return SocketPathState::kOurs;
}

bool PeerIsThisUser(int fd) {
  struct ucred peer {};
  socklen_t length = sizeof peer;
  // The kernel fills in the peer's credentials, so the peer cannot simply claim another user id.
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof peer) {
    return false;
  }
  return peer.uid == geteuid();
}

}  // namespace platform
