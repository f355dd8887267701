/*
 * Carries images between the standard streams and temporary files. StdinImage first makes a
 * ScratchFolder, then copies standard input into a file inside it; CopyToStdout sends a finished
 * file the other way. Both loops move 64 KiB at a time through WriteAll. Folders and files are
 * noted with the platform layer as they are made, and the tickets are given back only after the
 * destructors have removed them.
 */
#include "cli/image_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/tool_text.h"
#include "platform/desktop/temporary_files.h"

namespace cli {
namespace {

// A relative TMPDIR such as "tmp" is ignored in favour of "/tmp", so the paths built here do not
// depend on the current folder.
std::string TemporaryFolder() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && dir[0] == '/' ? dir : "/tmp";
}

// Writes all of `size` bytes, through interruptions by signals.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // A pipe may take only part of the data: if 4096 of 65536 bytes go through, the next round
    // starts 4096 further on with 61440 left.
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

constexpr std::size_t kChunk = std::size_t{1} << 16;

}  // namespace

StdinImage::~StdinImage() {
  // The file goes before its ticket, so a signal arriving between the two still finds it noted.
  // The folder goes last, when the member folder_ is destroyed after this body.
  if (!path_.empty()) ::unlink(path_.c_str());
  platform::ForgetTemporaryFile(ticket_);
}

bool StdinImage::Read(std::string& error) {
  if (!folder_.Make(error, "krn-in")) return false;
  // Named "stdin.<unique part>", so that a batch names its target stdin.<ext>.
  std::string name = folder_.path() + "/stdin.XXXXXX";
  const int fd = platform::CreateNotedTemporaryFile(name.data(), 0, ticket_);
  if (fd < 0) {
    error = ToolText(KORRIN_TEXT("krn", "cannot keep the image from standard input (%1)"),
                     std::strerror(errno));
    return false;
  }
  // Set as soon as the file exists, so the destructor removes it even when the copying below
  // fails.
  path_ = name;
  std::vector<char> buffer(kChunk);
  std::size_t total = 0;
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = ToolText(KORRIN_TEXT("krn", "cannot read standard input (%1)"), std::strerror(errno));
      ok = false;
      break;
    }
    if (n == 0) break;
    if (!WriteAll(fd, buffer.data(), static_cast<std::size_t>(n))) {
      error = ToolText(KORRIN_TEXT("krn", "cannot keep the image from standard input (%1)"),
                       std::strerror(errno));
      ok = false;
      break;
    }
    total += static_cast<std::size_t>(n);
  }
  // Close runs in either case, as a file system may report a failed write only here. An earlier
  // error keeps its message.
  if (::close(fd) != 0 && ok) {
    error = ToolText(KORRIN_TEXT("krn", "cannot keep the image from standard input (%1)"),
                     std::strerror(errno));
    ok = false;
  }
  if (ok && total == 0) {
    error = ToolText(KORRIN_TEXT("krn", "standard input holds no image"));
    ok = false;
  }
  return ok;
}

ScratchFolder::~ScratchFolder() {
  // An empty path means Make did not succeed, and remove_all must not run.
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
  for (int ticket : tickets_) platform::ForgetTemporaryFile(ticket);
}

void ScratchFolder::Keep(const std::string& file) {
  tickets_.push_back(platform::NoteTemporaryFile(file.c_str()));
}

bool ScratchFolder::Make(std::string& error, const char* prefix) {
  platform::RemoveLeftoversOfEndedRuns(TemporaryFolder().c_str(), prefix);
  std::string name =
      TemporaryFolder() + "/" + prefix + "." + std::to_string(::getpid()) + ".XXXXXX";
  int ticket = -1;
  if (platform::CreateNotedTemporaryFolder(name.data(), ticket) != 0) {
    error =
        ToolText(KORRIN_TEXT("krn", "cannot make a temporary folder (%1)"), std::strerror(errno));
    return false;
  }
  // The call above has replaced the X's in `name` in place, so this is the real folder name, such
  // as "/tmp/krn-out.4711.a1B2c3".
  path_ = name;
  tickets_.push_back(ticket);
  return true;
}

bool StdoutIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

bool CopyToStdout(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error =
        ToolText(KORRIN_TEXT("krn", "cannot read the converted image (%1)"), std::strerror(errno));
    return false;
  }
  std::vector<char> buffer(kChunk);
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = ToolText(KORRIN_TEXT("krn", "cannot read the converted image (%1)"),
                       std::strerror(errno));
      ok = false;
      break;
    }
    if (n == 0) break;
    if (!WriteAll(STDOUT_FILENO, buffer.data(), static_cast<std::size_t>(n))) {
      error =
          ToolText(KORRIN_TEXT("krn", "cannot write standard output (%1)"), std::strerror(errno));
      ok = false;
      break;
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace cli
