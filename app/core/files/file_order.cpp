/*
 * Compares names so that numbers inside them sort by value, and orders lists of paths by name,
 * date or size. CompareNatural walks both texts together, taking digit runs whole and other
 * characters one by one. SortFiles reads the date or size of each file once, sorts indices by
 * those keys with the natural order as tie-break, and then moves the paths into place.
 */
#include "app/core/files/file_order.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <tuple>

#include "app/core/files/string_sort.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

unsigned char Folded(char c) {
  // Unsigned, so that bytes above 127 sort after ASCII; only A to Z are folded.
  const auto u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// The run of digits at `i`, without its leading zeros.
std::string_view DigitRun(std::string_view s, std::size_t& i, std::size_t& zeros) {
  // The last digit is kept even if it is a zero: "007" gives "7" with two zeros, "000" gives "0"
  // with two.
  zeros = 0;
  while (i < s.size() && s[i] == '0' && i + 1 < s.size() && IsDigit(s[i + 1])) {
    ++zeros;
    ++i;
  }
  const std::size_t start = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  return s.substr(start, i - start);
}

std::string_view NameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

struct Key {
  std::int64_t number = 0;
  // False sorts before true, which puts unreadable files first. For name order all keys keep their
  // defaults and tie.
  bool known = false;
};

}  // namespace

int CompareNatural(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  int zerosTie = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      std::size_t zerosA = 0;
      std::size_t zerosB = 0;
      const std::string_view x = DigitRun(a, i, zerosA);
      const std::string_view y = DigitRun(b, j, zerosB);
      // Without leading zeros the longer run is the larger number, so "9" comes before "10" and no
      // run is too long to compare.
      if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
      if (const int c = x.compare(y); c != 0) return c < 0 ? -1 : 1;
      // Only the first difference in zeros is remembered, and it counts only if all else is equal:
      // "a1" precedes "a01", but "a01b1" precedes "a1b2".
      if (zerosTie == 0 && zerosA != zerosB) zerosTie = zerosA < zerosB ? -1 : 1;
      continue;
    }
    const unsigned char x = Folded(a[i]);
    const unsigned char y = Folded(b[j]);
    if (x != y) return x < y ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
  if (zerosTie != 0) return zerosTie;
  return CompareNoCase(a, b);
}

void SortFiles(std::vector<std::string>& paths, FileOrder order) {
  std::vector<Key> keys(paths.size());
  if (order != FileOrder::kName) {
    for (std::size_t n = 0; n < paths.size(); ++n) {
      struct stat info {};
      if (::stat(paths[n].c_str(), &info) != 0) continue;
      keys[n].known = true;
      // Nanoseconds since 1970 fit in 64 bits until the year 2262.
      keys[n].number = order == FileOrder::kDate
                           ? static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 +
                                 info.st_mtim.tv_nsec
                           : static_cast<std::int64_t>(info.st_size);
    }
  }
  std::vector<std::size_t> sorted(paths.size());
  std::iota(sorted.begin(), sorted.end(), std::size_t{0});
  std::sort(sorted.begin(), sorted.end(), [&](std::size_t x, std::size_t y) {
    if (std::tie(keys[x].known, keys[x].number) != std::tie(keys[y].known, keys[y].number)) {
      return std::tie(keys[x].known, keys[x].number) < std::tie(keys[y].known, keys[y].number);
    }
    if (const int c = CompareNatural(NameOf(paths[x]), NameOf(paths[y])); c != 0) return c < 0;
    if (const int c = CompareNatural(paths[x], paths[y]); c != 0) return c < 0;
    // Makes the order total, so equal paths keep their sequence although std::sort is not stable.
    return x < y;
  });
  std::vector<std::string> result;
  result.reserve(paths.size());
  for (std::size_t n : sorted) result.push_back(std::move(paths[n]));
  paths.swap(result);
}
