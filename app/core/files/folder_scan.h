// Finding the images of a folder, and optionally of all its sub-folders, for
// the slide show and the batch conversions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Appends to `list` every file (not folder) of `folder` whose name ends in the
// extension of `pattern` ("*.jpg" matches "a.JPG" too), and with `recurse`
// those of its sub-folders at any depth. Folders are visited in ascending
// order of their paths, the folder itself among them, and each folder's files
// in ascending order of their names, both without regard to case. Linked
// folders are not descended into, so a link loop cannot trap the scan;
// folders that cannot be read are passed over. False only when memory ran
// out; the caller reports that.
[[nodiscard]] bool ScanForImages(std::string_view pattern, std::string_view folder,
                                 std::vector<std::string>& list, bool recurse);
