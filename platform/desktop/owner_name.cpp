/*
 * Looks up the real user's password entry and keeps the comment field up to its first comma.
 */
#include "platform/desktop/owner_name.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platform {

// Without a comma, find gives npos and substr keeps the whole text.
std::string FullNameFromGecos(std::string_view gecos) {
  return std::string(gecos.substr(0, gecos.find(',')));
}

std::string OwnerName() {
  long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
  passwd entry{};
  passwd* found = nullptr;
  for (;;) {
    int rc = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
    // ERANGE means the buffer was too small; it doubles until it reaches 1 MiB.
    if (rc != ERANGE || buffer.size() >= (1U << 20)) break;
    buffer.resize(buffer.size() * 2);
  }
  if (found == nullptr || found->pw_gecos == nullptr) return {};
  return FullNameFromGecos(found->pw_gecos);
}

}  // namespace platform
