// The command line of the tool: its subcommands and their options. Every
// option is one row of ToolOptionTable(): the parser, the help of each
// command and the checks of the man page and the completion all read it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/core/image/image_types.h"
#include "cli/secret_source.h"
#include "cli/terminal_prompts.h"

namespace cli {

// None is the tool itself, before a command is named.
enum class Command { None, Encrypt, Decrypt, Convert, Info };

// A set of commands, one bit each.
using Commands = unsigned;
[[nodiscard]] constexpr Commands Bit(Command command) {
  return 1U << static_cast<unsigned>(command);
}

struct ToolOptions {
  Command command = Command::None;
  bool help = false;
  bool version = false;

  // Sources named on the command line; "-" reads the list from standard input.
  std::vector<std::string> files;
  std::string filesFrom;
  bool nullSeparated = false;

  std::string output;
  // -r: folders among the sources are walked, and their files' targets
  // mirror the folders under the output folder.
  bool recursive = false;
  // encrypt: each source goes once its KRN file has been read back.
  bool removeOriginals = false;
  // With it: also photos whose EXIF data the KRN file does not keep.
  bool removeWithExif = false;
  // A source whose data ends early fails instead of being converted.
  bool strict = false;
  OverwritePolicy overwrite = OverwritePolicy::Ask;
  // decrypt writes a lossless type unless told otherwise.
  std::string format = "png";
  bool formatGiven = false;
  // krn encrypt writes sealed files.
  bool sealed = false;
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

// One option: its spellings, its value, the commands that take it, its help
// and what it sets.
struct ToolOption {
  struct Help {
    Commands commands;
    std::string text;
  };

  // "--jobs".
  std::string name;
  // 'j' for -j; 0 when it has no short spelling.
  char letter = 0;
  // The value's placeholder in the help ("N"); empty for a switch.
  std::string value;
  Commands commands = 0;
  // The first text whose commands hold the command is its help there; "\n"
  // continues a text on the next line.
  std::vector<Help> help;
  // Sets the option; on a value it cannot take, what is wrong with it after
  // the option's name ("takes a number from 1 to 100, not 'x'").
  std::function<std::string(ToolOptions&, const std::string&)> set;

  [[nodiscard]] bool TakesValue() const { return !value.empty(); }
  [[nodiscard]] bool For(Command command) const { return (commands & Bit(command)) != 0; }
  // Its help for `command`.
  [[nodiscard]] const std::string& HelpFor(Command command) const;
};

// Every option, in the order of the help.
[[nodiscard]] const std::vector<ToolOption>& ToolOptionTable();

// The commands by name, in the order of the help.
struct ToolCommand {
  Command command;
  std::string name;
};
[[nodiscard]] const std::vector<ToolCommand>& ToolCommands();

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
