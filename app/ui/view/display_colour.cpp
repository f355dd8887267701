#include "app/ui/view/display_colour.h"

#include <algorithm>
#include <memory>
#include <new>

#include "imagelib/render/srgb_conversion.h"

QImage ToScreenColours(const std::uint8_t* rgb, int width, int height,
                       const std::vector<std::uint8_t>& profile) {
  if (rgb == nullptr || width <= 0 || height <= 0 || !ConvertsToSrgb(profile)) return QImage();
  // One packed copy, converted in place: the screen's picture costs what the
  // file's does, and nothing more while it is made.
  const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
  std::unique_ptr<std::uint8_t[]> converted(new (std::nothrow) std::uint8_t[bytes]);
  if (converted == nullptr) return QImage();
  std::copy_n(rgb, bytes, converted.get());
  if (!ConvertToSrgb(converted.get(), width, height, profile)) return QImage();
  std::uint8_t* pixels = converted.get();
  QImage image(
      pixels, width, height, static_cast<qsizetype>(width) * 3, QImage::Format_RGB888,
      [](void* block) { delete[] static_cast<std::uint8_t*>(block); }, pixels);
  if (!image.isNull()) (void)converted.release();
  return image;
}
