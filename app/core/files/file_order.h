// The orders in which the pictures of a folder are stepped through: by name
// as people read numbers (img2 before img10), by date of change (oldest
// first), by size (smallest first); ties by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class FileOrder { kName = 0, kDate = 1, kSize = 2 };

// Negative, zero or positive as `a` sorts before, with or after `b`: runs of
// digits by their number (leading zeros do not count, but break a tie),
// everything else as CompareNoCase does.
[[nodiscard]] int CompareNatural(std::string_view a, std::string_view b);

// Sorts full paths in place in `order`; files whose date or size cannot be
// read sort as if they had none (before the others).
void SortFiles(std::vector<std::string>& paths, FileOrder order);
