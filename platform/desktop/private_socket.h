// Where a program may keep a local socket that only its own user reaches:
// the user's runtime folder ($XDG_RUNTIME_DIR), and the checks that a socket
// found there, or a peer connected through it, is the user's own.
#pragma once

#include <string>

namespace platform {

// $XDG_RUNTIME_DIR when it names a folder (not a link to one) that belongs
// to this user and that nobody else may enter, read or write; empty when it
// is not set, not absolute or not such a folder.
[[nodiscard]] std::string PrivateRuntimeFolder();
// The same checks for `folder`.
[[nodiscard]] bool IsPrivateFolder(const std::string& folder);

enum class SocketPathState {
  kFree,     // nothing there
  kOurs,     // a socket of this user that nobody else may write
  kForeign,  // anything else: another user's socket, one others may write, a file, a link
};

// What lies at `path` now.
[[nodiscard]] SocketPathState InspectSocketPath(const std::string& path);

// Whether the process at the other end of the connected local socket `fd`
// runs as this user.
[[nodiscard]] bool PeerIsThisUser(int fd);

}  // namespace platform
