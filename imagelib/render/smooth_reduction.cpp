/*
 * Works out the target size first, lets Qt scale to it, then copies the result into tightly packed
 * rows. The output sizes stay 0 unless the whole job succeeds.
 */
#include "imagelib/render/smooth_reduction.h"

#include <algorithm>
#include <cstring>

#include <QImage>

std::vector<std::uint8_t> ReduceToFit(const std::uint8_t* rgb, int width, int height, int box,
                                      int& outWidth, int& outHeight) {
  outWidth = 0;
  outHeight = 0;
  if (rgb == nullptr || width < 1 || height < 1 || box < 1) return {};
  int w = width;
  int h = height;
  if (w > box || h > box) {
    // The longer side becomes box and the other is rounded to nearest: 1000 x 333 in a box of 100
    // gives (33300 + 500) / 1000 = 33. A 1000 x 2 strip would round to 0, hence the minimum of 1.
    if (w >= h) {
      h = std::max(1, static_cast<int>((static_cast<long long>(h) * box + w / 2) / w));
      w = box;
    } else {
      w = std::max(1, static_cast<int>((static_cast<long long>(w) * box + h / 2) / h));
      h = box;
    }
  }
  // The source rows are not copied: QImage reads them where they are.
  const QImage source(rgb, width, height, static_cast<qsizetype>(width) * 3, QImage::Format_RGB888);
  const QImage reduced = (w == width && h == height)
                             ? source.copy()
                             : source.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QImage packed = reduced.format() == QImage::Format_RGB888
                            ? reduced
                            : reduced.convertToFormat(QImage::Format_RGB888);
  if (packed.isNull()) return {};
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  const std::size_t rowBytes = static_cast<std::size_t>(w) * 3;
  // Copied row by row because QImage pads its scan lines to 4 bytes: 33 pixels take 99 bytes here
  // but 100 there.
  for (int y = 0; y < h; ++y) {
    std::memcpy(out.data() + static_cast<std::size_t>(y) * rowBytes, packed.constScanLine(y),
                rowBytes);
  }
  outWidth = w;
  outHeight = h;
  return out;
}
