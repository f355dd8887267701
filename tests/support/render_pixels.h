// Pixel helpers for the drawing tests: reading a device bitmap's colours and
// counting pixels of a colour in 24-bit images.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>

#include "platform/colour_types.h"
#include "platform/graphics/bitmap.h"

namespace renderpixels {

// The colour of a bitmap's pixel as 0x00BBGGRR.
inline COLORREF At(const platform::Bitmap& bitmap, int x, int y) {
  const QRgb c = bitmap.ToRgb32().pixel(x, y);
  return MakeColorRef(static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
                      static_cast<std::uint8_t>(qBlue(c)));
}

// Pixels of a bitmap with the colour, in the rectangle (whole bitmap by default).
inline int Count(const platform::Bitmap& bitmap, COLORREF colour, QRect area = QRect()) {
  const QImage rgb = bitmap.ToRgb32();
  if (area.isNull()) area = rgb.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb c = rgb.pixel(x, y);
      if (MakeColorRef(static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
                       static_cast<std::uint8_t>(qBlue(c))) == colour) {
        ++n;
      }
    }
  }
  return n;
}

// Pixels of a 24-bit image (red, green, blue) with the colour.
inline std::size_t CountRgb(const std::uint8_t* rgb, int width, int height, COLORREF colour) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    if (rgb[3 * i] == RedOf(colour) && rgb[3 * i + 1] == GreenOf(colour) &&
        rgb[3 * i + 2] == BlueOf(colour)) {
      ++n;
    }
  }
  return n;
}

}  // namespace renderpixels
