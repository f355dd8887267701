// Sorting lists of names and paths the way users read them: without regard
// to case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Negative, zero or positive as `a` sorts before, with or after `b`, ASCII
// letters compared without regard to case.
[[nodiscard]] int CompareNoCase(std::string_view a, std::string_view b);

// Sorts in place, ascending or descending; strings equal but for case keep
// their order.
void SortStrings(std::vector<std::string>& strings, bool descending);
