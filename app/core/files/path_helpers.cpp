/*
 * Cuts paths into folder, name, title and extension purely as text, without looking at the disk.
 * The functions that split at a folder separator share LastSeparator, so they agree on where the
 * name begins.
 */
#include "app/core/files/path_helpers.h"

namespace {

// The last "\", or failing that the last "/".
std::string_view::size_type LastSeparator(std::string_view path) {
  // A "\" wins even when a "/" follows it: "a\b/c" splits into "a" and "b/c".
  std::string_view::size_type at = path.rfind('\\');
  return at != std::string_view::npos ? at : path.rfind('/');
}

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

void StripTrailingBackslash(std::string& path) {
  if (!path.empty() && path.back() == '\\') path.pop_back();
}

std::string GetFileTitleNoExt(std::string_view path) {
  std::string_view::size_type dot = path.rfind('.');
  std::string_view beforeDot =
      dot == std::string_view::npos ? std::string_view() : path.substr(0, dot);
  std::string_view::size_type separator = LastSeparator(path);
  if (separator == std::string_view::npos) return std::string(beforeDot);
  // True when the last "." lies before the name or starts it. In "c:\my.dir\photo" the dot is at 5
  // and the separator at 9, so 10 >= 5 gives the empty text; without this test substr would throw.
  if (separator + 1 >= beforeDot.size()) return {};
  return std::string(beforeDot.substr(separator + 1));
}

std::string GetFileName(std::string_view path) {
  std::string_view::size_type separator = LastSeparator(path);
  return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

std::string GetFolder(std::string_view path) {
  std::string_view::size_type separator = LastSeparator(path);
  return separator == std::string_view::npos ? std::string()
                                             : std::string(path.substr(0, separator));
}

std::string GetExtension(std::string_view path) {
  while (!path.empty() && IsWhiteSpace(path.back())) path.remove_suffix(1);
  // Only the last "." counts: "a.tar.gz" gives ".gz".
  std::string_view::size_type dot = path.rfind('.');
  return std::string(dot == std::string_view::npos ? path : path.substr(dot));
}
