// Arbitrary bytes read as a HEIF file: the reader keeps the contract of every
// reader (fuzz_support.h), and the probe of the same bytes returns.
#include "fuzz/fuzz_support.h"
#include "imagelib/codecs/heif/heif_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::CheckImageReader(
      data, size, ".heif",
      {.failures = {kErrInvalidHeif, kErrNoMemory, kErrUnsupportedFeature},
       .sizeZeroOnFailure = true},
      ReadHEIF);
  const CodecProbe probe = ProbeHEIF(fuzzsupport::WriteInput(data, size, ".heif").c_str());
  if (probe.ok && (probe.width < 0 || probe.height < 0)) std::abort();
  return 0;
}
