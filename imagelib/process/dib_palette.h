// A logical palette made from the colour table of a packed DIB.
#pragma once

#include <cstdint>

struct PALETTEENTRY {
  std::uint8_t peRed;
  std::uint8_t peGreen;
  std::uint8_t peBlue;
  std::uint8_t peFlags;
};

inline constexpr std::uint16_t kLogPaletteVersion = 0x300;
inline constexpr unsigned kLogPaletteMaxEntries = 256;

// palNumEntries entries of palPalEntry are in use.
struct LOGPALETTE {
  std::uint16_t palVersion = kLogPaletteVersion;
  std::uint16_t palNumEntries = 0;
  PALETTEENTRY palPalEntry[kLogPaletteMaxEntries] = {};
};

// The palette of the first `entries` colour-table entries of a packed DIB (the
// table follows the 40-byte header at `packedDib`; the caller guarantees that
// many entries are there). Counts above 256 take 256; a null pointer gives an
// empty palette. Version 0x300, flags 0.
[[nodiscard]] LOGPALETTE PaletteFromColourTable(const void* packedDib, unsigned entries);
