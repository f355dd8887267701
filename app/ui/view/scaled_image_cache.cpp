#include "app/ui/view/scaled_image_cache.h"

#include <cstdint>

void ScaledImageCache::Clear() {
  converted_ = QImage();
  halves_.clear();
  reduced_ = QImage();
}

const QImage& ScaledImageCache::Reduced(const QImage& source, QSize size) {
  if (source.isNull() || size.isEmpty()) {
    reduced_ = QImage();
    return reduced_;
  }
  if (reduced_.size() == size) return reduced_;
  // The halving takes RGB888 and RGB32 as they are; anything else is
  // converted once.
  const bool direct = source.format() == QImage::Format_RGB32 ||
                      source.format() == QImage::Format_ARGB32 ||
                      source.format() == QImage::Format_RGB888;
  if (!direct && converted_.isNull()) converted_ = source.convertToFormat(QImage::Format_RGB32);
  const QImage& first = direct ? source : converted_;
  if (first.isNull()) {
    reduced_ = QImage();
    return reduced_;
  }
  // Halving only while the next level is still at least as large as asked
  // keeps the last averaging step below a factor of two.
  const QImage* from = &first;
  for (size_t level = 0;; ++level) {
    const QSize half(from->width() / 2, from->height() / 2);
    if (half.width() < size.width() || half.height() < size.height()) break;
    if (level == halves_.size()) {
      QImage next = Halved(*from);
      if (next.isNull()) break;
      halves_.push_back(std::move(next));
    }
    from = &halves_[level];
  }
  if (from->size() == size) {
    reduced_ = *from;
  } else if (from == &source && source.format() == QImage::Format_RGB888 &&
             size.width() * 2 > source.width()) {
    // Less than halving from the picture itself: Qt's smooth scaling of
    // RGB888 needs no full RGB32 copy.
    reduced_ = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  } else {
    reduced_ = from->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return reduced_;
}

QImage ScaledImageCache::Halved(const QImage& image) {
  const int w = image.width() / 2;
  const int h = image.height() / 2;
  const bool rgb888 = image.format() == QImage::Format_RGB888;
  if (w == 0 || h == 0 ||
      (!rgb888 && image.format() != QImage::Format_RGB32 &&
       image.format() != QImage::Format_ARGB32)) {
    return QImage();
  }
  QImage half(w, h, QImage::Format_RGB32);
  if (half.isNull()) return half;
  if (rgb888) {
    for (int y = 0; y < h; ++y) {
      const std::uint8_t* top = image.constScanLine(2 * y);
      const std::uint8_t* bottom = image.constScanLine(2 * y + 1);
      auto* out = reinterpret_cast<std::uint32_t*>(half.scanLine(y));
      for (int x = 0; x < w; ++x) {
        const std::uint8_t* a = top + 6 * x;
        const std::uint8_t* c = bottom + 6 * x;
        const auto mean = [a, c](int channel) {
          return static_cast<std::uint32_t>(
              (a[channel] + a[channel + 3] + c[channel] + c[channel + 3] + 2) >> 2);
        };
        out[x] = 0xFF000000u | (mean(0) << 16) | (mean(1) << 8) | mean(2);
      }
    }
    return half;
  }
  for (int y = 0; y < h; ++y) {
    const auto* top = reinterpret_cast<const std::uint32_t*>(image.constScanLine(2 * y));
    const auto* bottom = reinterpret_cast<const std::uint32_t*>(image.constScanLine(2 * y + 1));
    auto* out = reinterpret_cast<std::uint32_t*>(half.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const std::uint32_t a = top[2 * x];
      const std::uint32_t b = top[2 * x + 1];
      const std::uint32_t c = bottom[2 * x];
      const std::uint32_t d = bottom[2 * x + 1];
      // Red with blue, and green, each in lanes wide enough for the sum of
      // four, so that no channel carries into the next; the 2s round.
      const std::uint32_t rb =
          ((((a & 0xFF00FFu) + (b & 0xFF00FFu) + (c & 0xFF00FFu) + (d & 0xFF00FFu) + 0x020002u) >>
            2) &
           0xFF00FFu);
      const std::uint32_t g =
          ((((a & 0x00FF00u) + (b & 0x00FF00u) + (c & 0x00FF00u) + (d & 0x00FF00u) + 0x000200u) >>
            2) &
           0x00FF00u);
      out[x] = 0xFF000000u | rb | g;
    }
  }
  return half;
}
