// String operations on paths. "\" separates folders as well as "/": a path
// may come from a settings file or a user who typed one either way.
#pragma once

#include <string>
#include <string_view>

// Removes one "\" when it is the last character.
void StripTrailingBackslash(std::string& path);

// The part before the path's last "."; of that, the part after the path's
// last "\" (when there is none, its last "/"). Empty when the path has no
// "." at all or its last "." is in a folder name: c:\my.dir\photo gives "".
[[nodiscard]] std::string GetFileTitleNoExt(std::string_view path);

// The part after the last "\" (when there is none, after the last "/"); the
// whole path when neither occurs.
[[nodiscard]] std::string GetFileName(std::string_view path);

// The part before the last "\" (when there is none, before the last "/");
// empty when neither occurs.
[[nodiscard]] std::string GetFolder(std::string_view path);

// With trailing white space removed: from the last "." (included) to the
// end; the whole trimmed path when there is no ".".
[[nodiscard]] std::string GetExtension(std::string_view path);
