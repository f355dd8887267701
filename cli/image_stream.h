// Images through standard input and output ("-" in place of a file name):
// the readers and writers work on files, so an image on standard input is
// first kept in a private temporary file, and an image for standard output
// is written into a private temporary folder and then copied out.
#pragma once

#include <string>
#include <vector>

namespace cli {

// A private temporary folder (mode 0700), removed with what it holds when
// the object goes, or by a termination signal (with the files kept in it).
class ScratchFolder {
 public:
  ScratchFolder() = default;
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();

  // Named "<prefix>.<pid>.<unique part>": a run removes what runs that
  // were killed (SIGKILL runs no handler) left in the temporary folder.
  [[nodiscard]] bool Make(std::string& error, const char* prefix = "krn-out");
  [[nodiscard]] const std::string& path() const { return path_; }
  // A file of the folder that a termination signal removes as well.
  void Keep(const std::string& file);

 private:
  std::string path_;
  std::vector<int> tickets_;
};

// The whole of standard input in a temporary file of mode 0600, in a
// private folder of its own, removed again when the object goes, or by a
// termination signal.
class StdinImage {
 public:
  StdinImage() = default;
  StdinImage(const StdinImage&) = delete;
  StdinImage& operator=(const StdinImage&) = delete;
  ~StdinImage();

  // False, with the reason, when standard input cannot be read or is empty.
  [[nodiscard]] bool Read(std::string& error);
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  ScratchFolder folder_;
  std::string path_;
  int ticket_ = -1;
};

// True when standard output is a terminal, where an image is no use.
[[nodiscard]] bool StdoutIsTerminal();

// Copies the file to standard output. False, with the reason, when a read or
// a write fails (a closed pipe included).
[[nodiscard]] bool CopyToStdout(const std::string& path, std::string& error);

}  // namespace cli
