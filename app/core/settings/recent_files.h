// The files opened last, newest first, kept in the viewer's own settings
// (never in the desktop's list of recent documents, where the names of
// protected pictures would be seen by other programs).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CSettingsStore;

inline constexpr std::size_t kRecentFileCount = 8;

[[nodiscard]] std::vector<std::string> GetRecentFiles(const CSettingsStore& settings);
// `path` goes to the front; a copy of it further down goes, and the oldest
// beyond the count drops out.
void AddRecentFile(CSettingsStore& settings, const std::string& path);
void RemoveRecentFile(CSettingsStore& settings, const std::string& path);
