// The frames of an AVIF image sequence through libavif, which decodes them
// one after another (each a whole picture: a sequence has no disposal).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "imagelib/codecs/animation_frames.h"

// An animation of the file's bytes; null (with `error` set) when libavif
// refuses them, the picture is past the pixel limit, is turned or mirrored
// (its frames would not fit the upright picture the reader gives), or memory
// ran out. A still picture is an animation of one frame. libavif of Debian
// 12 tells no repetition count, so a sequence plays for ever.
[[nodiscard]] std::unique_ptr<AnimationFrames> OpenAVIFAnimation(std::vector<std::uint8_t> bytes,
                                                                 ImageError* error);
