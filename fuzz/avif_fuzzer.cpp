// Arbitrary bytes read as a AVIF file: the reader keeps the contract of every
// reader (fuzz_support.h), and the probe of the same bytes returns.
#include "fuzz/fuzz_support.h"
#include "imagelib/codecs/avif/avif_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::CheckImageReader(
      data, size, ".avif",
      {.failures = {kErrInvalidAvif, kErrNoMemory, kErrUnsupportedFeature},
       .sizeZeroOnFailure = true},
      ReadAVIF);
  const CodecProbe probe = ProbeAVIF(fuzzsupport::WriteInput(data, size, ".avif").c_str());
  if (probe.ok && (probe.width < 0 || probe.height < 0)) std::abort();
  return 0;
}
