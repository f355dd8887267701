/*
 * Supplies the steps that the tool's commands run around their real work: gathering sources,
 * making target folders, reading passwords and checking options. Problems travel in two ways: the
 * helpers that return bool or text hand the reason back, while LogIn, CheckTargetType,
 * CheckStdoutTarget and ReadKey print it themselves, the last three then returning kGoOn or an
 * exit status. Standard input is shared state held in one static object, so CollectSources,
 * StandardInputFile and ShownName agree on the file that stands for "-". The pixel limit is
 * process-wide too, so LoadSettings has to run before images are loaded or PixelLimitText is
 * called.
 */
#include "cli/tool_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/core/files/path_helpers.h"
#include "app/core/image/image_object.h"
#include "app/core/image/image_types.h"
#include "app/core/password_manager.h"
#include "app/core/settings/settings_store.h"
#include "cli/console.h"
#include "cli/image_stream.h"
#include "cli/interrupt.h"
#include "cli/secret_source.h"
#include "imagelib/core/image_memory.h"
#include "platform/desktop/app_data_folder.h"
#include "platform/processors.h"
#include "protect/secure_wipe.h"

namespace cli {
namespace {

// Splits a stream into names at `separator`. Empty entries are dropped, so blank lines and a
// doubled separator add nothing.
bool ReadList(std::FILE* in, char separator, std::vector<std::string>& sources) {
  std::string entry;
  // An int, because EOF must stay distinct from the byte 0xFF.
  int c = 0;
  while ((c = std::fgetc(in)) != EOF) {
    if (c == separator) {
      if (!entry.empty()) sources.push_back(entry);
      entry.clear();
    } else {
      entry.push_back(static_cast<char>(c));
    }
  }
  // The last name counts even without a separator after it: "a\nb" gives a and b.
  if (!entry.empty()) sources.push_back(entry);
  // fgetc returns EOF both at the end and on an error; only ferror tells them apart. Names read
  // before an error are already in `sources`.
  return std::ferror(in) == 0;
}

}  // namespace

namespace {

// The files a command takes from a folder it walks.
bool Taken(Command command, const std::string& path) {
  // Applies to files found by Walk only; a file named outright is passed on whatever its type.
  // Encrypt skips protected files, so walking a folder a second time does not pick up its own KRN
  // output.
  const ImageTypeCode type = ImageTypeOfFile(path);
  if (command == Command::Encrypt) return IsReadableImageType(type) && !IsProtectedImageType(type);
  return IsProtectedImageType(type);
}

// Adds the files under `folder` in name order, each with the folder it
// mirrors, `mirror` being the folder's own.
bool Walk(Command command, const std::filesystem::path& folder, const std::string& mirror,
          std::vector<std::string>& sources, std::vector<std::string>& mirrored,
          std::string& error) {
  namespace fs = std::filesystem;
  std::error_code why;
  std::vector<fs::path> entries;
  // The error_code forms do not throw. A failed open or increment ends the loop, so `why` has to
  // be looked at after it, or a half-read folder would pass for a complete one.
  for (fs::directory_iterator it(folder, why), end; !why && it != end; it.increment(why)) {
    // rfind from position 0 is a prefix test. Hidden folders are dropped here as well, so nothing
    // below them is visited.
    if (it->path().filename().string().rfind('.', 0) != 0) entries.push_back(it->path());
  }
  if (why) {
    error = folder.string() + ": " + why.message();
    return false;
  }
  // directory_iterator promises no order; sorting makes runs repeatable.
  std::sort(entries.begin(), entries.end());
  for (const fs::path& entry : entries) {
    const std::string name = entry.filename().string();
    // Links to folders are not followed: a walk never goes round in a circle.
    if (fs::is_directory(fs::symlink_status(entry, why))) {
      // With mirror "photos", the subfolder 2024 is walked as "photos/2024"; with an empty mirror
      // it is just "2024".
      if (!Walk(command, entry, mirror.empty() ? name : mirror + "/" + name, sources, mirrored,
                error)) {
        return false;
      }
    } else if (fs::is_regular_file(entry, why) && Taken(command, entry.string())) {
      // The two lists grow together, so the same index names a source and its mirrored folder.
      // is_regular_file follows links, so a link to a file is taken although a link to a folder is
      // not.
      sources.push_back(entry.string());
      mirrored.push_back(mirror);
    }
  }
  return true;
}

}  // namespace

// Names are gathered first and folders expanded afterwards, so folders from a list are walked like
// those on the command line. `sources` should come in empty: the mirrored list starts from
// nothing, and the two match by index only then. After a failure `sources` may be partly filled
// and `mirrored` is untouched.
bool CollectSources(const ToolOptions& options, std::vector<std::string>& sources,
                    std::string& error, std::vector<std::string>* mirrored) {
  std::vector<std::string> named;
  const char separator = options.nullSeparated ? '\0' : '\n';
  for (const std::string& file : options.files) {
    if (file != "-") {
      named.push_back(file);
      continue;
    }
    const std::string& piped = StandardInputFile(error);
    if (piped.empty()) return false;
    named.push_back(piped);
  }
  if (!options.filesFrom.empty()) {
    if (options.filesFrom == "-") {
      if (!ReadList(stdin, separator, named)) {
        error = "cannot read the list of files from standard input";
        return false;
      }
    } else {
      std::FILE* in = std::fopen(options.filesFrom.c_str(), "rbe");
      if (in == nullptr) {
        error = options.filesFrom + ": " + std::strerror(errno);
        return false;
      }
      const bool read = ReadList(in, separator, named);
      std::fclose(in);
      if (!read) {
        error = options.filesFrom + ": cannot be read";
        return false;
      }
    }
  }
  std::vector<std::string> folders;
  for (const std::string& file : named) {
    std::error_code why;
    // is_directory follows links, so a linked folder named by the user is walked, unlike one met
    // inside a walk. A path that does not exist gives false and stays a plain source.
    if (options.recursive && std::filesystem::is_directory(file, why)) {
      // The folder's own name is mirrored, as cp -r copies it; "." and "/"
      // have none, and their files go into the output folder itself.
      const std::filesystem::path folder = std::filesystem::path(file).lexically_normal();
      // "photos/" has no filename after normalising, so its parent path supplies "photos".
      std::string own = folder.has_filename() ? folder.filename().string()
                                              : folder.parent_path().filename().string();
      if (own == "." || own == ".." || own == "/") own.clear();
      if (!Walk(options.command, file, own, sources, folders, error)) return false;
    } else {
      sources.push_back(file);
      folders.emplace_back();
    }
  }
  if (mirrored != nullptr) *mirrored = std::move(folders);
  return true;
}

namespace {

// Standard input, once it was asked for.
struct PipedInput {
  StdinImage file;
  bool read = false;
  std::string failure;
};

PipedInput& Piped() {
  // Built on first use and kept until the program exits, which keeps the file behind the returned
  // path alive for the whole run.
  static PipedInput piped;
  return piped;
}

}  // namespace

const std::string& StandardInputFile(std::string& error) {
  PipedInput& piped = Piped();
  if (!piped.read) {
    // Set before the attempt, so a failure is remembered as well: later calls repeat the same
    // reason instead of reading a stream that is already used up.
    piped.read = true;
    if (::isatty(STDIN_FILENO) == 1) {
      piped.failure = "-: standard input is a terminal; send a file into it";
    } else if (!piped.file.Read(piped.failure)) {
      piped.failure = "-: " + piped.failure;
    }
  }
  // The function returns a reference, so the empty result needs a string that outlives the call.
  static const std::string kNone;
  if (!piped.failure.empty()) {
    error = piped.failure;
    return kNone;
  }
  return piped.file.path();
}

std::string ShownName(const std::string& path) {
  // Asking for a name does not trigger reading: until standard input has been read, paths are
  // returned as they are.
  const PipedInput& piped = Piped();
  return piped.read && !path.empty() && path == piped.file.path() ? std::string("-") : path;
}

MadeFolders::~MadeFolders() {
  // A parent can only become empty once its child is gone. If "a" and "a/b" were made and "a/b"
  // holds a file, both rmdir calls fail and both folders stay.
  for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder) {
    (void)::rmdir(folder->c_str());
  }
}

