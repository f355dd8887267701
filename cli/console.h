// Standard error of the tool: messages, and the progress bar that stays on its
// last line while it is a terminal. Messages clear the bar first and it is
// drawn again after them, so the two never mix.
#pragma once

#include <string>
#include <string_view>

#include "imagelib/core/image_error.h"

namespace cli {

class Console {
 public:
  static Console& Get();

  // --quiet: no progress and no summary; errors still show.
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  [[nodiscard]] bool Quiet() const { return quiet_; }

  // "krn: <text>" on a line of its own; line breaks in the text become
  // spaces (the library's texts were written for message boxes).
  void Message(std::string_view text);
  // As Message, but not with --quiet: what the user may like to know.
  void Note(std::string_view text);
  // As it stands, for texts laid out for the terminal.
  void Raw(std::string_view text);

  // The bar: `done` of `total` steps, and the file being worked on.
  void Progress(int done, int total, std::string_view file);
  // Removes the bar from the screen (before a question or at the end).
  void ClearProgress();

 private:
  Console();
  void Draw();
  void Put(std::string_view text) const;

  bool quiet_ = false;
  bool barWanted_ = false;
  bool barShown_ = false;
  int done_ = 0;
  int total_ = 0;
  std::string file_;
};

// The text of an error code, followed by the system's reason when there is
// one: "Unable to write file (No space left on device)".
[[nodiscard]] std::string ErrorText(ImageError code, int systemError);

// The narrowest image a KRN file is sure to hold.
inline constexpr int kKrnMinimumWidth = 3;

// True for the reasons that mean the disk (or the user's quota) is full.
[[nodiscard]] bool IsNoSpace(int systemError);

// A message text on one line, Printable.
[[nodiscard]] std::string OneLine(std::string_view text);

// `text` as it may go to a terminal: control characters (C0, DEL and the
// C1 range in UTF-8), which could move the cursor, retitle or clear the
// terminal, become \xNN (\u0080 to \u009F for C1). For what comes from
// files: names, and the texts a file's header holds.
[[nodiscard]] std::string Printable(std::string_view text);

}  // namespace cli
