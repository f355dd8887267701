#include "app/ui/view/display_colour.h"

#include "imagelib/render/srgb_conversion.h"

QImage ToScreenColours(const std::uint8_t* rgb, int width, int height,
                       const std::vector<std::uint8_t>& profile) {
  if (rgb == nullptr || width <= 0 || height <= 0 || !ConvertsToSrgb(profile)) return QImage();
  std::vector<std::uint8_t> converted(rgb, rgb + static_cast<std::size_t>(width) * height * 3);
  if (!ConvertToSrgb(converted.data(), width, height, profile)) return QImage();
  const QImage view(converted.data(), width, height, static_cast<qsizetype>(width) * 3,
                    QImage::Format_RGB888);
  return view.convertToFormat(QImage::Format_RGB32);
}
