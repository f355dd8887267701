// What a file holds beside the 8-bit red, green and blue picture its reader
// returns, told from its headers without decoding the picture: the readers of
// the formats decoded through their own libraries each have a probe.
#pragma once

#include <cstdint>
#include <vector>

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
};
