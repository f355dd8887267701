// Arbitrary bytes read as a JXL file: the reader keeps the contract of every
// reader (fuzz_support.h), and the probe of the same bytes returns.
#include "fuzz/fuzz_support.h"
#include "imagelib/codecs/jxl/jxl_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::CheckImageReader(data, size, ".jxl",
                                {.failures = {kErrInvalidJxl, kErrNoMemory, kErrUnsupportedFeature},
                                 .sizeZeroOnFailure = true},
                                ReadJXL);
  const CodecProbe probe = ProbeJXL(fuzzsupport::WriteInput(data, size, ".jxl").c_str());
  if (probe.ok && (probe.width < 0 || probe.height < 0)) std::abort();
  return 0;
}
