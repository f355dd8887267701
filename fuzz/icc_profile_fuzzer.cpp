// Arbitrary bytes read as a JPEG, a PNG and a TIFF for their colour profile:
// no read past the input, and never a profile above the limit.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/core/icc_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> file(data, data + size);
  for (ImageTypeCode type : {kImageTypeJpeg, kImageTypePng, kImageTypeTiff}) {
    if (ParseIccProfile(file, type).size() > kMostIccProfileBytes) std::abort();
  }
  return 0;
}
