/*
 * Orders strings without regard to the case of ASCII letters, independent of the locale.
 * SortStrings leaves each comparison to CompareNoCase, which works byte by byte.
 */
#include "app/core/string_sort.h"

#include <algorithm>

namespace {

// Bytes outside A to Z come back unchanged. Being unsigned, those above 127 sort after all ASCII
// characters instead of before them.
unsigned char Folded(char c) {
  auto u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

}  // namespace

int CompareNoCase(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = Folded(a[i]);
    unsigned char y = Folded(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // All shared bytes are equal here, so the shorter string comes first: "ab" before "abc".
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

void SortStrings(std::vector<std::string>& strings, bool descending) {
  // Stable, so names differing only in case, such as "A.png" and "a.png", keep their given order
  // in both directions.
  std::stable_sort(strings.begin(), strings.end(),
                   [descending](const std::string& a, const std::string& b) {
                     int order = CompareNoCase(a, b);
                     // Equal strings must give false either way, as the sort needs a strict order;
                     // negating the ascending test would break that.
                     return descending ? order > 0 : order < 0;
                   });
}
