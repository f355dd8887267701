// Arbitrary bytes read as a TIFF file: the reader keeps the contract of every
// reader (fuzz_support.h) — its blocks hold four bytes a pixel — and the
// resolution can be asked for after any read.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "imagelib/codecs/tiff/tiff_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::CheckImageReader(data, size, ".tif",
                                {.failures = {kErrInvalidTiff, kErrUnreadableType, kErrNoMemory},
                                 .bytesPerPixel = 4,
                                 .sizeZeroOnFailure = true},
                                ReadTIFF);
  int x = 0, y = 0, unit = 0;
  if (GetTIFFResolution(&x, &y, &unit) != 1) std::abort();
  return 0;
}
