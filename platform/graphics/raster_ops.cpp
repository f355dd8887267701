/*
 * Applies a raster operation to whole images pixel by pixel, writing the result over the
 * destination.
 */
#include "platform/graphics/raster_ops.h"

namespace platform {

void CombineImages(std::uint32_t rop, const QImage& pattern, const QImage& source,
                   QImage& destination) {
  const std::uint8_t index = RopIndex(rop);
  const int w = destination.width();
  const int h = destination.height();
  // An image of another size, such as a null one, is read as zeros and never indexed.
  const bool havePattern = pattern.size() == destination.size();
  const bool haveSource = source.size() == destination.size();
  for (int y = 0; y < h; ++y) {
    auto* d = reinterpret_cast<std::uint32_t*>(destination.scanLine(y));
    const auto* p =
        havePattern ? reinterpret_cast<const std::uint32_t*>(pattern.constScanLine(y)) : nullptr;
    const auto* s =
        haveSource ? reinterpret_cast<const std::uint32_t*>(source.constScanLine(y)) : nullptr;
    for (int x = 0; x < w; ++x) {
      const std::uint32_t pv = p != nullptr ? p[x] : 0;
      const std::uint32_t sv = s != nullptr ? s[x] : 0;
      // Operations may clear or invert the fourth byte, so it is set again here.
      d[x] = ApplyRop(index, pv, sv, d[x]) | 0xFF000000u;
    }
  }
}

}  // namespace platform
