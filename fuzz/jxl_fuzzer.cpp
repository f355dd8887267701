// Arbitrary bytes read as a JXL file: the reader keeps the contract of every
// reader (fuzz_support.h), the probe of the same bytes returns, and the
// frames of the bytes as an animation decode or fail with its codes.
#include <algorithm>
#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "imagelib/codecs/jxl/jxl_frames.h"
#include "imagelib/codecs/jxl/jxl_reader.h"
#include "imagelib/core/image_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::CheckImageReader(data, size, ".jxl",
                                {.failures = {kErrInvalidJxl, kErrNoMemory, kErrUnsupportedFeature},
                                 .sizeZeroOnFailure = true},
                                ReadJXL);
  const CodecProbe probe = ProbeJXL(fuzzsupport::WriteInput(data, size, ".jxl").c_str());
  if (probe.ok && (probe.width < 0 || probe.height < 0)) std::abort();
  // The same bytes as an animation: twice through its first frames, on a
  // canvas of a size the fuzzer can hold.
  SetMaxImagePixels(std::uint64_t{1} << 20);
  ImageError error = kErrNone;
  std::unique_ptr<AnimationFrames> frames =
      OpenJXLAnimation(std::vector<std::uint8_t>(data, data + size), &error);
  SetMaxImagePixels(kDefaultMaxImagePixels);
  if (!frames) {
    if (error != kErrInvalidJxl && error != kErrTooManyPixels && error != kErrNoMemory) {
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
    if (next != kErrNone && next != kErrInvalidJxl && next != kErrNoMemory) std::abort();
    if (next != kErrNone) break;
  }
  return 0;
}
