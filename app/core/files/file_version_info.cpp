/*
 * Keeps the version block of one file and answers queries from it. Load must succeed first; until
 * then the texts come back empty.
 */
#include "app/core/files/file_version_info.h"

bool CFileVersionInfo::Load(const std::string& path) {
  // Cleared before reading, so a failed load leaves nothing of the previous file behind.
  block_.reset();
  translation_ = 0;
  std::optional<platform::VersionBlock> block = platform::ReadVersionBlock(path);
  if (!block || block->translations.empty()) return false;
  translation_ = block->translations.front();
  block_ = std::move(block);
  return true;
}

std::string CFileVersionInfo::GetString(std::string_view name, std::uint32_t translation) const {
  if (!block_) return {};
  const std::string* value =
      block_->FindString(translation != 0 ? translation : translation_, name);
  return value != nullptr ? *value : std::string();
}

std::string CFileVersionInfo::GetFileVersionText() const {
  // A block can carry strings without a fixed part, hence the second test.
  if (!block_ || !block_->hasFixedPart) return {};
  const auto& v = block_->fileVersion;
  return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." +
         std::to_string(v[3]);
}

std::string CFileVersionInfo::GetProductVersionText() const {
  std::string text = GetString("ProductVersion");
  return text.empty() ? GetFileVersionText() : text;
}
