/*
 * Asks Linux's /proc for the link to the running program, using the non-throwing overload.
 */
#include "platform/desktop/executable_path.h"

#include <filesystem>

namespace platform {

std::string ExecutablePath() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

}  // namespace platform
