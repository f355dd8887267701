#include "app/core/settings/recent_files.h"

#include <algorithm>

#include "app/core/settings/settings_store.h"

namespace {

std::string NameOf(std::size_t index) { return "Recent\\File" + std::to_string(index + 1); }

void Store(CSettingsStore& settings, const std::vector<std::string>& files) {
  for (std::size_t i = 0; i < kRecentFileCount; ++i) {
    settings.SetString(NameOf(i), i < files.size() ? files[i] : std::string());
  }
}

}  // namespace

std::vector<std::string> GetRecentFiles(const CSettingsStore& settings) {
  std::vector<std::string> files;
  for (std::size_t i = 0; i < kRecentFileCount; ++i) {
    std::string path = settings.GetString(NameOf(i), "");
    // A hand-edited file may hold gaps and repeats.
    if (path.empty() || std::find(files.begin(), files.end(), path) != files.end()) continue;
    files.push_back(std::move(path));
  }
  return files;
}

void AddRecentFile(CSettingsStore& settings, const std::string& path) {
  if (path.empty()) return;
  std::vector<std::string> files = GetRecentFiles(settings);
  files.erase(std::remove(files.begin(), files.end(), path), files.end());
  files.insert(files.begin(), path);
  if (files.size() > kRecentFileCount) files.resize(kRecentFileCount);
  Store(settings, files);
}

void RemoveRecentFile(CSettingsStore& settings, const std::string& path) {
  std::vector<std::string> files = GetRecentFiles(settings);
  files.erase(std::remove(files.begin(), files.end(), path), files.end());
  Store(settings, files);
}
