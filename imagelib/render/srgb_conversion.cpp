#include "imagelib/render/srgb_conversion.h"

#include <QByteArray>
#include <QColorSpace>
#include <QColorTransform>
#include <QImage>
#include <QPointF>

#include <algorithm>

namespace {

// The pixels of one band of the conversion (a megabyte of 32-bit pixels).
constexpr int kBandPixels = 1 << 18;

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
  const QColorTransform toSrgb = space.transformationToColorSpace(QColorSpace(QColorSpace::SRgb));
  // By bands of rows, through one band of 32-bit pixels made before any
  // pixel changes: the step takes that band beside the picture, not a copy
  // of it, and a picture is converted whole or not at all. Qt's transform
  // maps each pixel alone, so the bands give the pixels of one pass.
  const int bandRows = std::clamp(kBandPixels / width, 1, height);
  QImage band(width, bandRows, QImage::Format_RGB32);
  if (band.isNull()) return false;
  const auto row = static_cast<std::size_t>(width) * 3;
  for (int top = 0; top < height; top += bandRows) {
    const int rows = std::min(bandRows, height - top);
    for (int y = 0; y < rows; ++y) {
      const std::uint8_t* in = rgb + static_cast<std::size_t>(top + y) * row;
      auto* out = reinterpret_cast<QRgb*>(band.scanLine(y));
      for (int x = 0; x < width; ++x, in += 3) out[x] = qRgb(in[0], in[1], in[2]);
    }
    band.applyColorTransform(toSrgb);
    for (int y = 0; y < rows; ++y) {
      std::uint8_t* out = rgb + static_cast<std::size_t>(top + y) * row;
      const auto* in = reinterpret_cast<const QRgb*>(band.constScanLine(y));
      for (int x = 0; x < width; ++x, out += 3) {
        out[0] = static_cast<std::uint8_t>(qRed(in[x]));
        out[1] = static_cast<std::uint8_t>(qGreen(in[x]));
        out[2] = static_cast<std::uint8_t>(qBlue(in[x]));
      }
    }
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
