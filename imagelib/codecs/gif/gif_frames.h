// The frames of an animated GIF: the file's blocks listed once (where each
// image starts, with its graphic control extension and the loop count of its
// application extension), then each frame decoded when it is due and
// composed onto the logical screen by the disposal of the frame before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "imagelib/codecs/animation_frames.h"

// What a graphic control extension says a frame leaves behind it.
enum class GifDisposal : std::uint8_t {
  kNone = 0,          // not specified: left in place
  kKeep = 1,          // left in place
  kToBackground = 2,  // its rectangle cleared (to transparent, as browsers do)
  kToPrevious = 3,    // the canvas restored to what it was before the frame
};

struct GifFrameEntry {
  std::size_t descriptor = 0;  // offset of the image descriptor, after its separator
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int delayCentiseconds = 0;
  GifDisposal disposal = GifDisposal::kNone;
  int transparentIndex = -1;
};

struct GifStructure {
  bool ok = false;  // a GIF header and a logical screen were read
  int screenWidth = 0;
  int screenHeight = 0;
  // The NETSCAPE2.0 (or ANIMEXTS1.0) loop count; -1 when the file has none.
  int loopCount = -1;
  std::vector<GifFrameEntry> frames;
};

// The blocks of `bytes` up to the trailer or the first damaged block; at most
// `mostFrames` frames are listed.
[[nodiscard]] GifStructure ListGifFrames(const std::uint8_t* bytes, std::size_t size,
                                         std::size_t mostFrames = SIZE_MAX);

// An animation of the file's bytes; null (with `error` set) when it is not a
// GIF, its screen is past the pixel limit, or memory ran out. A file of one
// image is an animation of one frame. How many times it plays: once without
// a loop count, for ever for 0, and n + 1 times for n (n repetitions).
[[nodiscard]] std::unique_ptr<AnimationFrames> OpenGifAnimation(std::vector<std::uint8_t> bytes,
                                                                ImageError* error);
