// Arbitrary bytes read as a GIF file: the reader keeps the contract of every
// reader (fuzz_support.h), a transparent colour it reports is a colour, and
// the frames of the bytes as an animation decode or fail with its codes.
#include <cstdlib>

#include <algorithm>
#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "imagelib/codecs/gif/gif_frames.h"
#include "imagelib/codecs/gif/gif_reader.h"
#include "imagelib/core/image_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  COLORREF transparent = 0;
  fuzzsupport::CheckImageReader(
      data, size, ".gif",
      {.failures = {kErrNoMemory, kErrReadFile, kErrInvalidGif}, .maxSide = 65535},
      [&transparent](const char* path, int* width, int* height) {
        return ReadGIF(path, width, height, &transparent);
      });
  if (transparent != kNoTransparentColor && (transparent >> 24) != 0) std::abort();
  // The same bytes as an animation: twice through its first frames, each
  // one decoded or refused with the format's code, on a canvas of a size
  // the fuzzer can hold.
  SetMaxImagePixels(std::uint64_t{1} << 20);
  ImageError error = kErrNone;
  std::unique_ptr<AnimationFrames> frames =
      OpenGifAnimation(std::vector<std::uint8_t>(data, data + size), &error);
  SetMaxImagePixels(kDefaultMaxImagePixels);
  if (!frames) {
    if (error != kErrInvalidGif && error != kErrTooManyPixels && error != kErrNoMemory &&
        error != kErrInternal) {
      std::abort();
    }
    return 0;
  }
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(frames->width()) * frames->height() * 3);
  const int shown = std::min(frames->frameCount(), 8);
  for (int i = 0; i < 2 * shown; ++i) {
    int delay = 0;
    if (i == shown) frames->Rewind();
    const ImageError next = frames->Next(rgb.data(), &delay);
    if (next != kErrNone && next != kErrInvalidGif && next != kErrNoMemory) std::abort();
    if (next != kErrNone) break;
  }
  return 0;
}
