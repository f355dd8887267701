// The command line of the tool: its subcommands and their options.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/core/image/image_types.h"
#include "cli/secret_source.h"
#include "cli/terminal_prompts.h"

namespace cli {

enum class Command { None, Encrypt, Decrypt, Convert, Info };

struct ToolOptions {
  Command command = Command::None;
  bool help = false;
  bool version = false;

  // Sources named on the command line; "-" reads the list from standard input.
  std::vector<std::string> files;
  std::string filesFrom;
  bool nullSeparated = false;

  std::string output;
  OverwritePolicy overwrite = OverwritePolicy::Ask;
  std::string format = "jpg";
  // JPEG quality (1 to 100) and PNG compression level (0 to 9) of what is
  // written; -1 leaves the writer's default.
  int jpegQuality = -1;
  int pngLevel = -1;

  std::string login;
  bool addToManager = false;
  bool useManager = false;
  bool createStore = false;

  SecretSource password;
  SecretSource loginPassword;
  bool askPassword = false;

  // 0: one per processor.
  int jobs = 0;
  // 0: the limit of the settings.
  std::uint64_t maxPixels = 0;
  bool quiet = false;
  bool json = false;
  bool verbose = false;
};

struct ParseResult {
  ToolOptions options;
  // Empty when the command line is usable.
  std::string error;
};

[[nodiscard]] ParseResult ParseToolOptions(const std::vector<std::string>& arguments);

// The types decrypt writes (every writable type but KRN), in the table's
// order, and their extensions as a list for messages ("bmp, ... or tga").
[[nodiscard]] std::vector<ImageTypeCode> DecryptOutputTypes();
[[nodiscard]] std::string DecryptFormatList();

// The text of --help: of the tool, or of one command.
[[nodiscard]] std::string HelpText(Command command);

}  // namespace cli
