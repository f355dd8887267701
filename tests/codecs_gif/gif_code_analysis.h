// Reads back the LZW code stream of a single-image GIF file the way a
// standard decoder sees it, so that tests can check what the encoder sent:
// the codes, their widths, and how many came between clear codes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace giftest {

struct CodeStreamFacts {
  std::vector<int> codes;
  std::vector<int> widths;
  int minimumCodeSize = 0;
  int clearCount = 0;
  // Most table entries a decoder held at once (next free code - 1).
  int largestTable = 0;
  // Most codes sent between two clear codes.
  int longestClearGap = 0;
  bool endCodeSeen = false;
  std::vector<std::size_t> subBlockLengths;
};

// `dataStart` is the offset of the minimum code size byte.
inline std::optional<CodeStreamFacts> AnalyzeCodeStream(const std::vector<std::uint8_t>& file,
                                                        std::size_t dataStart) {
  if (dataStart >= file.size()) return std::nullopt;
  CodeStreamFacts f;
  f.minimumCodeSize = file[dataStart];
  std::vector<std::uint8_t> data;
  std::size_t at = dataStart + 1;
  for (;;) {
    if (at >= file.size()) return std::nullopt;
    const std::size_t n = file[at++];
    if (n == 0) break;
    if (at + n > file.size()) return std::nullopt;
    f.subBlockLengths.push_back(n);
    data.insert(data.end(), file.begin() + static_cast<long>(at),
                file.begin() + static_cast<long>(at + n));
    at += n;
  }
  const int clear = 1 << f.minimumCodeSize;
  int width = f.minimumCodeSize + 1;
  int next = clear + 2;
  bool first = true;
  int gap = 0;
  std::size_t bit = 0;
  while (bit + static_cast<std::size_t>(width) <= data.size() * 8) {
    int code = 0;
    for (int i = 0; i < width; ++i, ++bit) {
      if ((data[bit / 8] >> (bit % 8)) & 1) code |= 1 << i;
    }
    f.codes.push_back(code);
    f.widths.push_back(width);
    if (code == clear) {
      ++f.clearCount;
      f.longestClearGap = std::max(f.longestClearGap, gap);
      gap = 0;
      width = f.minimumCodeSize + 1;
      next = clear + 2;
      first = true;
      continue;
    }
    if (code == clear + 1) {
      f.endCodeSeen = true;
      break;
    }
    ++gap;
    if (first) {
      first = false;
    } else if (next < 4096) {
      ++next;
      f.largestTable = std::max(f.largestTable, next - 1);
      if (next >= (1 << width) && width < 12) ++width;
    }
  }
  f.longestClearGap = std::max(f.longestClearGap, gap);
  return f;
}

}  // namespace giftest
