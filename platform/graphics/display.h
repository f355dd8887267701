// The display the screen context stands for: its pixels per inch, depth and
// raster capabilities, taken from the running application's primary screen (or
// set by a test), and, for a palette display, the system palette that logical
// palettes are realised into.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/graphics/palette.h"
#include "platform/graphics/raster_caps.h"

namespace platform {

struct DisplayProfile {
  int dpiX = 96;
  int dpiY = 96;
  int bitsPerPixel = 32;  // 1, 8, 24 or 32
  unsigned rasterCaps = kTrueColourRasterCaps;
};

// The current display: the test override if one is set; otherwise the primary
// screen of the running QGuiApplication (logical dots per inch, depth; a depth
// of 8 or less is a palette display); 96 dpi and 32 bits without one.
DisplayProfile CurrentDisplay();

// Makes every screen context created afterwards describe `profile` (a 256-colour
// palette display, a printer-like device without stretching, ...), and resets
// the system palette. ResetDisplayForTesting returns to the real display.
void SetDisplayForTesting(const DisplayProfile& profile);
void ResetDisplayForTesting();

inline constexpr int kSystemPaletteSize = 256;
using SystemPaletteEntries = std::array<PaletteEntry, kSystemPaletteSize>;

// A copy of the system palette: the 20 reserved colours in entries 0-9 and
// 246-255, and whatever the last foreground realisations put in between.
SystemPaletteEntries SystemPaletteSnapshot();

// Copies `count` entries of the system palette from `start` into `out`; returns
// the number copied (fewer at the end of the palette).
int GetSystemPaletteEntries(int start, int count, PaletteEntry* out);

// Realises a logical palette into the system palette and returns, for each of
// its entries, the system index it maps to. A foreground realisation first
// frees the 236 unreserved entries; a background one only takes free entries.
// Colours that find no free entry map to the closest system colour.
std::vector<std::uint8_t> RealizeInSystemPalette(const Palette& palette, bool background);

// The reserved colours only, as after start-up.
void ResetSystemPaletteForTesting();

}  // namespace platform
