// Arbitrary bytes read as a JPEG, a PNG and a TIFF for their colour profile,
// and as a PNG for its primaries: no read past the input, never a profile
// above the limit, never a primary that cannot be divided by.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/core/image/icc_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> file(data, data + size);
  for (ImageTypeCode type : {kImageTypeJpeg, kImageTypePng, kImageTypeTiff}) {
    if (ParseIccProfile(file, type).size() > kMostIccProfileBytes) std::abort();
  }
  if (const auto c = ParsePngChromaticities(file)) {
    for (double y : {c->whiteY, c->redY, c->greenY, c->blueY}) {
      if (!(y > 0 && y <= 1)) std::abort();
    }
  }
  return 0;
}
