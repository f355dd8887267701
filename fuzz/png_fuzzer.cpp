// Arbitrary bytes read as a PNG file: the reader keeps the contract of every
// reader (fuzz_support.h), and the text entries it kept can all be fetched.
#include "fuzz/fuzz_support.h"
#include "imagelib/codecs/png/png_metadata.h"
#include "imagelib/codecs/png/png_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const long blocks = platform::LiveBlockCountForTesting();
  // A background that is not grey, so that grey files take libpng's other path.
  SetPNGBackground(0, 40, 80, 120, 60);
  fuzzsupport::CheckImageReader(
      data, size, ".png",
      {.failures = {kErrInvalidPng, kErrNoMemory, kErrInternal}, .sizeZeroOnFailure = true},
      ReadPNG);
  fuzzsupport::CheckTextBlocks(GetPNGTextCount(), GetPNGTextKey);
  fuzzsupport::CheckTextBlocks(GetPNGTextCount(), GetPNGText);
  ClearPNGTexts();
  if (platform::LiveBlockCountForTesting() != blocks) std::abort();
  return 0;
}
