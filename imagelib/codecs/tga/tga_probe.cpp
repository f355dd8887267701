#include "imagelib/codecs/tga/tga_probe.h"

void ProbeTga(ProbeSource& source, ProbeFor what, ImageProbe& probe) {
  if (!Wants(what, ProbeFor::kSamples)) return;
  const std::vector<std::uint8_t> b = source.Head(18);
  if (b.size() < 18) return;
  probe.transparency = b[16] == 32 && (b[17] & 0x0F) != 0;
}
