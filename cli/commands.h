// The tool's commands; each returns the exit status.
#pragma once

#include "cli/tool_options.h"

namespace cli {

[[nodiscard]] int RunEncrypt(const ToolOptions& options);
[[nodiscard]] int RunDecrypt(const ToolOptions& options);
[[nodiscard]] int RunConvert(const ToolOptions& options);
[[nodiscard]] int RunInfo(const ToolOptions& options);

}  // namespace cli
