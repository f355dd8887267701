// Arbitrary bytes read as a WebP file: the reader keeps the contract of every
// reader (fuzz_support.h), and the probe of the same bytes returns.
#include "fuzz/fuzz_support.h"
#include "imagelib/codecs/webp/webp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::CheckImageReader(
      data, size, ".webp",
      {.failures = {kErrInvalidWebp, kErrNoMemory, kErrUnsupportedFeature},
       .sizeZeroOnFailure = true},
      ReadWebP);
  const CodecProbe probe = ProbeWebP(fuzzsupport::WriteInput(data, size, ".webp").c_str());
  if (probe.ok && (probe.width < 0 || probe.height < 0)) std::abort();
  return 0;
}
