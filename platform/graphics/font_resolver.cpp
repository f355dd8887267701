/*
 * Picks a QFont for a logical font and works out its pixel size, stretch, ascent and descent. A
 * probe at a fixed large size gives the proportions of the face, cached per thread, and
 * ResolveDeviceFont scales those instead of measuring the final font. Family, weight and italic
 * must be set before the probe, because they form the cache key.
 */
#include "platform/graphics/font_resolver.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace platform::graphics_internal {
namespace {

// The pixel size of a fresh font used to learn a face's proportions.
constexpr int kProbePixelSize = 256;

// A face name wins over the pitch and family bits; without one, fixed pitch is tested before
// roman, so 0x11 gives monospace.
QString FamilyFor(const LogicalFont& description) {
  if (!description.faceName.empty()) return QString::fromStdString(description.faceName);
  const int family = description.pitchAndFamily & 0xF0;
  if ((description.pitchAndFamily & 0x03) == kFixedPitch || family == kFamilyModern) {
    return QStringLiteral("monospace");
  }
  if (family == kFamilyRoman) return QStringLiteral("serif");
  return QStringLiteral("sans-serif");
}

struct Proportions {
  double cellPerEm = 1.0;    // (ascent + descent) / pixel size
  double ascentShare = 0.8;  // ascent / (ascent + descent)
  double averageWidthPerEm = 0.5;
};

// Learning a face's proportions needs a font load; files draw thousands of
// strings in a handful of faces.
const Proportions& ProportionsOf(const QFont& font) {
  using Key = std::tuple<QString, int, bool>;
  thread_local std::map<Key, Proportions> cache;
  const Key key{font.family(), font.weight(), font.italic()};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  // Clearing before the insert keeps the returned reference valid, but only until a later call
  // clears the map.
  if (cache.size() > 256) cache.clear();
  QFont probe = font;
  probe.setStretch(QFont::Unstretched);
  probe.setPixelSize(kProbePixelSize);
  const QFontMetricsF metrics(probe);
  Proportions p;
  const double cell = metrics.ascent() + metrics.descent();
  if (cell > 0) {
    p.cellPerEm = cell / kProbePixelSize;
    p.ascentShare = metrics.ascent() / cell;
  }
  if (metrics.averageCharWidth() > 0)
    p.averageWidthPerEm = metrics.averageCharWidth() / kProbePixelSize;
  return cache.emplace(key, p).first->second;
}

}  // namespace

DeviceFont ResolveDeviceFont(const LogicalFont& description, double scaleX, double scaleY, int dpiY,
                             bool monochrome, int maxPixelSize) {
  QFont font(FamilyFor(description));
  const int weight = description.weight == 0 ? 400 : std::clamp(description.weight, 1, 1000);
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setItalic(description.italic != 0);
  font.setUnderline(description.underline != 0);
  font.setStrikeOut(description.strikeOut != 0);
  const bool aliased = monochrome || description.quality == kNonAntialiasedQuality;
  font.setStyleStrategy(aliased ? QFont::NoAntialias : QFont::PreferAntialias);
  font.setKerning(false);

  const Proportions& p = ProportionsOf(font);
  double em = 0;
  if (description.height == 0) {
    // 12 points: at 96 dpi this is 16 pixels.
    em = 12.0 * std::max(dpiY, 1) / 72.0;
  } else if (description.height < 0) {
    em = -static_cast<double>(description.height) * scaleY;
  } else {
    // A cell covers ascent and descent, so with a ratio of 1.25 a height of 20 at scale 1 gives 16
    // pixels.
    em = description.height * scaleY / p.cellPerEm;
  }
  if (!std::isfinite(em)) em = 1;
  // The cap of 1e7 keeps the rounded value within int before the clamp to maxPixelSize.
  const int pixelSize =
      std::clamp(static_cast<int>(std::lround(std::min(em, 1e7))), 1, std::max(1, maxPixelSize));
  font.setPixelSize(pixelSize);
  if (description.width != 0) {
    const double wanted = std::abs(static_cast<double>(description.width)) * scaleX;
    const double natural = p.averageWidthPerEm * pixelSize;
    if (natural > 0 && std::isfinite(wanted)) {
      // Percent of the natural width: 12 wanted against 8 natural gives 150.
      font.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * wanted / natural)), 1, 4000));
    }
  }
  DeviceFont result;
  result.font = font;
  result.ascent = p.cellPerEm * pixelSize * p.ascentShare;
  // Taking the remainder makes ascent and descent add up to the whole cell.
  result.descent = p.cellPerEm * pixelSize - result.ascent;
  return result;
}

}  // namespace platform::graphics_internal
