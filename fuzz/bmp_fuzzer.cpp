// Arbitrary bytes read as a BMP file: the reader keeps the contract of every
// reader (fuzz_support.h).
#include "fuzz/fuzz_support.h"
#include "imagelib/codecs/bmp/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::CheckImageReader(
      data, size, ".bmp", {.failures = {kErrNoMemory, kErrReadFile, kErrInvalidBmp}}, ReadBMP);
  return 0;
}
