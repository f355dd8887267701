// Saving a JPEG picture that was only turned or mirrored since it was read,
// without encoding it again: its file's compressed blocks are moved into the
// new place, so not one pixel changes (where its size allows).
#pragma once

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

// Writes to `target` the JPEG file `source` turned by `turns` as it is shown
// (its own EXIF orientation taken into account, and set upright in the new
// file), replacing `target` only once it is whole. kErrNone on success;
// kErrParameter, with the reason in `why`, when it cannot be done without
// loss (the size is not whole blocks) or `source` is no JPEG; a file error
// otherwise. The caller then saves the picture the usual way.
[[nodiscard]] ImageError SaveTurnedJpeg(const std::string& source, const TurnState& turns,
                                        const std::string& target, std::string& why);
