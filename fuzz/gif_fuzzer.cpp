// Arbitrary bytes read as a GIF file: the reader keeps the contract of every
// reader (fuzz_support.h), a transparent colour it reports is a colour, and
// the frames of the bytes as an animation decode or fail with its codes.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "imagelib/codecs/gif/gif_frames.h"
#include "imagelib/codecs/gif/gif_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  COLORREF transparent = 0;
  fuzzsupport::CheckImageReader(
      data, size, ".gif",
      {.failures = {kErrNoMemory, kErrReadFile, kErrInvalidGif}, .maxSide = 65535},
      [&transparent](const char* path, int* width, int* height) {
        return ReadGIF(path, width, height, &transparent);
      });
  if (transparent != kNoTransparentColor && (transparent >> 24) != 0) std::abort();
  // The same bytes as an animation.
  fuzzsupport::CheckAnimation(data, size, OpenGifAnimation,
                              {kErrInvalidGif, kErrNoMemory, kErrInternal},
                              {kErrInvalidGif, kErrNoMemory});
  return 0;
}
