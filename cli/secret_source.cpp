#include "cli/secret_source.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "cli/terminal.h"
#include "cli/tool_text.h"
#include "protect/secure_wipe.h"

namespace cli {
namespace {

// The first line of a stream, without its end of line.
bool FirstLine(std::FILE* in, std::string& line) {
  line.clear();
  // An int, so that a byte 0xFF is not mistaken for EOF.
  int c = 0;
  // Tells an empty first line, which counts as an empty password, from a stream with nothing in
  // it.
  bool any = false;
  while ((c = std::fgetc(in)) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

}  // namespace

SecretResult ReadSecret(const SecretSource& source, const SecretRequest& request) {
  SecretResult result;
  std::string line;
  if (!source.file.empty()) {
    std::FILE* in = std::fopen(source.file.c_str(), "rbe");
    if (in == nullptr) {
      result.error = source.file + ": " + std::strerror(errno);
      return result;
    }
    // As other tools that read secrets do: the password is used, but its
    // owner hears that others may read it too.
    struct stat info {};
    if (::fstat(::fileno(in), &info) == 0 && S_ISREG(info.st_mode) &&
        (info.st_mode & (S_IRGRP | S_IROTH)) != 0) {
      char mode[8];
      std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
      result.warning =
          ToolText(KORRIN_TEXT("krn",
                               "%1 may be read by other users (mode %2); make it private with "
                               "chmod 600"),
                   source.file, mode);
    }
    // Our own buffer, so that the copy of the file that reading makes is
    // wiped too.
    char buffer[BUFSIZ];
    std::setvbuf(in, buffer, _IOFBF, sizeof buffer);
    const bool read = FirstLine(in, line);
    std::fclose(in);
    protect::SecureWipe(buffer, sizeof buffer);
    if (!read) {
      result.error = ToolText(KORRIN_TEXT("krn", "%1: the file is empty"), source.file);
      return result;
    }
    result.secret = std::move(line);
    protect::SecureWipe(line);
    return result;
  }
  if (source.fromStdin) {
    if (!FirstLine(stdin, line)) {
      protect::SecureWipe(line);
      result.error = ToolText(KORRIN_TEXT("krn", "no password on standard input"));
      return result;
    }
    result.secret = std::move(line);
    protect::SecureWipe(line);
    return result;
  }
  if (request.environment != nullptr) {
    const char* value = std::getenv(request.environment);
    if (value != nullptr) {
      result.secret = value;
      return result;
    }
  }
  const Terminal& terminal = Terminal::Get();
  if (!request.terminal || !terminal.Available()) return result;
  // A new password that was mistyped once is asked for again, a few times.
  constexpr int kTries = 3;
  std::optional<std::string> first;
  for (int attempt = 1;; ++attempt) {
    first = terminal.Ask(request.prompt, true);
    if (!first) {
      result.error = ToolText(KORRIN_TEXT("krn", "no password typed"));
      return result;
    }
    if (!request.confirm) break;
    std::optional<std::string> again =
        terminal.Ask(ToolText(KORRIN_TEXT("krn", "Type it again: ")), true);
    if (!again) {
      protect::SecureWipe(*first);
      result.error = ToolText(KORRIN_TEXT("krn", "no password typed"));
      return result;
    }
    const bool same = *again == *first;
    protect::SecureWipe(*again);
    if (same) break;
    protect::SecureWipe(*first);
    if (attempt == kTries) {
      result.error = ToolText(KORRIN_TEXT("krn", "the two passwords differ (%1 times)"),
                              std::to_string(kTries));
      return result;
    }
    terminal.Write(
        ToolText(KORRIN_TEXT("krn", "The two passwords differ; type the new password again.")) +
        "\n");
  }
  result.secret = std::move(first);
  protect::SecureWipe(*first);
  return result;
}

}  // namespace cli