bool MakeFolders(const std::string& folder, unsigned mode, std::string& error, MadeFolders* made) {
  std::string path;
  std::string::size_type at = 0;
  while (at != std::string::npos) {
    // Searching from at + 1 steps over a leading slash. "a/b/c" gives "a", "a/b" and, at npos, the
    // whole path, which ends the loop.
    at = folder.find('/', at + 1);
    path = folder.substr(0, at);
    if (path.empty() || path == "/") continue;
    if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0) {
      // Folders that were already there are not noted, so the cleanup does not touch them.
      if (made != nullptr) made->Add(path);
    } else if (errno != EEXIST) {
      error = path + ": the folder cannot be made (" + std::strerror(errno) + ")";
      return false;
    }
  }
  struct stat info {};
  // EEXIST is also what mkdir reports for a plain file of that name, so the end result is checked.
  // stat follows links, so a link to a folder is accepted. An empty `folder` fails here.
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    error = folder + ": not a folder";
    return false;
  }
  return true;
}

std::string PixelLimitText(std::int64_t width, std::int64_t height) {
  std::string text = "The image has more pixels than the pixel limit allows: ";
  if (width > 0 && height > 0) {
    // Multiplied in 64 bits: 70000 x 70000 is 4900000000, too much for 32.
    text += std::to_string(width) + " x " + std::to_string(height) + " = " +
            std::to_string(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height)) +
            " pixels, ";
  }
  return text + "the limit is " + std::to_string(MaxImagePixels()) +
         " (raise it with --max-pixels N)";
}

