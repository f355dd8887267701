// The frames of an animation one after another, as a player shows them: each
// frame composed onto the canvas of the ones before it (the format's disposal
// and blending applied) and composited onto the read background, so that the
// first frame is the picture the format's reader returns. Only the canvas and
// what the format needs to compose the next frame are held, never the frames
// of the whole animation.
#pragma once

#include <cstdint>

#include "imagelib/core/image_error.h"

// A frame's delay as players show it: the usual floor, since a delay of 0 or
// 10 ms is what tools wrote for "as fast as possible" when browsers slowed
// such frames to 100 ms, and files rely on that.
inline constexpr int kLongestShortFrameMs = 10;
inline constexpr int kShownInPlaceOfShortMs = 100;
[[nodiscard]] constexpr int ShownFrameDelay(int delayMs) {
  return delayMs <= kLongestShortFrameMs ? kShownInPlaceOfShortMs : delayMs;
}

class AnimationFrames {
 public:
  AnimationFrames() = default;
  AnimationFrames(const AnimationFrames&) = delete;
  AnimationFrames& operator=(const AnimationFrames&) = delete;
  virtual ~AnimationFrames() = default;

  // The canvas, which every frame fills.
  [[nodiscard]] virtual int width() const = 0;
  [[nodiscard]] virtual int height() const = 0;
  [[nodiscard]] virtual int frameCount() const = 0;
  // How many times the animation is played through; 0 for ever.
  [[nodiscard]] virtual int plays() const = 0;

  // The frame after the last one given (the first after Rewind) into `rgb`,
  // width x height pixels of 3 bytes, and its delay as the file gives it in
  // milliseconds. Past the last frame the animation starts again.
  // kErrNone, kErrNoMemory, or the format's code for damaged data.
  [[nodiscard]] virtual ImageError Next(std::uint8_t* rgb, int* delayMs) = 0;
  // The next frame given is the first.
  virtual void Rewind() = 0;
};
