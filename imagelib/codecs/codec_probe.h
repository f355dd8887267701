// What a file holds beside the 8-bit red, green and blue picture its reader
// returns, told from its headers without decoding the picture: the readers of
// the formats decoded through their own libraries each have a probe.
#pragma once

#include <cstdint>
#include <vector>

#include "imagelib/codecs/image_probe.h"

struct CodecProbe {
  // False when the headers could not be read; the rest is then left as it is.
  bool ok = false;
  // The upright picture's size.
  int width = 0;
  int height = 0;
  bool transparency = false;
  // Bits of the deepest sample; above 8 the reader cuts them to 8.
  int bitsPerSample = 8;
  // Frames of an animation, 1 for a still picture.
  int frames = 1;
  // The embedded ICC colour profile; empty when the file has none.
  std::vector<std::uint8_t> profile;
  // The EXIF block, as ImageProbe holds it; empty when the file has none.
  std::vector<std::uint8_t> exif;
};

// The probe of a reader whose library reads a file from memory, whole: reads
// `source` whole, asks `probeBytes` what it holds, and puts into `probe` what
// `what` asks for (the samples: transparency, depth, animation; the colour:
// the ICC profile, unless it is too large to be a real one; the EXIF block,
// under the same rule).
template <class ProbeBytes>
void ProbeWholeSource(ProbeSource& source, ProbeFor what, ImageProbe& probe,
                      ProbeBytes probeBytes) {
  std::vector<std::uint8_t> file;
  if (!source.Read(0, source.size(), file)) return;
  const CodecProbe found = probeBytes(file);
  if (!found.ok) return;
  if (Wants(what, ProbeFor::kSamples)) {
    probe.transparency = found.transparency;
    probe.sixteenBit = found.bitsPerSample > 8;
    probe.animation = found.frames > 1;
  }
  if (Wants(what, ProbeFor::kColour) && found.profile.size() <= kMostIccProfileBytes) {
    probe.colourProfile = found.profile;
  }
  if (Wants(what, ProbeFor::kExif) && found.exif.size() <= kMostExifBytes) probe.exif = found.exif;
}
