/*
 * Computes the caption's colours with plain integers, free of any drawing.
 */
#include "app/ui/controls/caption_gradient.h"

#include <algorithm>
#include <cstdint>

std::vector<CaptionBand> ActiveCaptionBands(int width, CaptionRgb c) {
  std::vector<CaptionBand> bands;
  if (width <= 0) return bands;
  int x = width * 5 / 6;
  const int w0 = x;
  int step = w0 / 64;
  // Narrow captions still need a step of 1, or the loop would not advance.
  if (step <= 1) step = 1;
  bands.push_back({x, width - x, c});
  // 64-bit products: with 32 bits, 255 * (w0 - x)^2 overflows once a caption is
  // wider than about 3480 pixels.
  const std::int64_t w0Squared = static_cast<std::int64_t>(w0) * w0;
  // At width 1, w0 is 0 and the loop is skipped, so w0Squared never divides as zero.
  while (x > step) {
    x -= step;
    const std::int64_t d = static_cast<std::int64_t>(w0 - x) * (w0 - x);
    // Halfway to the left edge a quarter is taken off: 200 becomes 150.
    const CaptionRgb band{static_cast<int>(c.r - c.r * d / w0Squared),
                          static_cast<int>(c.g - c.g * d / w0Squared),
                          static_cast<int>(c.b - c.b * d / w0Squared)};
    bands.push_back({x, step, band});
  }
  if (x > 0) bands.push_back({0, x, CaptionRgb{0, 0, 0}});
  return bands;
}

int CaptionLightness(CaptionRgb c) {
  const int mx = std::max({c.r, c.g, c.b});
  const int mn = std::min({c.r, c.g, c.b});
  return ((mx + mn) * 240 + 255) / 510;
}

CaptionRgb ActiveDocumentTitleColour(CaptionRgb captionText) {
  // For example, {0, 0, 128} has lightness 60 and turns white.
  if (CaptionLightness(captionText) < 90) return CaptionRgb{255, 255, 255};
  return captionText;
}
