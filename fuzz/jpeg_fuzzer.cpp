// Arbitrary bytes read as a JPEG file: the reader keeps the contract of every
// reader (fuzz_support.h), and the comments it kept can all be fetched.
#include "fuzz/fuzz_support.h"
#include "imagelib/codecs/jpeg/jpeg_metadata.h"
#include "imagelib/codecs/jpeg/jpeg_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const long blocks = platform::LiveBlockCountForTesting();
  fuzzsupport::CheckImageReader(
      data, size, ".jpg", {.failures = {kErrInvalidJpeg, kErrNoMemory}, .sizeZeroOnFailure = true},
      ReadJPEG);
  fuzzsupport::CheckTextBlocks(GetJPEGCommentCount(), GetJPEGComment);
  if (platform::LiveBlockCountForTesting() != blocks) std::abort();
  return 0;
}
