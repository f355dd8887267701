#include "app/core/files/string_sort.h"

#include <algorithm>
#include <numeric>

namespace {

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
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

void SortStrings(std::vector<std::string>& strings, bool descending) {
  // Equal strings are ordered by their first position, which keeps the sort
  // stable without std::stable_sort (its buffer helper is deprecated in C++20).
  std::vector<std::size_t> order(strings.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    int c = CompareNoCase(strings[a], strings[b]);
    if (descending) c = -c;
    return c != 0 ? c < 0 : a < b;
  });
  std::vector<std::string> sorted;
  sorted.reserve(strings.size());
  for (std::size_t i : order) sorted.push_back(std::move(strings[i]));
  strings.swap(sorted);
}
