// What a file of one of the application's types says about its picture
// before it is read (see imagelib/probe/probe_image.h).
#pragma once

#include <string>

#include "app/core/image/image_types.h"
#include "imagelib/probe/probe_image.h"

// Nothing for a type without a probe, or a file that cannot be opened.
[[nodiscard]] ImageProbe ProbeImageFile(const std::string& path, ImageTypeCode type, ProbeFor what);
