// Arbitrary bytes probed as each format that has a probe: no read past the
// input, never a profile above the limit, never a primary that cannot be
// divided by.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "imagelib/probe/probe_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  for (ProbedFormat format : {ProbedFormat::kJpeg, ProbedFormat::kPng, ProbedFormat::kBmp,
                              ProbedFormat::kTiff, ProbedFormat::kGif, ProbedFormat::kTga}) {
    const ImageProbe probe = ProbeImageBytes(file, format, ProbeFor::kAll);
    if (probe.colourProfile.size() > kMostIccProfileBytes) std::abort();
    if (const auto& c = probe.chromaticities) {
      for (double y : {c->whiteY, c->redY, c->greenY, c->blueY}) {
        if (!(y > 0 && y <= 1)) std::abort();
      }
    }
  }
  return 0;
}
