// Where the tool takes a password from. Never the command line, which other
// users of the machine can read: a file, standard input, an environment
// variable, or the terminal with echo off.
#pragma once

#include <optional>
#include <string>

namespace cli {

struct SecretSource {
  // --password-file (or --login-password-file): its first line.
  std::string file;
  // --password-stdin (or --login-password-stdin): the first line of input.
  bool fromStdin = false;
};

struct SecretRequest {
  // The environment variable read when neither a file nor input is named.
  const char* environment = nullptr;
  // What the terminal shows before the text is typed.
  std::string prompt;
  // Ask twice at the terminal (a new password) and insist on the same text.
  bool confirm = false;
  // May the terminal be asked at all.
  bool terminal = true;
};

struct SecretResult {
  std::optional<std::string> secret;
  // Why there is none; empty when none was given anywhere.
  std::string error;
  // Something the user should hear of though the secret was read: a
  // password file that other users may read.
  std::string warning;
};

[[nodiscard]] SecretResult ReadSecret(const SecretSource& source, const SecretRequest& request);

}  // namespace cli
