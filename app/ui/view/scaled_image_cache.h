// Reduced copies of the picture on screen, so that a shrunk view is drawn
// from a copy of its own size instead of scaling the whole image on every
// paint: the image halved (and halved again) by averaging, and from the
// nearest of those the copy at the size last asked for.
#pragma once

#include <vector>

#include <QImage>
#include <QSize>

// The cache does not keep the source: the caller hands it in each time and
// clears the cache when the source changes.
class ScaledImageCache {
 public:
  // Forgets every copy.
  void Clear();

  // `source` reduced to `size` by averaging the pixels each new pixel
  // covers; `size` no larger than the source either way. Null when the
  // source is null or memory ran out.
  [[nodiscard]] const QImage& Reduced(const QImage& source, QSize size);

  // `image` halved in both directions by averaging 2 x 2 blocks (a last odd
  // row or column is left out): RGB32 or RGB888 in, RGB32 out; null for
  // other formats and images under 2 x 2.
  [[nodiscard]] static QImage Halved(const QImage& image);

 private:
  // The source as RGB32 when it is not, then halved, and so on: made as far
  // as asked.
  QImage converted_;
  std::vector<QImage> halves_;
  QImage reduced_;
};
