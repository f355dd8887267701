// krn info: the clear id of KRN files, and with a key what their header holds.
#include <sys/stat.h>

#include <cstdio>
#include <iostream>

#include "app/core/image/krn_read_problem.h"
#include "app/core/password_manager.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/interrupt.h"
#include "cli/json_text.h"
#include "cli/sealed_commands.h"
#include "cli/secret_source.h"
#include "cli/terminal_prompts.h"
#include "cli/tool_support.h"
#include "imagelib/core/library_state.h"
#include "protect/krn_reader.h"
#include "protect/secure_wipe.h"

namespace cli {
namespace {

// Two lower-case digits per byte, high half first: 0xA7 gives "a7".
std::string Hex(const KrnFileId& id) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (std::uint8_t b : id.bytes) {
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 15]);
  }
  return text;
}

// What Inspect found out about one file. An error does not rule out an id: with a wrong key idRead
// can be true while headerRead is false, and Print then still shows the id. The fields from width
// on mean something only when headerRead is set.
struct FileInfo {
  ImageError error = kErrNone;
  int systemError = 0;
  bool idRead = false;
  bool headerRead = false;
  KrnFileId id;
  int width = 0, height = 0, bytesPerPixel = 0;
  int day = 0, month = 0, year = 0;
  std::string program, author;
};

// Why a file's id or header could not be read, as every command words it.
std::string InfoErrorText(const FileInfo& info) {
  const std::string problem = KrnReadProblem(info.error, info.systemError, -1);
  return problem.empty() ? ErrorText(info.error, info.systemError) : problem;
}

// Reads in stages and stops at the first that fails: open, magic and id, then the header if there
// is a key. A null key is no error; the result then holds the id alone.
FileInfo Inspect(const std::string& path, const PasswordKey* key) {
  FileInfo info;
  KrnReader reader;
  if (key != nullptr) reader.SetKey(*key);
  // Cleared first so that a system error left by the previous file is not reported for this one.
  ClearSystemError();
  // A FIFO, device or folder is named as such (the reader refuses to open it).
  struct stat file {};
  // A failing stat, for a missing file say, is passed over here so that Open reports the reason.
  if (::stat(path.c_str(), &file) == 0 && !S_ISREG(file.st_mode)) {
    info.error = kErrNotRegularFile;
    return info;
  }
  info.error = reader.Open(path);
  info.systemError = GetSystemError();
  if (info.error != kErrNone) return info;
  info.error = reader.ReadMagicAndId();
  if (info.error == kErrNone) {
    reader.GetFileId(info.id);
    info.idRead = true;
    if (key != nullptr) {
      info.error = reader.ReadHeader();
      int paletteCount = 0;
      // GetImageInfo fills in a palette as well; it gets room for 256 entries, and the colours are
      // dropped.
      std::array<RGBQUAD, 256> palette{};
      if (info.error == kErrNone) {
        info.error = reader.GetImageInfo(info.width, info.height, info.bytesPerPixel, paletteCount,
                                         palette.data());
      }
      if (info.error == kErrNone) {
        info.headerRead = true;
        reader.GetDate(info.day, info.month, info.year);
        info.program = reader.GetProgram();
        info.author = reader.GetAuthor();
      }
    }
  }
  (void)reader.Close();
  return info;
}

// Pads with zeros, so 7 March 2024 reads "2024-03-07".
std::string DateText(const FileInfo& info) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", info.year, info.month, info.day);
  return text;
}

// JSON gets one object per line for every file, failed ones included, with the error number and
// message inside. Plain text prints nothing for a file without an id; its error reaches the user
// through RunInfo's console message.
void Print(const std::string& path, const FileInfo& info, bool json) {
  if (json) {
    std::cout << "{\"file\":" << JsonString(path);
    if (info.idRead) std::cout << ",\"id\":\"" << Hex(info.id) << "\"";
    if (info.headerRead) {
      std::cout << ",\"width\":" << info.width << ",\"height\":" << info.height
                << ",\"bytesPerPixel\":" << info.bytesPerPixel << ",\"date\":\"" << DateText(info)
                << "\",\"program\":" << JsonString(info.program)
                << ",\"author\":" << JsonString(info.author);
    }
    std::cout << ",\"error\":" << info.error
              << ",\"message\":" << JsonString(info.error == kErrNone ? "" : InfoErrorText(info))
              << "}\n";
    return;
  }
  if (!info.idRead) return;
  std::cout << Printable(path) << '\n'
            << "  id:              " << Hex(info.id).substr(0, 64) << '\n';
  // The id continues in rows of 64 digits, or 32 bytes, under the first. An id of 64 bytes has 128
  // digits and so takes one further row.
  for (std::size_t at = 64; at < 2 * KrnFileId::kSize; at += 64) {
    std::cout << "                   " << Hex(info.id).substr(at, 64) << '\n';
  }
  if (info.headerRead) {
    std::cout << "  size:            " << info.width << " x " << info.height << '\n'
              << "  bytes per pixel: " << info.bytesPerPixel << '\n'
              << "  date:            " << DateText(info) << '\n'
              << "  program:         " << Printable(info.program) << '\n'
              << "  author:          " << Printable(info.author) << '\n';
  }
}

}  // namespace

// Settles the sources, login and password before it opens a file, so a usage error ends the run
// without partial output. After that a failing file only changes the exit status, and the
// remaining files are still read.
int RunInfo(const ToolOptions& options) {
  Console& console = Console::Get();
  console.SetQuiet(options.quiet);
  std::vector<std::string> files;
  std::string error;
  if (!CollectSources(options, files, error)) {
    console.Message(error);
    return kExitUsage;
  }
  LoadSettings(options);
  TerminalPrompts prompts;
  PasswordManager manager;
  if (!options.login.empty() && !LogIn(options, manager, prompts)) return kExitFailed;

  std::optional<PasswordKey> key;
  // No password and no error is a valid outcome: without a key the files show their ids alone.
  std::optional<std::string> password =
      ReadPassword(options, "Password of the KRN files: ", false, options.askPassword, error);
  if (!error.empty()) {
    console.Message(error);
    return Interrupted() ? kExitInterrupted : kExitUsage;
  }
  if (!password && options.askPassword) {
    console.Message("no terminal to ask for the password on");
    return kExitUsage;
  }
  if (password) {
    key.emplace();
    key->SetFromText(*password);
    // The key has been made from the text, which is wiped here so that it does not stay in memory
    // while the files are read.
    protect::SecureWipe(*password);
  }

  int status = kExitOk;
  for (const std::string& file : files) {
    if (Interrupted()) return kExitInterrupted;
    // Sealed files have their own printer and skip the key lookup below.
    if (IsSealedFile(file)) {
      if (!PrintSealedInfo(file, options.json)) status = kExitFailed;
      continue;
    }
    // A fresh copy for each file, so that a key found for one is not tried on the next. An entry
    // in the password manager takes precedence over the password given for the whole run.
    std::optional<PasswordKey> fileKey = key;
    PasswordKey found;
    if (manager.IsLoggedIn() && manager.LookupPassword(file, found)) fileKey = found;
    const FileInfo info = Inspect(file, fileKey ? &*fileKey : nullptr);
    Print(ShownName(file), info, options.json);
    if (info.error != kErrNone) {
      console.Message(ShownName(file) + ": " + InfoErrorText(info));
      status = kExitFailed;
    }
  }
  return status;
}

}  // namespace cli
