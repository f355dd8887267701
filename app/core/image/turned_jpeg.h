// Saving a JPEG picture that was only turned or mirrored since it was read,
// without encoding it again: its file's compressed blocks are moved into the
// new place, so not one pixel changes (where its size allows).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>

#include "app/core/image/image_object.h"
#include "imagelib/codecs/jpeg/jpeg_transform.h"
#include "imagelib/core/image_error.h"

// Turns and mirrors composed: mirrored left to right first when `mirrored`,
// then `quarters` quarter turns to the right.
struct TurnState {
  bool mirrored = false;
  int quarters = 0;

  // This followed by `turn`.
  void Apply(ImageTurn turn);
  // This followed by `next`.
  [[nodiscard]] TurnState Then(const TurnState& next) const;
  [[nodiscard]] bool IsNone() const { return !mirrored && quarters == 0; }
  // What makes pixels stored with the EXIF orientation `orientation` upright.
  [[nodiscard]] static TurnState FromOrientation(int orientation);
  [[nodiscard]] JpegTransform AsJpegTransform() const;

  friend bool operator==(const TurnState&, const TurnState&) = default;
};

// What tells the file a picture was read from apart from a file that took
// its name since, or from the same file written since: its device and
// inode, its size, and when it was last written and changed (the change
// time, which no program can set back).
struct SourceStamp {
  dev_t device = 0;
  ino_t inode = 0;
  std::int64_t size = -1;
  std::int64_t modifiedNs = -1;
  std::int64_t changedNs = -1;

  // Of the file at `path` now (an empty stamp when there is none).
  [[nodiscard]] static SourceStamp Of(const std::string& path);
  [[nodiscard]] static SourceStamp Of(const struct stat& info);
  friend bool operator==(const SourceStamp&, const SourceStamp&) = default;
};

// Writes to `target` the JPEG file `source` turned by `turns` as it is shown
// (its own EXIF orientation taken into account, and set upright in the new
// file), replacing `target` only once it is whole. `read` is the stamp of
// the file the picture was read from. kErrNone on success; kErrParameter,
// with the reason in `why`, when it cannot be done without loss (the size
// is not whole blocks), `source` is no JPEG, or it is no longer the file
// that was read (replaced or written since: its blocks are not the picture
// shown); a file error otherwise. The caller then saves the picture the
// usual way.
[[nodiscard]] ImageError SaveTurnedJpeg(const std::string& source, const SourceStamp& read,
                                        const TurnState& turns, const std::string& target,
                                        std::string& why);
