// The arithmetic of the painted caption: the colour bands of the active
// caption's gradient, which fall from the caption colour at the right to black
// at the left along a quadratic curve, and the lightness rule that decides
// whether the document title can be drawn in the caption text colour.
#pragma once

#include <vector>

struct CaptionRgb {
  int r = 0;
  int g = 0;
  int b = 0;
  friend bool operator==(const CaptionRgb&, const CaptionRgb&) = default;
};

// A filled rectangle of the caption background: columns [x, x + width), full
// height.
struct CaptionBand {
  int x = 0;
  int width = 0;
  CaptionRgb colour;
};

// The bands of an active caption `width` pixels wide in `caption` colour, in the
// order they are filled: the pure colour on the right sixth, then bands leftwards
// towards black, then black up to the left edge (an empty last band is left out).
std::vector<CaptionBand> ActiveCaptionBands(int width, CaptionRgb caption);

// Lightness on the 0-240 scale: ((max + min) * 240 + 255) / 510.
int CaptionLightness(CaptionRgb colour);

// The document title's colour on an active caption: the caption text colour,
// or white when that colour is too dark (lightness below 90) to read.
CaptionRgb ActiveDocumentTitleColour(CaptionRgb captionText);
