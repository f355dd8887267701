// The slide show's list of images: which files of a folder it shows, in what
// order, and the position that steps through them in an endless cycle. The
// same ordering serves stepping to the next or previous image of a folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/image/format_flags.h"
#include "app/core/image/image_types.h"

class CSettingsStore;

// What the options dialog edits, as the settings keep it.
struct SlideShowOptions {
  FormatFlags formats;
  int delaySeconds = 3;
  bool noErrors = true;
  bool recurse = false;

  [[nodiscard]] static SlideShowOptions Read(const CSettingsStore& settings);
  void Store(CSettingsStore& settings) const;

  friend bool operator==(const SlideShowOptions&, const SlideShowOptions&) = default;
};

// Told before each pattern is scanned: the pattern from its third character
// on ("jpg" for "*.jpg") and how many files were found before it.
using SlideScanProgress = std::function<void(std::string_view extension, std::size_t found)>;

// Fills `files` with every file of `folder` (and with `recurse` of its
// sub-folders at any depth) that one of the enabled patterns matches, sorted
// by full path without regard to case. False when memory ran out: the
// patterns after the failing one are not scanned, and `files` holds what was
// found, sorted.
[[nodiscard]] bool ListSlideShowImages(std::string_view folder, const FormatFlags& formats,
                                       bool recurse, std::vector<std::string>& files,
                                       const SlideScanProgress& progress = {});

// The list a running show steps through and the position of the next slide.
class SlideShowSequence {
 public:
  // Replaces the list; the next slide is its first entry.
  void Restart(std::vector<std::string> files);

  // The entry at the position, which then moves on; after the last entry the
  // first comes again. The empty text for an empty list.
  [[nodiscard]] std::string TakeNext();
  // The entry before the one taken last, which becomes the one taken last;
  // before the first comes the last. The empty text for an empty list.
  [[nodiscard]] std::string TakePrevious();
  // Puts the list in an order that `seed` picks; the next slide is its first.
  void Shuffle(std::uint32_t seed);

  [[nodiscard]] const std::vector<std::string>& Files() const { return files_; }
  [[nodiscard]] std::size_t Index() const { return index_; }
  // The place of the entry taken last in the show, "3 / 41"; empty before
  // the first.
  [[nodiscard]] std::string PositionText() const;
  [[nodiscard]] bool Empty() const { return files_.empty(); }

 private:
  std::vector<std::string> files_;
  std::size_t index_ = 0;
};
