// The system colours and metrics the frame, the caption and the small controls
// draw with: taken from the application's palette and style while a GUI
// application exists, fixed defaults otherwise. Tests override single values.
#pragma once

#include <QColor>

enum class SystemColour {
  ActiveCaption,
  InactiveCaption,
  CaptionText,
  InactiveCaptionText,
  Window,
  WindowText,
  ButtonFace,
  ButtonText,
  ButtonShadow,
  ButtonHighlight,
  ButtonDarkShadow,
  Highlight,
  HighlightText,
  GrayText,
};

enum class SystemMetric {
  CaptionButtonWidth,   // width of a caption button cell
  CaptionButtonHeight,  // height of a caption button cell
  CaptionHeight,        // height of the caption, its bottom border line included
  SizingFrameWidth,     // horizontal sizing border
  SizingFrameHeight,    // vertical sizing border
  DialogFrameWidth,
  DialogFrameHeight,
  BorderWidth,
  BorderHeight,
  SmallIconWidth,
  SmallIconHeight,
  CaptionFontHeight,  // pixel height of the caption font
};

QColor GetSystemColour(SystemColour which);
int GetSystemMetric(SystemMetric which);

// Overrides stay until cleared; the frame rebuilds its caption when it is told
// that colours or settings changed (a palette or font change event).
void SetSystemColourForTesting(SystemColour which, QColor colour);
void SetSystemMetricForTesting(SystemMetric which, int value);
void ClearSystemOverridesForTesting();
