/*
 * Puts messages, yes/no questions, password prompts and the overwrite question to the user, and
 * turns what is typed into the answer codes the application works with. A question first uses what
 * was settled beforehand (a preset answer, the overwrite policy), then checks that a terminal is
 * available, and then clears the progress bar and reads a line. Two records outlast the question
 * that made them: targets skipped with nobody to ask, and names the new-name policy chose.
 * SkippedUnasked and MovedAwayFrom look them up later. Password and name parameters are written
 * just before a successful return, so a refused question leaves the caller's strings as they were.
 */
#include "cli/terminal_prompts.h"

#include <unistd.h>

#include <cerrno>

#include "app/core/files/path_helpers.h"

#include "cli/console.h"
#include "cli/secret_source.h"
#include "cli/terminal.h"
#include "cli/tool_text.h"
#include "protect/secure_wipe.h"

namespace cli {

namespace {

// ".png" of "out/photo.png"; empty for a name without a dot.
std::string DotExtension(const std::string& path) {
  // The folder is cut off first, so a dot in a folder's name is not taken for an extension.
  const std::string name = GetFileName(path);
  const std::string::size_type dot = name.rfind('.');
  // A leading dot marks a hidden file, not an extension: ".profile" gives "", while "a.tar.gz"
  // gives ".gz".
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

}  // namespace

// With `existing` "out/photo.krn", typing "second" gives "out/second.krn", "second.bak" gives
// "out/second.bak" and "/tmp/x" gives "/tmp/x.krn". An empty `typed` would make front() undefined,
// so callers filter it out first.
std::string NewNameBeside(const std::string& existing, const std::string& typed) {
  std::string target = typed;
  const std::string folder = GetFolder(existing);
  if (target.front() != '/' && !folder.empty()) target = folder + "/" + target;
  if (DotExtension(typed).empty()) target += DotExtension(existing);
  return target;
}

MessageAnswer TerminalPrompts::ShowMessage(const std::string& text, MessageButtons buttons,
                                           MessageIcon /*icon*/) {
  Console& console = Console::Get();
  switch (buttons) {
    case MessageButtons::Ok: console.Message(text); return MessageAnswer::Ok;
    case MessageButtons::OkCancel:
      // Errors in a batch: the tool reports them and goes on; Ctrl+C stops.
      console.Message(text);
      return MessageAnswer::Ok;
    case MessageButtons::YesNo: {
      // Preset answers are used up in the order they were added, one for each yes/no question.
      // They come before the terminal check, so they also work where nobody can be asked.
      if (!presetYesNo_.empty()) {
        const MessageAnswer answer = presetYesNo_.front();
        presetYesNo_.pop_front();
        return answer;
      }
      const Terminal& terminal = Terminal::Get();
      console.ClearProgress();
      if (!terminal.Available()) {
        console.Message(ToolText(KORRIN_TEXT("krn", "%1 (no terminal to answer: no)"), text));
        return MessageAnswer::No;
      }
      terminal.Write(text + " [y/N] ");
      const std::optional<std::string> line = terminal.ReadLine(false);
      // The first character alone decides, so "yes" and "Y" both agree. An empty line or the end
      // of input counts as no.
      const bool yes = line && !line->empty() && (line->front() == 'y' || line->front() == 'Y');
      return yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
  }
  // Each case above returns, so control gets here just for a value that none of them names.
  return MessageAnswer::Cancel;
}

bool TerminalPrompts::AskFilePassword(bool notFound, std::string& password) {
  const Terminal& terminal = Terminal::Get();
  if (!terminal.Available()) return false;
  Console::Get().ClearProgress();
  // Not const, so that the string can be moved into `password` below; a const optional would be
  // copied instead.
  std::optional<std::string> typed = terminal.Ask(
      ToolText(notFound
                   ? KORRIN_TEXT("krn", "Password not found by the password manager. Password: ")
                   : KORRIN_TEXT("krn", "Password: ")),
      true);
  // An empty entry counts as no password here, whereas AskLogin passes an empty one on.
  if (!typed || typed->empty()) return false;
  password = std::move(*typed);
  return true;
}

bool TerminalPrompts::AskLogin(std::string& userName, std::string& password) {
  const Terminal& terminal = Terminal::Get();
  if (!terminal.Available()) return false;
  Console::Get().ClearProgress();
  std::optional<std::string> user =
      terminal.Ask(ToolText(KORRIN_TEXT("krn", "User name: ")), false);
  if (!user) return false;
  std::optional<std::string> typed = terminal.Ask(ToolText(KORRIN_TEXT("krn", "Password: ")), true);
  if (!typed) return false;
  // Both values are stored after both questions were answered, so giving up at the password does
  // not leave a new user name beside an old password.
  userName = std::move(*user);
  password = std::move(*typed);
  return true;
}

// The fixed policies answer without the terminal; Ask leaves the switch and goes on to the
// question below.
OverwriteAnswer TerminalPrompts::AskOverwrite(const std::string& existing, std::string& newName) {
  switch (overwrite_) {
    case OverwritePolicy::All: return OverwriteAnswer::OverwriteAll;
    case OverwritePolicy::Skip: return OverwriteAnswer::SkipAll;
    case OverwritePolicy::NewName: {
      // The batch makes the name exclusively, going on to the next when
      // another process takes it first.
      const std::string::size_type slash = existing.rfind('/');
      // The last dot is an extension's only when it comes after the last slash: "out.d/photo" has
      // none and becomes "out.d/photo-2", not "out-2.d/photo".
      const std::string::size_type dot = existing.rfind('.');
      const bool hasExtension =
          dot != std::string::npos && (slash == std::string::npos || dot > slash);
      const std::string stem = hasExtension ? existing.substr(0, dot) : existing;
      const std::string extension = hasExtension ? existing.substr(dot) : std::string();
      // Counting starts at 2, since the taken name is the first: with "photo.png" and
      // "photo-2.png" both there, the result is "photo-3.png".
      for (unsigned n = 2;; ++n) {
        newName = stem + "-" + std::to_string(n) + extension;
        if (::access(newName.c_str(), F_OK) != 0 && errno == ENOENT) break;
      }
      // The new name is the key and the taken one the value, so MovedAwayFrom("photo-2.png") gives
      // "photo.png".
      movedFrom_[newName] = existing;
      return OverwriteAnswer::UseNewName;
    }
    case OverwritePolicy::Ask: break;
  }
  Console& console = Console::Get();
  const Terminal& terminal = Terminal::Get();
  if (!terminal.Available()) {
    // Remembered so that this skip can be told apart from one the user chose.
    skippedUnasked_.insert(existing);
    console.Message(ToolText(KORRIN_TEXT("krn",
                                         "%1: already exists; not replaced (no terminal to "
                                         "ask: use --overwrite all, skip or new-name)"),
                             existing));
    return OverwriteAnswer::SkipThisFile;
  }
  console.ClearProgress();
  for (;;) {
    terminal.Write(existing +
                   " already exists.\n"
                   "  [o]verwrite, overwrite [a]ll, [s]kip this file, skip a[l]l, "
                   "use a [n]ew name, a[b]ort? ");
    const std::optional<std::string> line = terminal.ReadLine(false);
    // The end of input has to leave the loop, or the question would repeat forever with nobody
    // answering.
    if (!line) return OverwriteAnswer::Abort;
    const std::string answer = *line;
    // Whole lines are compared, unlike at the yes/no question: "overwrite" typed out matches
    // nothing and the question is put again.
    if (answer == "o" || answer == "O") return OverwriteAnswer::Overwrite;
    if (answer == "a" || answer == "A") return OverwriteAnswer::OverwriteAll;
    if (answer == "s" || answer == "S") return OverwriteAnswer::SkipThisFile;
    if (answer == "l" || answer == "L") return OverwriteAnswer::SkipAll;
    if (answer == "b" || answer == "B") return OverwriteAnswer::Abort;
    if (answer == "n" || answer == "N") {
      const std::string folder = GetFolder(existing);
      const std::optional<std::string> name =
          terminal.Ask("New name in " + (folder.empty() ? std::string(".") : folder) +
                           " (without an extension it keeps " + DotExtension(existing) +
                           "; Enter alone goes back): ",
                       false);
      if (!name) return OverwriteAnswer::Abort;
      if (name->empty()) continue;
      // The slash is refused because the new file stays in the folder of `existing`; "." and ".."
      // would name folders.
      if (name->find('/') != std::string::npos || *name == "." || *name == "..") {
        terminal.Write("A new name is a file name alone, without '/'.\n");
        continue;
      }
      const std::string target = NewNameBeside(existing, *name);
      if (::access(target.c_str(), F_OK) == 0) {
        terminal.Write(target + " exists too.\n");
        continue;
      }
      // A typed name is not entered in movedFrom_, which holds just the names made by the new-name
      // policy.
      newName = target;
      return OverwriteAnswer::UseNewName;
    }
  }
}

// No terminal and an empty line both skip this one file; the end of input aborts the batch.
// `password` changes only for Retry.
RetryAnswer TerminalPrompts::AskRetryPassword(const std::string& file, std::string& password) {
  Console& console = Console::Get();
  const Terminal& terminal = Terminal::Get();
  if (!terminal.Available()) return RetryAnswer::Skip;
  console.ClearProgress();
  const std::string prompt =
      ToolText(KORRIN_TEXT("krn",
                           "The password does not fit %1.\n  Enter the file's password "
                           "(Enter alone skips the file, Ctrl+D aborts the batch): "),
               file);
  std::optional<std::string> typed = terminal.Ask(prompt, true);
  if (!typed) return RetryAnswer::Abort;
  if (typed->empty()) return RetryAnswer::Skip;
  // The old password is wiped before the assignment, because a move may release or hand over its
  // buffer without clearing it.
  protect::SecureWipe(password);
  password = std::move(*typed);
  return RetryAnswer::Retry;
}

}  // namespace cli
