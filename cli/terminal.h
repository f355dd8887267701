// The controlling terminal, where the tool asks its questions and reads
// passwords whatever standard input and output are connected to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cli {

class Terminal {
 public:
  // The process's terminal (/dev/tty), opened on first use.
  static Terminal& Get();

  // False when the process has no terminal (run from a script, a cron job,
  // a pipeline without one): questions then get their cautious answers.
  [[nodiscard]] bool Available() const { return fd_ >= 0; }

  void Write(std::string_view text) const;
  // One line without its end; nothing at the end of input, on an interrupt
  // or without a terminal. `secret` turns echo off while it is typed.
  [[nodiscard]] std::optional<std::string> ReadLine(bool secret) const;
  // Writes `prompt`, then reads a line (for a secret, echo is off before the
  // prompt shows).
  [[nodiscard]] std::optional<std::string> Ask(std::string_view prompt, bool secret) const;

 private:
  Terminal();
  ~Terminal();
  // Reads up to the end of line; `echoOff` says the terminal is not echoing.
  [[nodiscard]] std::optional<std::string> ReadTypedLine(bool secret, bool echoOff) const;

  int fd_ = -1;
};

}  // namespace cli
