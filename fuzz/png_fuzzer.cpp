// Arbitrary bytes read as a PNG file: the reader returns a whole image of the
// size it reports, or no image and one of its own error codes, and it leaks
// no block; the texts it kept can all be fetched.
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "imagelib/codecs/png/png_metadata.h"
#include "imagelib/codecs/png/png_reader.h"
#include "platform/memory_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = fuzzsupport::WriteInput(data, size, ".png");
  const long blocks = platform::LiveBlockCountForTesting();
  // A background that is not grey, so that grey files take libpng's other path.
  SetPNGBackground(0, 40, 80, 120, 60);
  int width = -1, height = -1;
  ImageHandle image = ReadPNG(path.c_str(), &width, &height);
  const ImageError error = GetLastImageError();
  if (image == nullptr) {
    if (error != kErrInvalidPng && error != kErrNoMemory && error != kErrInternal) std::abort();
    if (width != 0 || height != 0) std::abort();
  } else {
    if (error != kErrNone || width < 1 || height < 1) std::abort();
    if (platform::BlockSize(image) != static_cast<std::size_t>(width) * height * 3) std::abort();
    if (platform::BlockLockCount(image) != 0) std::abort();
    platform::BlockFree(image);
  }
  for (int i = 0; i < GetPNGTextCount(); ++i) {
    platform::BlockHandle key = GetPNGTextKey(static_cast<unsigned>(i));
    platform::BlockHandle text = GetPNGText(static_cast<unsigned>(i));
    if (key == nullptr || text == nullptr) std::abort();
    platform::BlockFree(key);
    platform::BlockFree(text);
  }
  ClearPNGTexts();
  if (platform::LiveBlockCountForTesting() != blocks) std::abort();
  return 0;
}