void RefusedSizeOf(const std::string& path, const PasswordKey& key, std::int64_t& width,
                   std::int64_t& height) {
  width = height = 0;
  CImageObject probe;
  KrnFileId id;
  // The limit refuses the picture at its header, before any of it is read.
  if (probe.LoadFileAs(path, ImageTypeOfFile(path), key, id) != kErrTooManyPixels) return;
  // This holds the latest refusal, so it is read straight after the load that was refused.
  const RefusedImageSize refused = LastRefusedImageSize();
  width = refused.width;
  height = refused.height;
}

void LoadSettings(const ToolOptions& options) {
  (void)theSettings.Load();
  SetMaxImagePixels(options.maxPixels != 0 ? options.maxPixels : theSettings.GetMaxPixels());
}

bool LogIn(const ToolOptions& options, PasswordManager& manager, TerminalPrompts& prompts) {
  SecretRequest request;
  request.environment = "KRN_LOGIN_PASSWORD";
  request.prompt = "Password manager password for " + options.login + ": ";
  SecretResult password = ReadSecret(options.loginPassword, request);
  if (!password.warning.empty()) Console::Get().Message("warning: " + password.warning);
  if (!password.secret) {
    Console::Get().Message(password.error.empty()
                               ? "no password manager password given (use "
                                 "--login-password-file, --login-password-stdin or "
                                 "KRN_LOGIN_PASSWORD)"
                               : password.error);
    return false;
  }
  // The store's folder is made private when it is found, and refused where
  // others could read it or swap it for a folder of theirs.
  std::error_code why;
  if (platform::AppDataFolder(why).empty()) {
    // From here on the password is in memory, so each way out wipes it.
    protect::SecureWipe(*password.secret);
    Console::Get().Message(platform::AppDataFolderPath() + ": cannot hold the password stores (" +
                           why.message() +
                           "); they need a folder of the user's own, closed to others, in a "
                           "folder that others may not change");
    return false;
  }
  // The answer has to be in place before LoginAs, which is handed these prompts.
  if (options.createStore) prompts.PresetYesNo(MessageAnswer::Yes);
  const bool in = manager.LoginAs(options.login, *password.secret, prompts);
  protect::SecureWipe(*password.secret);
  if (!in) Console::Get().Message("not logged in to the password manager of " + options.login);
  return in;
}

int JobCount(const ToolOptions& options) {
  if (options.jobs > 0) return options.jobs;
  return platform::UsableProcessors();
}

