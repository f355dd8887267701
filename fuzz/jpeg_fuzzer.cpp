// Arbitrary bytes read as a JPEG file: the reader returns a whole image of
// the size it reports, or no image and one of its own error codes, and it
// leaks no block; the comments it kept can all be fetched.
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "imagelib/codecs/jpeg/jpeg_metadata.h"
#include "imagelib/codecs/jpeg/jpeg_reader.h"
#include "platform/memory_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = fuzzsupport::WriteInput(data, size, ".jpg");
  const long blocks = platform::LiveBlockCountForTesting();
  int width = -1, height = -1;
  ImageHandle image = ReadJPEG(path.c_str(), &width, &height);
  const ImageError error = GetLastImageError();
  if (image == nullptr) {
    if (error != kErrInvalidJpeg && error != kErrNoMemory) std::abort();
    if (width != 0 || height != 0) std::abort();
  } else {
    if (error != kErrNone || width < 1 || height < 1) std::abort();
    if (platform::BlockSize(image) != static_cast<std::size_t>(width) * height * 3) std::abort();
    if (platform::BlockLockCount(image) != 0) std::abort();
    platform::BlockFree(image);
  }
  for (int i = 0; i < GetJPEGCommentCount(); ++i) {
    platform::BlockHandle comment = GetJPEGComment(static_cast<unsigned>(i));
    if (comment == nullptr) std::abort();
    platform::BlockFree(comment);
  }
  if (platform::LiveBlockCountForTesting() != blocks) std::abort();
  return 0;
}
