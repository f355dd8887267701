/*
 * Turns the chosen formats into file patterns, scans a folder once for each pattern, and hands out
 * the resulting files one after another without end. ListSlideShowImages gathers and sorts the
 * list; a SlideShowSequence takes such a list through Restart and keeps its own position in it.
 */
#include "app/core/slide_show.h"

#include <array>
#include <new>
#include <utility>

#include "app/core/folder_scan.h"
#include "app/core/string_sort.h"

namespace {

// Pairs a pattern with the member of FormatFlags that switches it on. Several patterns may share a
// flag: jpg turns on both "*.jpg" and "*.jpeg".
struct SlidePattern {
  std::string_view pattern;
  int FormatFlags::*flag;
};

// The order in which the formats are scanned; the list is sorted afterwards,
// so the order only shows in the status texts.
constexpr std::array<SlidePattern, 10> kPatterns = {{
    {"*.jpg", &FormatFlags::jpg},
    {"*.jpeg", &FormatFlags::jpg},
    {"*.gif", &FormatFlags::gif},
    {"*.bmp", &FormatFlags::bmp},
    {"*.png", &FormatFlags::png},
    {"*.pcx", &FormatFlags::pcx},
    {"*.tif", &FormatFlags::tif},
    {"*.wmf", &FormatFlags::wmf},
    {"*.krn", &FormatFlags::krn},
    {"*.tga", &FormatFlags::tga},
}};

}  // namespace

std::vector<std::string> SlideShowPatterns(const FormatFlags& formats) {
  std::vector<std::string> patterns;
  for (const SlidePattern& p : kPatterns) {
    if (formats.*p.flag != 0) patterns.emplace_back(p.pattern);
  }
  return patterns;
}

bool ListSlideShowImages(std::string_view folder, const FormatFlags& formats, bool recurse,
                         std::vector<std::string>& files, const SlideScanProgress& progress) {
  files.clear();
  bool complete = true;
  try {
    for (const std::string& pattern : SlideShowPatterns(formats)) {
      // Dropping the first two characters turns "*.jpg" into "jpg" for the status text. The count
      // is the size of the list before this pattern is scanned.
      if (progress) progress(std::string_view(pattern).substr(2), files.size());
      if (!ScanForImages(pattern, folder, files, recurse)) {
        complete = false;
        break;
      }
    }
  } catch (const std::bad_alloc&) {
    // Running out of memory is treated like a scan that stopped: the files gathered so far are
    // kept and sorted, and only the return value tells that the list is partial.
    complete = false;
  }
  SortStrings(files, false);
  return complete;
}

void SlideShowSequence::Restart(std::vector<std::string> files) {
  files_ = std::move(files);
  index_ = 0;
}

std::string SlideShowSequence::TakeNext() {
  // Wraps to the start after the last file: with three files the fourth call returns the first
  // again. An empty list also passes through here and then yields an empty string.
  if (index_ >= files_.size()) index_ = 0;
  if (files_.empty()) return {};
  return files_[index_++];
}
