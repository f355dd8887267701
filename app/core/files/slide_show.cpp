/*
 * Builds the sorted image list of a slide show, carries its options to and from the settings, and
 * steps through the list in a cycle. In the sequence, index_ is the place of the next slide, one
 * past the entry taken last, and 0 before the first.
 */
#include "app/core/files/slide_show.h"

#include <algorithm>
#include <new>
#include <random>
#include <utility>

#include "app/core/files/folder_scan.h"
#include "app/core/files/string_sort.h"
#include "app/core/settings/settings_store.h"

bool ListSlideShowImages(std::string_view folder, const FormatFlags& formats, bool recurse,
                         std::vector<std::string>& files, const SlideScanProgress& progress) {
  files.clear();
  bool complete = true;
  try {
    for (const std::string& pattern : SlideShowPatterns(formats)) {
      // Needs patterns of at least two characters, as substr throws on shorter ones.
      if (progress) progress(std::string_view(pattern).substr(2), files.size());
      if (!ScanForImages(pattern, folder, files, recurse)) {
        complete = false;
        break;
      }
    }
  } catch (const std::bad_alloc&) {
    complete = false;
  }
  // Each scan sorts only its own matches, so the merged list is sorted here, also after a failure.
  SortStrings(files, false);
  return complete;
}

// Read and Store have to cover the same fields; a new option needs a line in both.
SlideShowOptions SlideShowOptions::Read(const CSettingsStore& settings) {
  SlideShowOptions options;
  options.formats = settings.GetSlideShowFormats();
  options.delaySeconds = settings.GetSlideShowDelay();
  options.noErrors = settings.GetSlideShowNoErrors();
  options.recurse = settings.GetSlideShowRecurse();
  return options;
}

void SlideShowOptions::Store(CSettingsStore& settings) const {
  settings.SetSlideShowFormats(formats);
  settings.SetSlideShowDelay(delaySeconds);
  settings.SetSlideShowNoErrors(noErrors);
  settings.SetSlideShowRecurse(recurse);
}

void SlideShowSequence::Restart(std::vector<std::string> files) {
  files_ = std::move(files);
  index_ = 0;
}

std::string SlideShowSequence::PositionText() const {
  if (files_.empty() || index_ == 0) return {};
  return std::to_string(index_) + " / " + std::to_string(files_.size());
}

std::string SlideShowSequence::TakePrevious() {
  if (files_.empty()) return {};
  const std::size_t n = files_.size();
  // Adding n first keeps the unsigned subtraction from wrapping. With three files and index_ 1,
  // shown is 0 and previous is 2, so the last file is returned and index_ becomes 3.
  const std::size_t shown = (index_ + n - 1) % n;
  const std::size_t previous = (shown + n - 1) % n;
  index_ = previous + 1;
  return files_[previous];
}

void SlideShowSequence::Shuffle(std::uint32_t seed) {
  std::mt19937 random(seed);
  std::shuffle(files_.begin(), files_.end(), random);
  index_ = 0;
}

std::string SlideShowSequence::TakeNext() {
  // Wrapping waits until the next take, so that after the last of 41 entries PositionText still
  // reads "41 / 41".
  if (index_ >= files_.size()) index_ = 0;
  if (files_.empty()) return {};
  return files_[index_++];
}
