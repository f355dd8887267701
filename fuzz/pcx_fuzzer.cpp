// Arbitrary bytes read as a PCX file: the reader keeps the contract of every
// reader (fuzz_support.h).
#include "fuzz/fuzz_support.h"
#include "imagelib/codecs/pcx/pcx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::CheckImageReader(
      data, size, ".pcx", {.failures = {kErrNoMemory, kErrInvalidPcx}, .maxSide = 65536}, ReadPCX);
  return 0;
}
