// What an image file holds that a KRN file cannot keep: a KRN file holds 8-bit
// red, green and blue samples, so transparency is composited away and 16-bit
// samples are cut to 8 bits when such a file is converted. Told from the
// file's own header, before it is read.
#pragma once

#include <string>

#include "app/core/image/image_types.h"

namespace cli {

struct SourceFeatures {
  bool transparency = false;
  bool sixteenBit = false;
};

[[nodiscard]] SourceFeatures FeaturesOf(const std::string& path, ImageTypeCode type);

// "its transparency is not kept (...)", or empty when nothing is dropped.
[[nodiscard]] std::string DroppedNote(const SourceFeatures& features);

// The JSON array of what is dropped: ["transparency","16-bit"].
[[nodiscard]] std::string DroppedJson(const SourceFeatures& features);

}  // namespace cli
