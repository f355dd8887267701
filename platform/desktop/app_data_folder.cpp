/*
 * Works out the name of the application data folder, makes the folder and checks it before handing
 * the path out. AppDataFolderPath takes the name from the environment, with HomeFolder as the
 * fallback; AppDataFolder then creates, narrows and checks in that order, because the checks look
 * at what is really on disk. A step that fails ends the call with an empty string. Nothing is
 * cached, so every call reads the environment again.
 */
#include "platform/desktop/app_data_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace platform {
namespace {

// An unset variable and an empty one look the same to the callers, and both lead to the next
// fallback.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// "/home/u//" becomes "/home/u", while "/" stays as it is because the last character is never
// removed.
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Whether `folder` is the effective user's and lies in a folder that only
// its owner (or root) may change, or a sticky one.
bool OwnedAndSheltered(const std::string& folder, const std::string& parent) {
  struct stat own {};
  struct stat above {};
  // lstat does not follow links, so a symbolic link at this name is refused even when it leads to
  // a folder of the user's.
  if (::lstat(folder.c_str(), &own) != 0 || !S_ISDIR(own.st_mode) || own.st_uid != ::geteuid()) {
    return false;
  }
  if (::stat(parent.empty() ? "." : parent.c_str(), &above) != 0) return false;
  // In a sticky folder such as a /tmp of mode 1777, others may add entries but not rename or
  // remove this user's.
  if ((above.st_mode & S_ISVTX) != 0) return true;
  const bool othersWrite = (above.st_mode & S_IWOTH) != 0;
  // Group write is accepted when the parent belongs to the user or to root.
  const bool foreignGroupWrites =
      (above.st_mode & S_IWGRP) != 0 && above.st_uid != ::geteuid() && above.st_uid != 0;
  return !othersWrite && !foreignGroupWrites;
}

}  // namespace

std::string HomeFolder() {
  std::string home = Env("HOME");
  if (!home.empty()) return WithoutTrailingSlashes(home);
  long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no suggestion; 1024 bytes are used then. The strings of `entry`
  // point into this buffer, so pw_dir is copied before it goes away.
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
    return WithoutTrailingSlashes(found->pw_dir);
  }
  return "/";
}

std::string AppDataFolderPath() {
  std::string own = Env("KORRIN_HOME");
  if (!own.empty()) return WithoutTrailingSlashes(own);
  // A relative XDG_CONFIG_HOME is invalid and must be ignored.
  std::string config = Env("XDG_CONFIG_HOME");
  if (config.empty() || config.front() != '/') config = HomeFolder() + "/.config";
  return WithoutTrailingSlashes(config) + "/korrin";
}

std::string AppDataFolder(std::error_code& error) {
  error.clear();
  std::string folder = AppDataFolderPath();
  std::filesystem::path path(folder);
  std::filesystem::path parent = path.parent_path();
  if (!parent.empty()) {
    std::filesystem::create_directories(parent, error);
    if (error) return {};
  }
  // An existing entry is no failure here, as on every run after the first; what kind of entry it
  // is gets checked next.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error.assign(errno, std::generic_category());
    return {};
  }
  if (!std::filesystem::is_directory(path, error)) {
    if (!error) error = std::make_error_code(std::errc::not_a_directory);
    return {};
  }
  // The folder holds keys: it must be the user's own, closed to others, and
  // in a folder that nobody else may rename it out of and put theirs in.
  std::error_code notPrivate;
  if (!MakeFolderPrivate(folder, notPrivate) || !OwnedAndSheltered(folder, parent.string())) {
    error = std::make_error_code(std::errc::permission_denied);
    return {};
  }
  return folder;
}

bool MakeFolderPrivate(const std::string& folder, std::error_code& error) {
  error.clear();
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    error.assign(errno, std::generic_category());
    return false;
  }
  // 077 covers the group's and others' bits: 0750 leaves 050 and is narrowed, 0700 leaves 0 and
  // needs no chmod.
  if ((info.st_mode & 077) == 0) return true;
  if (::chmod(folder.c_str(), info.st_mode & 07700) != 0) {
    error.assign(errno, std::generic_category());
    return false;
  }
  return true;
}

std::string AppDataFolder() {
  std::error_code ignored;
  return AppDataFolder(ignored);
}

}  // namespace platform
