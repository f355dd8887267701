// The version block of a file, as the About box shows it: the fixed file
// version and the strings of its table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop/version_block_reader.h"

class CFileVersionInfo {
 public:
  // Reads the version block of the file, replacing one loaded before. False
  // when the file has none, or the block names no translation.
  bool Load(const std::string& path);

  // The string `name` of the table of `translation` (language in the high 16
  // bits, code page in the low 16 bits; 0 for the file's first translation).
  // Empty when there is no such string.
  [[nodiscard]] std::string GetString(std::string_view name, std::uint32_t translation = 0) const;

  // "major.minor.build.revision" of the fixed file version; empty without one.
  [[nodiscard]] std::string GetFileVersionText() const;

  // The version users are shown: the ProductVersion string of the first
  // translation ("1.0.0" as released, where the fixed part says 1.0.0.0),
  // else the fixed file version.
  [[nodiscard]] std::string GetProductVersionText() const;

  // The file's first translation; 0 when nothing is loaded.
  [[nodiscard]] std::uint32_t GetTranslation() const { return translation_; }
  [[nodiscard]] bool IsLoaded() const { return block_.has_value(); }

 private:
  std::optional<platform::VersionBlock> block_;
  std::uint32_t translation_ = 0;
};
