// What an image file holds that a KRN file cannot keep: a KRN file holds 8-bit
// red, green and blue samples, so transparency is composited away and 16-bit
// samples are cut to 8 bits when such a file is converted, and an animation
// keeps its first frame. Told by the probe
// of the file's format (ProbeImageFile, its samples), before it is read.
#pragma once

#include <string>

#include "imagelib/codecs/image_probe.h"

namespace cli {

// "its transparency is not kept (...)", or empty when nothing is dropped.
[[nodiscard]] std::string DroppedNote(const ImageProbe& features);

// The JSON array of what is dropped: ["transparency","16-bit","animation"].
[[nodiscard]] std::string DroppedJson(const ImageProbe& features);

}  // namespace cli
