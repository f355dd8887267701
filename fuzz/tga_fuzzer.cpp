// Arbitrary bytes read as a TGA file: the reader keeps the contract of every
// reader (fuzz_support.h).
#include "fuzz/fuzz_support.h"
#include "imagelib/codecs/tga/tga_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::CheckImageReader(
      data, size, ".tga",
      {.failures = {kErrNoMemory, kErrReadFile, kErrInvalidTga}, .maxSide = 65535}, ReadTGA);
  return 0;
}
