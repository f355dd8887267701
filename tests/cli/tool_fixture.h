// A scratch folder, a home of its own and helpers to look at what the tool
// wrote, for the tests of the krn tool.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/image/image_object.h"
#include "tests/cli/tool_runner.h"
#include "tests/support/test_paths.h"

namespace tooltest {

namespace fs = std::filesystem;

struct Decoded {
  ImageError error = kErrNone;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// Our own decode of a file (KRN with `password`).
inline Decoded Decode(const std::string& path, const std::string& password = "") {
  CImageObject image;
  PasswordKey key;
  key.SetFromText(password);
  KrnFileId id;
  Decoded d;
  d.error = image.LoadFile(path, key, id);
  if (d.error != kErrNone) return d;
  d.width = image.GetSize().cx;
  d.height = image.GetSize().cy;
  const std::uint8_t* px = image.LockPixels();
  d.rgb.assign(px, px + static_cast<std::size_t>(d.width) * d.height * 3);
  image.UnlockPixels();
  return d;
}

inline std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Names in a folder, sorted, hidden ones included.
inline std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class ToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Dir("home"));
    fs::create_directories(Dir("in"));
    fs::create_directories(Dir("out"));
    WriteText(File("pw"), "batch password\n");
    // As a user keeps a password file: readable by its owner only.
    fs::permissions(File("pw"), fs::perms::owner_read | fs::perms::owner_write);
    env_ = {{"KORRIN_HOME", Dir("home")}};
  }

  std::string Dir(const std::string& name) const { return scratch_.file(name); }
  std::string File(const std::string& name) const { return scratch_.file(name); }
  std::string In(const std::string& name) const { return scratch_.file("in/" + name); }
  std::string Out(const std::string& name) const { return scratch_.file("out/" + name); }

  // A corpus file copied into in/ under `name` (its own name when empty).
  std::string Corpus(const std::string& relative, const std::string& name = "") {
    const fs::path from = testpaths::TestData() / relative;
    const std::string to = In(name.empty() ? from.filename().string() : name);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    return to;
  }

  ToolRun Tool(const std::vector<std::string>& args, const std::string& input = "") {
    return RunTool(args, env_, input);
  }

  testpaths::ScratchDir scratch_;
  std::map<std::string, std::string> env_;
};

}  // namespace tooltest
