// What a file of one of the application's types says about its picture
// before it is read (see imagelib/probe/probe_image.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/core/image/image_types.h"
#include "imagelib/probe/probe_image.h"

// Nothing for a type without a probe, or a file that cannot be opened.
[[nodiscard]] ImageProbe ProbeImageFile(const std::string& path, ImageTypeCode type, ProbeFor what);

// The colour profile the pixels of the file at `path` are in, as the image
// object keeps it: the file's own, or one made from the primaries a PNG
// names; empty for none and for sRGB, which the pixels are in already.
[[nodiscard]] std::vector<std::uint8_t> ColourProfileOf(const std::string& path,
                                                        ImageTypeCode type);
