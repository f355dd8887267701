#include "cli/tool_support.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <QGuiApplication>

#include "app/core/files/path_helpers.h"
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

bool ReadList(std::FILE* in, char separator, std::vector<std::string>& sources) {
  std::string entry;
  int c = 0;
  while ((c = std::fgetc(in)) != EOF) {
    if (c == separator) {
      if (!entry.empty()) sources.push_back(entry);
      entry.clear();
    } else {
      entry.push_back(static_cast<char>(c));
    }
  }
  if (!entry.empty()) sources.push_back(entry);
  return std::ferror(in) == 0;
}

}  // namespace

bool CollectSources(const ToolOptions& options, std::vector<std::string>& sources,
                    std::string& error) {
  const char separator = options.nullSeparated ? '\0' : '\n';
  for (const std::string& file : options.files) {
    if (file != "-") {
      sources.push_back(file);
    } else if (!ReadList(stdin, separator, sources)) {
      error = "cannot read the list of files from standard input";
      return false;
    }
  }
  if (!options.filesFrom.empty()) {
    if (options.filesFrom == "-") {
      if (!ReadList(stdin, separator, sources)) {
        error = "cannot read the list of files from standard input";
        return false;
      }
    } else {
      std::FILE* in = std::fopen(options.filesFrom.c_str(), "rbe");
      if (in == nullptr) {
        error = options.filesFrom + ": " + std::strerror(errno);
        return false;
      }
      const bool read = ReadList(in, separator, sources);
      std::fclose(in);
      if (!read) {
        error = options.filesFrom + ": cannot be read";
        return false;
      }
    }
  }
  return true;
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
    protect::SecureWipe(*password.secret);
    Console::Get().Message(platform::AppDataFolderPath() + ": cannot hold the password stores (" +
                           why.message() +
                           "); they need a folder of the user's own, closed to others, in a "
                           "folder that others may not change");
    return false;
  }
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

std::unique_ptr<QGuiApplication> GraphicsFor(const std::vector<std::string>& files) {
  bool needed = false;
  for (const std::string& file : files) {
    needed = needed || ImageTypeOfFile(file) == kImageTypeMetafile;
  }
  if (!needed || QCoreApplication::instance() != nullptr) return nullptr;
  static int argc = 1;
  static char name[] = "krn";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

void NoteContentTypes(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    const ImageTypeCode byName = ImageTypeFromExtension(GetExtension(file));
    const ImageTypeCode byContent = ImageTypeFromFileContent(file);
    if (byName != kImageTypeUnknown && IsReadableImageType(byContent) && byContent != byName) {
      Console::Get().Note(file + ": this is a " + ImageTypeNoun(byContent));
    }
  }
}

ImageSaveOptions SaveOptionsFor(const ToolOptions& options) {
  ImageSaveOptions save;
  if (options.jpegQuality > 0) save.jpegQuality = options.jpegQuality;
  save.pngLevel = options.pngLevel;
  return save;
}

std::string SaveOptionsProblem(const ToolOptions& options, ImageTypeCode type) {
  if (options.jpegQuality > 0 && type != kImageTypeJpeg) {
    return "--quality applies to JPEG files only";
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
  if (result.secret) protect::SecureWipe(*result.secret);
  return secret;
}

int CheckTargetType(const ToolOptions& options, ImageTypeCode type, bool writable,
                    const std::string& refusal) {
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
  const bool none = !password || (confirm && password->empty());
  if (!error.empty() || (none && (required || confirm))) {
    if (password) protect::SecureWipe(*password);
    Console::Get().Message(!error.empty() ? error : missing);
    return Interrupted() ? kExitInterrupted : kExitUsage;
  }
  key.SetFromText(password ? std::string_view(*password) : std::string_view());
  if (password) protect::SecureWipe(*password);
  return kGoOn;
}

}  // namespace cli
