// The one entry to the formats' probes (see imagelib/codecs/image_probe.h):
// what a file's own bytes say about its picture, asked of the codec of its
// format, without decoding it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "imagelib/codecs/image_probe.h"

// The formats with a probe.
enum class ProbedFormat { kJpeg, kPng, kBmp, kTiff, kGif, kTga, kWebp, kHeif, kAvif, kJxl };

// Nothing when the file cannot be opened, is damaged, or holds none of it.
[[nodiscard]] ImageProbe ProbeImage(const std::string& path, ProbedFormat format, ProbeFor what);
// The same for a file's bytes in memory.
[[nodiscard]] ImageProbe ProbeImageBytes(std::span<const std::uint8_t> file, ProbedFormat format,
                                         ProbeFor what);
