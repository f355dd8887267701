// Where tests find the shared corpus of real image files and the fixtures, and
// a scratch folder per test.
#pragma once

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace testpaths {

// The corpus folder, or empty when it is not on this machine.
inline std::filesystem::path TestData() {
  const char* env = std::getenv("KORRIN_TESTDATA");
  if (env == nullptr || *env == '\0') return {};
  std::filesystem::path p(env);
  std::error_code ec;
  if (!std::filesystem::is_directory(p, ec)) return {};
  return p;
}

inline std::filesystem::path Fixtures() {
  const char* env = std::getenv("KORRIN_FIXTURES");
  return env != nullptr ? std::filesystem::path(env) : std::filesystem::path("tests/fixtures");
}

// A fresh empty folder for the running test, removed when it goes out of scope.
class ScratchDir {
 public:
  ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name()
                                       : std::string("scratch");
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    path_ = std::filesystem::temp_directory_path() /
            ("korrin-test-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  [[nodiscard]] std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace testpaths

// Skips the current test when the corpus folder is absent.
#define KORRIN_REQUIRE_TESTDATA()                                                 \
  do {                                                                            \
    if (testpaths::TestData().empty()) GTEST_SKIP() << "test corpus not present"; \
  } while (0)
