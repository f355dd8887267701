// Arbitrary bytes read as a AVIF file: the reader keeps the contract of every
// reader (fuzz_support.h), the probe of the same bytes returns, and the
// frames of the bytes as an animation decode or fail with its codes.

#include "fuzz/fuzz_support.h"
#include "imagelib/codecs/avif/avif_frames.h"
#include "imagelib/codecs/avif/avif_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::CheckImageReader(
      data, size, ".avif",
      {.failures = {kErrInvalidAvif, kErrNoMemory, kErrUnsupportedFeature},
       .sizeZeroOnFailure = true},
      ReadAVIF);
  const CodecProbe probe = ProbeAVIF(fuzzsupport::WriteInput(data, size, ".avif").c_str());
  if (probe.ok && (probe.width < 0 || probe.height < 0)) std::abort();
  // The same bytes as an animation.
  fuzzsupport::CheckAnimation(data, size, OpenAVIFAnimation,
                              {kErrInvalidAvif, kErrNoMemory, kErrUnsupportedFeature},
                              {kErrInvalidAvif, kErrNoMemory});
  return 0;
}
