// Raster capability bits of a device context and the kinds of device a context
// can stand for.
#pragma once

namespace platform {

// The capability bits the image library checks before it transfers pixels.
inline constexpr unsigned RC_BITBLT = 0x0001;      // block transfers
inline constexpr unsigned RC_BITMAP64 = 0x0008;    // bitmaps larger than 64 KiB
inline constexpr unsigned RC_DI_BITMAP = 0x0080;   // device-independent bitmap bits in and out
inline constexpr unsigned RC_PALETTE = 0x0100;     // a palette-based device (256 colours)
inline constexpr unsigned RC_STRETCHDIB = 0x2000;  // stretching device-independent bits

// What a screen or memory context offers on a true-colour display.
inline constexpr unsigned kTrueColourRasterCaps =
    RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_STRETCHDIB;

enum class DeviceKind {
  kScreen,   // the display as a whole (no surface of its own)
  kMemory,   // draws into the bitmap selected into it
  kWindow,   // a widget while it paints (wraps the widget's painter)
  kPrinter,  // a printer or PDF page (wraps the printer's painter)
};

}  // namespace platform