void NoteContentTypes(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    const ImageTypeCode byName = ImageTypeFromExtension(GetExtension(file));
    const ImageTypeCode byContent = ImageTypeFromFileContent(file);
    // Both types must be known for a note: a file with an unknown extension contradicts nothing,
    // and unreadable content is left for the load to report.
    if (byName != kImageTypeUnknown && IsReadableImageType(byContent) && byContent != byName) {
      Console::Get().Note(ShownName(file) + ": this is a " + ImageTypeNoun(byContent));
    }
  }
}

ImageSaveOptions SaveOptionsFor(const ToolOptions& options) {
  ImageSaveOptions save;
  if (options.jpegQuality > 0) save.jpegQuality = options.jpegQuality;
  // WebP files are lossless unless a quality asks for a lossy one.
  if (options.jpegQuality > 0) save.webpQuality = options.jpegQuality;
  // Copied without a test because 0 is a real level and -1 already means the default.
  save.pngLevel = options.pngLevel;
  return save;
}

std::string SaveOptionsProblem(const ToolOptions& options, ImageTypeCode type) {
  // No type takes both options, so giving both always ends in a message: for a JPEG file the
  // quality passes and the level is then refused.
  if (options.jpegQuality > 0 && type != kImageTypeJpeg && type != kImageTypeWebp) {
    return "--quality applies to JPEG and WebP files only";
  }
  if (options.pngLevel >= 0 && type != kImageTypePng) return "--level applies to PNG files only";
  return {};
}

std::optional<std::string> ReadPassword(const ToolOptions& options, const std::string& prompt,
                                        bool confirm, bool mayAskTerminal, std::string& error) {
  SecretRequest request;
  request.environment = "KRN_PASSWORD";
  request.prompt = prompt;
  request.confirm = confirm;
  request.terminal = mayAskTerminal;
  SecretResult result = ReadSecret(options.password, request);
  if (!result.warning.empty()) Console::Get().Message("warning: " + result.warning);
  error = result.error;
  std::optional<std::string> secret = std::move(result.secret);
  // Moving from an optional leaves it engaged, so this still runs and wipes what the move left
  // behind, such as the characters of a short string.
  if (result.secret) protect::SecureWipe(*result.secret);
  return secret;
}

int CheckTargetType(const ToolOptions& options, ImageTypeCode type, bool writable,
                    const std::string& refusal) {
  // An empty text means no problem, so `refusal` must say something whenever `writable` is false.
  const std::string problem = writable ? SaveOptionsProblem(options, type) : refusal;
  if (problem.empty()) return kGoOn;
  Console::Get().Message(problem);
  return kExitUsage;
}

int CheckStdoutTarget(const ToolOptions& options, const std::string& spelling) {
  if (options.json || options.verbose) {
    Console::Get().Message(spelling +
                           " puts the image on standard output; --json and --verbose cannot go "
                           "there");
    return kExitUsage;
  }
  if (StdoutIsTerminal()) {
    Console::Get().Message(spelling +
                           ": standard output is a terminal; send it to a file or a program");
    return kExitUsage;
  }
  return kGoOn;
}

int ReadKey(const ToolOptions& options, const std::string& prompt, bool confirm, bool required,
            const std::string& missing, PasswordKey& key) {
  std::string error;
  std::optional<std::string> password = ReadPassword(options, prompt, confirm, true, error);
  // An empty password counts as missing only when a new one is being set; when opening a file it
  // is a given password, even if `required`.
  const bool none = !password || (confirm && password->empty());
  if (!error.empty() || (none && (required || confirm))) {
    if (password) protect::SecureWipe(*password);
    Console::Get().Message(!error.empty() ? error : missing);
    // An interrupt at the prompt ends with 130 rather than the usage status 2.
    return Interrupted() ? kExitInterrupted : kExitUsage;
  }
  // The view points into `password`, so the key has to be made before the text is wiped.
  key.SetFromText(password ? std::string_view(*password) : std::string_view());
  if (password) protect::SecureWipe(*password);
  return kGoOn;
}

}  // namespace cli
