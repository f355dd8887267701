// The tool's work on Korrin sealed files (.krs): sealing files as they are,
// restoring them under their own names or converting them, and showing what
// their clear header says.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/image/image_types.h"
#include "app/core/image/sealed_image_io.h"
#include "cli/tool_options.h"

class PasswordManager;

namespace cli {

inline constexpr std::string_view kSealedExtension = "krs";

// krn encrypt --sealed: every source sealed as it is into
// "<folder>/<name>.krs" (the folder of -o, or the source's own of
// `targetFolders` when that is not empty: -r's mirrored folders, or each
// source's folder), under one key derived once from one password. With
// --add-to-manager the run's key goes into the logged-in manager's store.
[[nodiscard]] int SealSources(const ToolOptions& options, const std::vector<std::string>& sources,
                              const std::vector<std::string>& targetFolders,
                              PasswordManager& manager);

// The sealed sources of krn decrypt, under `password`: each restored into
// `folder` under the name it was sealed with, or with `format` decoded and
// written as that type under that name's title (into a source's own folder
// of `targetFolders` when that is not empty). Files whose keys the logged-in
// manager holds need no password. Returns the exit status.
[[nodiscard]] int RestoreSealedSources(const ToolOptions& options,
                                       const std::vector<std::string>& sources,
                                       const std::vector<std::string>& targetFolders,
                                       const std::string& folder, std::string_view password,
                                       const PasswordManager& manager,
                                       std::optional<ImageTypeCode> format);

// True for a source the sealed loop takes: a sealed file by its content, or
// one named as sealed whose content shows no picture (an empty or cut file,
// told as such there).
[[nodiscard]] bool IsSealedSource(const std::string& path);

// krn info of a sealed file: its clear header, no password needed. False
// after telling why the header cannot be read.
[[nodiscard]] bool PrintSealedInfo(const std::string& path, bool json);

// krn convert where the source or the target is a sealed file: `in` opened
// from memory and written as `out`'s type, or `in` (any file) sealed as `out`.
[[nodiscard]] int ConvertSealed(const ToolOptions& options, const std::string& in,
                                const std::string& out);

}  // namespace cli
