// Reading the keyboard's lock indicators from an X11 display. Kept apart from
// Qt code because the X11 headers define macros (KeyPress, None, Bool) that
// clash with Qt's names.
#pragma once

struct _XDisplay;

// Fills the three states and returns true when the display answered.
bool ReadX11LockIndicators(_XDisplay* display, bool& caps, bool& num, bool& scroll);
