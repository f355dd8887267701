#include "cli/console.h"
#include "app/core/translated_text.h"
#include "cli/tool_text.h"
#include "imagelib/core/image_error.h"

#include <cerrno>
#include <cstring>

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace cli {

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char escape[8];
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0U;
    if (byte < 0x20 || byte == 0x7f) {
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      out += escape;
    } else if (byte == 0xc2 && next >= 0x80 && next <= 0x9f) {
      std::snprintf(escape, sizeof escape, "\\u%04X", next);
      out += escape;
      ++i;
    } else {
      out.push_back(static_cast<char>(byte));
    }
  }
  return out;
}

std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return Printable(line);
}

Console& Console::Get() {
  static Console console;
  return console;
}

Console::Console() : barWanted_(::isatty(STDERR_FILENO) == 1) {}

void Console::Put(std::string_view text) const {
  // A write may take just part of the text, so the loop sends the rest. It retries after a signal
  // and gives up silently on other failures.
  while (!text.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

void Console::Message(std::string_view text) { Raw("krn: " + OneLine(text) + "\n"); }

void Console::Note(std::string_view text) {
  if (!quiet_) Message(text);
}

void Console::Raw(std::string_view text) {
  // Taken before ClearProgress, which resets barShown_.
  const bool redraw = barShown_;
  ClearProgress();
  Put(text);
  if (redraw) Draw();
}

void Console::Progress(int done, int total, std::string_view file) {
  done_ = done;
  total_ = total;
  file_ = Printable(file);
  if (!quiet_ && barWanted_ && total_ > 0) Draw();
}

void Console::ClearProgress() {
  if (!barShown_) return;
  Put("\r\x1b[K");
  barShown_ = false;
}

void Console::Draw() {
  int columns = 80;
  winsize size{};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) columns = size.ws_col;
  constexpr int kBarWidth = 24;
  const int percent = total_ > 0 ? done_ * 100 / total_ : 0;
  const int filled = total_ > 0 ? done_ * kBarWidth / total_ : 0;
  std::string line = "\r\x1b[K[";
  line.append(static_cast<std::size_t>(filled), '#');
  line.append(static_cast<std::size_t>(kBarWidth - filled), '.');
  char counts[64];
  // Two steps make one file.
  std::snprintf(counts, sizeof counts, "] %3d%%  ", percent);
  line += counts;
  line += ToolText(KORRIN_TEXT("krn", "%1/%2 files"), std::to_string(done_ / 2),
                   std::to_string(total_ / 2)) +
          "  ";
  // Keep the bar on one line: the file name loses its start when too long.
  const int used = static_cast<int>(line.size()) - 4;
  const int room = columns - used - 1;
  std::string name = file_;
  if (room <= 3) {
    name.clear();
  } else if (static_cast<int>(name.size()) > room) {
    name = "..." + name.substr(name.size() - static_cast<std::size_t>(room - 3));
  }
  line += name;
  Put(line);
  barShown_ = true;
}

std::string ErrorText(ImageError code, int systemError) {
  // The library's texts are in the viewer's catalogue.
  std::string text = OneLine(Translated("ImageError", ImageErrorText(code)));
  if (systemError != 0) text += " (" + std::string(std::strerror(systemError)) + ")";
  // A KRN row must compress into twice its own size, which rows of one or
  // two pixels cannot: the only way this error comes about in practice.
  if (code == kErrKrnCompress) {
    text += " " + ToolText(KORRIN_TEXT("krn",
                                       "(an image 1 or 2 pixels wide is too small for a KRN file, "
                                       "which needs at least %1 pixels)"),
                           std::to_string(kKrnMinimumWidth));
  }
  return text;
}

bool IsNoSpace(int systemError) { return systemError == ENOSPC || systemError == EDQUOT; }

}  // namespace cli
