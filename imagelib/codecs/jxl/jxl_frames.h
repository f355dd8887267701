// The frames of a JPEG XL animation through libjxl, which composes each
// frame onto the canvas itself (coalescing) and turns it upright.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "imagelib/codecs/animation_frames.h"

// An animation of the file's bytes; null (with `error` set) when libjxl
// refuses them, the picture is past the pixel limit, or memory ran out. A
// still picture is an animation of one frame. It plays `num_loops` times,
// for ever for 0.
[[nodiscard]] std::unique_ptr<AnimationFrames> OpenJXLAnimation(std::vector<std::uint8_t> bytes,
                                                                ImageError* error);
