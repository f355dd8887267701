/*
 * Judges sample depth and transparency from at most the first 70 bytes, leaving the probe
 * untouched when samples are not wanted or fewer than 30 bytes arrive.
 */
#include "imagelib/codecs/bmp/bmp_probe.h"

#include "platform/byte_order.h"

void ProbeBmp(ProbeSource& source, ProbeFor what, ImageProbe& probe) {
  if (!Wants(what, ProbeFor::kSamples)) return;
  const std::vector<std::uint8_t> b = source.Head(14 + 56);
  if (b.size() < 30) return;
  const std::uint32_t header = byteorder::GetLE32(&b[14]);
  const std::uint16_t bits = byteorder::GetLE16(&b[28]);
  probe.sixteenBit = bits == 64;
  // The alpha mask is the fourth mask, at 14 + 40 + 12 = 66.
  probe.transparency = bits == 64 || (bits == 32 && header >= 56 && b.size() >= 70 &&
                                      byteorder::GetLE32(&b[66]) != 0);
}
