// Arbitrary bytes read as a WebP file: the reader keeps the contract of every
// reader (fuzz_support.h), the probe of the same bytes returns, and the
// frames of the bytes as an animation decode or fail with its codes.

#include "fuzz/fuzz_support.h"
#include "imagelib/codecs/webp/webp_frames.h"
#include "imagelib/codecs/webp/webp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::CheckImageReader(
      data, size, ".webp",
      {.failures = {kErrInvalidWebp, kErrNoMemory, kErrUnsupportedFeature},
       .sizeZeroOnFailure = true},
      ReadWebP);
  const CodecProbe probe = ProbeWebP(fuzzsupport::WriteInput(data, size, ".webp").c_str());
  if (probe.ok && (probe.width < 0 || probe.height < 0)) std::abort();
  // The same bytes as an animation.
  fuzzsupport::CheckAnimation(data, size, OpenWebPAnimation,
                              {kErrInvalidWebp, kErrNoMemory, kErrInternal},
                              {kErrInvalidWebp, kErrNoMemory});
  return 0;
}
