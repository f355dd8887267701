// Arbitrary bytes read as a JPEG file, whole and reduced to an eighth: the
// reader keeps the contract of every reader (fuzz_support.h), and the
// comments it kept can all be fetched.
#include "fuzz/fuzz_support.h"
#include "imagelib/codecs/jpeg/jpeg_metadata.h"
#include "imagelib/codecs/jpeg/jpeg_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const long blocks = platform::LiveBlockCountForTesting();
  fuzzsupport::CheckImageReader(
      data, size, ".jpg", {.failures = {kErrInvalidJpeg, kErrNoMemory}, .sizeZeroOnFailure = true},
      ReadJPEG);
  fuzzsupport::CheckImageReader(
      data, size, ".jpg", {.failures = {kErrInvalidJpeg, kErrNoMemory}, .sizeZeroOnFailure = true},
      [](const char* name, int* width, int* height) {
        return ReadJPEGScaled(name, 1, width, height);
      });
  fuzzsupport::CheckTextBlocks(GetJPEGCommentCount(), GetJPEGComment);
  if (platform::LiveBlockCountForTesting() != blocks) std::abort();
  return 0;
}
