// What the tool's commands share: exit statuses, the list of sources, the
// settings, the password manager login and the number of jobs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/image/image_save_options.h"
#include "app/core/image/image_types.h"
#include "cli/tool_options.h"
#include "platform/translatable_text.h"
#include "protect/password_key.h"

class PasswordManager;

namespace cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitInterrupted = 130;
// What the steps of a command return when the command goes on; any other
// value is the exit status it ends with, after the step told why.
inline constexpr int kGoOn = -1;

// The sources in command-line order; "-" is the image (or KRN file) on
// standard input, kept in a private temporary file (StandardInputFile), and
// --files-from puts its list at the end. False, with the reason, when a list
// or standard input cannot be read.
// With -r a folder among them is walked, in name order, for the files the
// command takes (images for encrypt, KRN files otherwise), leaving out
// hidden ones; `mirrored`, when given, gets for each source the folder its
// target mirrors ("photos/2024" for photos/2024/x.jpg found under photos,
// empty for a file named as it is).
[[nodiscard]] bool CollectSources(const ToolOptions& options, std::vector<std::string>& sources,
                                  std::string& error, std::vector<std::string>* mirrored = nullptr);

// The folders a run made for its targets, outermost first. When the run
// ends, those it left empty are removed, innermost first (rmdir takes
// nothing else away), so that a run that wrote nothing leaves no folder.
class MadeFolders {
 public:
  MadeFolders() = default;
  MadeFolders(MadeFolders&& other) noexcept : folders_(std::move(other.folders_)) {
    other.folders_.clear();
  }
  MadeFolders& operator=(MadeFolders&&) = delete;
  MadeFolders(const MadeFolders&) = delete;
  MadeFolders& operator=(const MadeFolders&) = delete;
  ~MadeFolders();

  void Add(std::string folder) { folders_.push_back(std::move(folder)); }

 private:
  std::vector<std::string> folders_;
};

// Makes `folder` and the folders above it that are missing, the new ones of
// `mode` (less the umask), noted in `made` when given. False, with the
// reason, when that fails.
[[nodiscard]] bool MakeFolders(const std::string& folder, unsigned mode, std::string& error,
                               MadeFolders* made = nullptr);

// The private file that holds standard input, read the first time it is
// asked for and removed when the tool ends; empty, with the reason, when
// standard input is a terminal or cannot be read.
[[nodiscard]] const std::string& StandardInputFile(std::string& error);

// A source as messages name it: "-" for the file of standard input.
[[nodiscard]] std::string ShownName(const std::string& path);

// What a GIF file written from a picture of more than 256 colours lost.
inline constexpr const char* kGifReductionNote =
    KORRIN_TEXT("krn", "reduced to the 256 colours a GIF file holds (PNG keeps them all)");

// What a picture converted from a file that ends early holds.
inline constexpr const char* kEndedEarlyNote =
    KORRIN_TEXT("krn",
                "the file ends early: the part of the picture it lacks is the reader's fill "
                "(--strict refuses such files)");

// The message of an image refused by the pixel limit: its size when known
// (0 x 0 otherwise), the limit, and how to raise it.
[[nodiscard]] std::string PixelLimitText(std::int64_t width, std::int64_t height);

// The size of the picture in `path` that the pixel limit refuses, read again
// from its header on this thread (`key` for a KRN file); 0 x 0 when it reads,
// or fails for another reason.
void RefusedSizeOf(const std::string& path, const PasswordKey& key, std::int64_t& width,
                   std::int64_t& height);

// Reads the settings file (author name, store prefix, pixel limit) and puts
// --max-pixels in force; the tool never writes it.
void LoadSettings(const ToolOptions& options);

// Logs in to the manager named by --login. False after telling why.
[[nodiscard]] bool LogIn(const ToolOptions& options, PasswordManager& manager,
                         TerminalPrompts& prompts);

// The --jobs value, or one per processor.
[[nodiscard]] int JobCount(const ToolOptions& options);

// The --quality and --level of the options for files of `type`; a message
// when one of them was given for a type it does not apply to.
[[nodiscard]] ImageSaveOptions SaveOptionsFor(const ToolOptions& options);
[[nodiscard]] std::string SaveOptionsProblem(const ToolOptions& options, ImageTypeCode type);

// "photo.png: this is a JPEG file" for each file whose content shows another
// readable type than its extension; such files are read by their content.
void NoteContentTypes(const std::vector<std::string>& files);

// Passwords: the options' source, then the environment, then the terminal.
[[nodiscard]] std::optional<std::string> ReadPassword(const ToolOptions& options,
                                                      const std::string& prompt, bool confirm,
                                                      bool mayAskTerminal, std::string& error);

// The steps the commands that write one image share.
// The type the command writes: `writable` says whether the command can write
// it, `refusal` what it says otherwise; --quality and --level must fit it.
[[nodiscard]] int CheckTargetType(const ToolOptions& options, ImageTypeCode type, bool writable,
                                  const std::string& refusal);
// Standard output as the target (`spelling`, such as "-o -"): not a
// terminal, and no --json or --verbose lines beside the image.
[[nodiscard]] int CheckStdoutTarget(const ToolOptions& options, const std::string& spelling);
// The key of a KRN password read by ReadPassword; the text is wiped once the
// key is made. A new password (`confirm`) is typed twice and may not be
// empty. Without `required` no password gives the key of no text; with it,
// `missing` is said.
[[nodiscard]] int ReadKey(const ToolOptions& options, const std::string& prompt, bool confirm,
                          bool required, const std::string& missing, PasswordKey& key);

}  // namespace cli
