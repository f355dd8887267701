/*
 * Builds a logical palette from the colour table behind a packed DIB's header, entry by entry,
 * with the count capped before any is read.
 */
#include "imagelib/process/dib_palette.h"

#include <cstring>

#include "imagelib/process/dib_header.h"
#include "platform/colour_types.h"

LOGPALETTE PaletteFromColourTable(const void* packedDib, unsigned entries) {
  LOGPALETTE palette;
  if (packedDib == nullptr) return palette;
  if (entries > kLogPaletteMaxEntries) entries = kLogPaletteMaxEntries;
  const auto* table = static_cast<const std::uint8_t*>(packedDib) + kDIBHeaderBytes;
  for (unsigned i = 0; i < entries; ++i) {
    RGBQUAD q;
    // Copied bytewise, since the table may have any alignment.
    std::memcpy(&q, table + 4 * i, sizeof q);
    palette.palPalEntry[i] = PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, 0};
  }
  palette.palNumEntries = static_cast<std::uint16_t>(entries);
  return palette;
}
