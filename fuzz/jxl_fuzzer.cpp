// Arbitrary bytes read as a JXL file: the reader keeps the contract of every
// reader (fuzz_support.h), the probe of the same bytes returns, and the
// frames of the bytes as an animation decode or fail with its codes.

#include "fuzz/fuzz_support.h"
#include "imagelib/codecs/jxl/jxl_frames.h"
#include "imagelib/codecs/jxl/jxl_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::CheckImageReader(data, size, ".jxl",
                                {.failures = {kErrInvalidJxl, kErrNoMemory, kErrUnsupportedFeature},
                                 .sizeZeroOnFailure = true},
                                ReadJXL);
  const CodecProbe probe = ProbeJXL(fuzzsupport::WriteInput(data, size, ".jxl").c_str());
  if (probe.ok && (probe.width < 0 || probe.height < 0)) std::abort();
  // The same bytes as an animation.
  fuzzsupport::CheckAnimation(data, size, OpenJXLAnimation, {kErrInvalidJxl, kErrNoMemory},
                              {kErrInvalidJxl, kErrNoMemory});
  return 0;
}
