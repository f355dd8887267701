// The frames of an animated WebP through libwebp's animation decoder, which
// composes each frame onto the canvas itself (disposal and blending).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "imagelib/codecs/animation_frames.h"

// An animation of the file's bytes; null (with `error` set) when libwebp
// refuses them, the canvas is past the pixel limit, or memory ran out. A
// still picture is an animation of one frame. It plays `loop_count` times,
// for ever for 0.
[[nodiscard]] std::unique_ptr<AnimationFrames> OpenWebPAnimation(std::vector<std::uint8_t> bytes,
                                                                 ImageError* error);
