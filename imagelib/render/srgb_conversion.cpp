#include "imagelib/render/srgb_conversion.h"

#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <QPointF>

#include <algorithm>

namespace {

QColorSpace SpaceOf(const std::vector<std::uint8_t>& profile) {
  if (profile.empty()) return QColorSpace();
  const QColorSpace space = QColorSpace::fromIccProfile(QByteArray(
      reinterpret_cast<const char*>(profile.data()), static_cast<qsizetype>(profile.size())));
  if (!space.isValid() || space == QColorSpace(QColorSpace::SRgb)) return QColorSpace();
  return space;
}

}  // namespace

bool ConvertsToSrgb(const std::vector<std::uint8_t>& profile) { return SpaceOf(profile).isValid(); }

bool ConvertToSrgb(std::uint8_t* rgb, int width, int height,
                   const std::vector<std::uint8_t>& profile) {
  const QColorSpace space = SpaceOf(profile);
  if (!space.isValid() || rgb == nullptr || width <= 0 || height <= 0) return false;
  const QImage view(rgb, width, height, static_cast<qsizetype>(width) * 3, QImage::Format_RGB888);
  QImage converted = view.convertToFormat(QImage::Format_RGB32);
  if (converted.isNull()) return false;
  converted.setColorSpace(space);
  converted.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
  const QImage packed = converted.convertToFormat(QImage::Format_RGB888);
  if (packed.isNull()) return false;
  const auto row = static_cast<std::size_t>(width) * 3;
  for (int y = 0; y < height; ++y) {
    std::copy_n(packed.constScanLine(y), row, rgb + static_cast<std::size_t>(y) * row);
  }
  return true;
}

std::vector<std::uint8_t> ChromaticitiesProfile(const PngChromaticities& c) {
  const QColorSpace space(QPointF(c.whiteX, c.whiteY), QPointF(c.redX, c.redY),
                          QPointF(c.greenX, c.greenY), QPointF(c.blueX, c.blueY),
                          QColorSpace::TransferFunction::SRgb);
  if (!space.isValid() || space == QColorSpace(QColorSpace::SRgb)) return {};
  const QByteArray icc = space.iccProfile();
  return std::vector<std::uint8_t>(icc.begin(), icc.end());
}
