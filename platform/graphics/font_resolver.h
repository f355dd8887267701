// Turns a logical font into the QFont that draws it on a device at the
// context's scale: cell or character height, width, weight, style, antialiasing.
#pragma once

#include <QFont>

#include "platform/graphics/font.h"

namespace platform::graphics_internal {

struct DeviceFont {
  QFont font;
  double ascent = 0;   // device pixels
  double descent = 0;  // device pixels
};

// `scaleX`, `scaleY`: device pixels per logical unit; `dpiY` sizes the default
// font; `monochrome` turns antialiasing off; pixel sizes are held to
// `maxPixelSize` so that absurd sizes in a file cannot exhaust memory.
DeviceFont ResolveDeviceFont(const LogicalFont& description, double scaleX, double scaleY, int dpiY,
                             bool monochrome, int maxPixelSize);

}  // namespace platform::graphics_internal
