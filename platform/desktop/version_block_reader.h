// Finds and decodes the version block that the build embeds in our
// executables (see version_block_format.h), in any file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct VersionStringTable {
  // Language in the high 16 bits, code page in the low 16 bits.
  std::uint32_t translation = 0;
  std::vector<std::pair<std::string, std::string>> strings;
};

struct VersionBlock {
  bool hasFixedPart = false;
  // Major high, major low, minor high, minor low.
  std::array<std::uint16_t, 4> fileVersion{};
  std::array<std::uint16_t, 4> productVersion{};
  // Each with the language in the high 16 bits, code page in the low 16 bits.
  std::vector<std::uint32_t> translations;
  std::vector<VersionStringTable> tables;

  // The value of `name` in the table of `translation`; null when absent.
  [[nodiscard]] const std::string* FindString(std::uint32_t translation,
                                              std::string_view name) const;
};

// Decodes a block that starts at the first byte of `bytes` (which may run on
// past its end). Nothing when the bytes are not a whole, intact block.
[[nodiscard]] std::optional<VersionBlock> ParseVersionBlock(std::span<const std::uint8_t> bytes);

// The first intact block in the file at `path`; nothing when the file has
// none or cannot be read. Only regular files are searched.
[[nodiscard]] std::optional<VersionBlock> ReadVersionBlock(const std::string& path);

}  // namespace platform
