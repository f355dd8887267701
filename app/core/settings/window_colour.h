// The desktop's window colour, which metafiles are rendered onto. Application
// logic has no widgets to ask, so the front end that has them installs a
// source; without one the colour is white, the usual window colour.
#pragma once

#include "platform/colour_types.h"

using WindowColourSource = COLORREF (*)();

inline constexpr COLORREF kDefaultWindowColour = 0xFFFFFF;

// Null returns to the default.
void SetWindowColourSource(WindowColourSource source);
[[nodiscard]] COLORREF SystemWindowColour();
