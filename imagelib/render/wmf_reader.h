// Windows metafiles, with or without the 22-byte placeable header, played
// into an off-screen bitmap on a background colour and read back as a 24-bit
// image. A placeable metafile renders at its natural size for the screen's
// pixels per inch; any other at the size the caller gives.
#pragma once

#include <cstdint>

#include "imagelib/core/library_state.h"
#include "platform/colour_types.h"

inline constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
inline constexpr std::size_t kPlaceableHeaderBytes = 22;

struct PlaceableHeader {
  std::uint32_t key = 0;
  std::uint16_t handle = 0;
  std::int16_t left = 0;
  std::int16_t top = 0;
  std::int16_t right = 0;
  std::int16_t bottom = 0;
  std::uint16_t unitsPerInch = 0;  // 0: no natural size
  std::uint32_t reserved = 0;
  std::uint16_t checksum = 0;
};

struct PixelSize {
  unsigned width = 0;
  unsigned height = 0;
};

// dpi x |right - left| / units per inch (and the same for the height), 0 x 0
// without units per inch.
PixelSize NaturalSize(const PlaceableHeader& header, unsigned dpiX, unsigned dpiY);

struct FitRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Fits content of cx x cy into the rectangle, keeping its aspect and centring it.
FitRect FitContent(FitRect rect, int cx, int cy);

// A new 24-bit image of the metafile at `path`; width and height are set on
// success and 0 otherwise. `background` (0x00BBGGRR) shows wherever the picture
// does not paint.
[[nodiscard]] ImageHandle ReadWMF(const char* path, int* width, int* height, int defaultWidth,
                                  int defaultHeight, COLORREF background);

// Test hook: ReadWMF draws every picture by bands of `rows` rows (0: as it
// chooses, by bands only for pictures of many millions of pixels).
void SetMetafileBandRowsForTesting(int rows);
