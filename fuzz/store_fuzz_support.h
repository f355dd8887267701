// What the password-store fuzz targets share: the login of the committed
// fixtures and a store in a scratch folder of this process, removed at exit.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "protect/store/password_store_file.h"

namespace storefuzz {

inline constexpr std::string_view kLogin = "fixture-passwordfixture-user";

class ScratchFolder {
 public:
  explicit ScratchFolder(std::string_view name) {
    const char* tmp = std::getenv("TMPDIR");
    path_ = std::string(tmp != nullptr ? tmp : "/tmp") + "/korrin-fuzz-" + std::string(name) + "-" +
            std::to_string(::getpid());
    ::mkdir(path_.c_str(), 0700);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The store of the fixture prefix in a folder named after the target.
inline const PasswordStoreFile& ScratchStore(std::string_view target) {
  static const ScratchFolder folder(target);
  static const PasswordStoreFile store("Kp", folder.path());
  return store;
}

}  // namespace storefuzz
