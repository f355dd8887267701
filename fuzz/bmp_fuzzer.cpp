// Arbitrary bytes read as a BMP file. Besides not crashing, a read either
// gives an image block of exactly width x height x 3 bytes with error 0, or no
// block with one of the reader's errors, and it leaves no block behind.
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "imagelib/codecs/bmp/bmp_reader.h"
#include "platform/memory_block.h"

namespace {

bool IsReaderFailure(ImageError e) {
  return e == kErrNoMemory || e == kErrReadFile || e == kErrInvalidBmp;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = fuzzsupport::WriteInput(data, size, ".bmp");
  const long blocksBefore = platform::LiveBlockCountForTesting();
  int width = 0, height = 0;
  ImageHandle image = ReadBMP(path.c_str(), &width, &height);
  const ImageError error = GetLastImageError();
  if (image == nullptr) {
    if (!IsReaderFailure(error)) std::abort();
  } else {
    if (error != kErrNone || width < 1 || height < 1 || width > 2147483647 || height > 2147483647) {
      std::abort();
    }
    if (platform::BlockSize(image) != static_cast<std::size_t>(width) * height * 3) std::abort();
    if (platform::BlockLockCount(image) != 0) std::abort();
    platform::BlockFree(image);
  }
  if (platform::LiveBlockCountForTesting() != blocksBefore) std::abort();
  return 0;
}
