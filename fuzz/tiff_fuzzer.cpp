// Arbitrary bytes read as a TIFF file: the reader returns a whole raster
// block for the size it reports, or no image and one of its own error codes,
// and it leaks no block.
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "imagelib/codecs/tiff/tiff_reader.h"
#include "platform/memory_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = fuzzsupport::WriteInput(data, size, ".tif");
  const long blocks = platform::LiveBlockCountForTesting();
  int width = -1, height = -1;
  ImageHandle image = ReadTIFF(path.c_str(), &width, &height);
  const ImageError error = GetLastImageError();
  if (image == nullptr) {
    if (error != kErrInvalidTiff && error != kErrNoMemory) std::abort();
    if (width != 0 || height != 0) std::abort();
  } else {
    if (error != kErrNone || width < 1 || height < 1) std::abort();
    if (platform::BlockSize(image) != static_cast<std::size_t>(width) * height * 4) std::abort();
    if (platform::BlockLockCount(image) != 0) std::abort();
    platform::BlockFree(image);
  }
  int x = 0, y = 0, unit = 0;
  if (GetTIFFResolution(&x, &y, &unit) != 1) std::abort();
  if (platform::LiveBlockCountForTesting() != blocks) std::abort();
  return 0;
}
