// The animation of a file the viewer shows, for the types whose files may
// hold one (GIF, WebP, AVIF sequences, JPEG XL): the frames as a player shows them one
// after another.
#pragma once

#include <memory>
#include <string>

#include "app/core/image/image_types.h"
#include "imagelib/codecs/animation_frames.h"

// The frames of `path`, read as `type`; null when the type has no
// animations, the file holds one picture only, or it cannot be read as one
// (the picture the reader gave stays then).
[[nodiscard]] std::unique_ptr<AnimationFrames> OpenImageAnimation(const std::string& path,
                                                                  ImageTypeCode type);
