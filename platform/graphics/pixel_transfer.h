// Moving pixels between bitmaps, device-independent bits and contexts: making a
// device bitmap from DIB bits, reading a bitmap's bits back in the DIB layout,
// drawing DIB bits stretched onto a context, and block transfers between
// contexts. `info` is always a header followed by its colour table (the first
// bytes of a packed DIB), `bits` the rows that follow it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/device_context.h"
#include "platform/graphics/dib_format.h"

namespace platform {

// A bitmap compatible with `dc` (see Bitmap::CreateCompatible) holding the
// DIB's pixels; on an 8-bit device each colour becomes the closest colour of
// the palette realised in `dc`. Null when the DIB is refused (a header that
// does not parse, bits shorter than its rows) or the bitmap cannot be made.
[[nodiscard]] std::unique_ptr<Bitmap> CreateBitmapFromDib(
    DeviceContext& dc, std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits,
    DibColourUse use = DibColourUse::kColours);

// Reads `bitmap` in the layout asked for by the header at the start of `info`
// (biSize 40, biBitCount 1, 4, 8, 16, 24 or 32, BI_RGB, positive biHeight): the
// header's width, height and image size are filled in, and for 8 bits or fewer
// the colour table after it (2^biBitCount entries: black and white for 1 bit,
// the selected palette of `dc` for 8). With empty `bits` only the header and
// table are filled and the result is 1. Otherwise `lines` rows from `startScan`
// (counted from the bottom) go into `bits` and the result is the number of rows
// written. 0 on failure.
int ReadBitmapBits(DeviceContext& dc, const Bitmap& bitmap, int startScan, int lines,
                   std::span<std::uint8_t> bits, std::span<std::uint8_t> info);

// Draws the source rectangle (xSrc, ySrc, srcWidth, srcHeight; for bottom-up
// DIBs ySrc counts from the bottom row) of the DIB into the logical rectangle
// (x, y, width, height) of `dc`, stretched (smoothly in the halftone stretch
// mode, else taking the nearest pixel) and combined by `rop`. A negative width
// or height mirrors. Returns the number of source rows drawn, 0 on failure.
int DrawDibBits(DeviceContext& dc, int x, int y, int width, int height, int xSrc, int ySrc,
                int srcWidth, int srcHeight, std::span<const std::uint8_t> bits,
                std::span<const std::uint8_t> info, DibColourUse use, std::uint32_t rop);

// Block transfer: the width x height rectangle at (xSrc, ySrc) of `source`
// onto (x, y) of `destination`, each in its own logical coordinates, combined
// by `rop`. Monochrome sources take the destination's text colour for black and
// its background colour for white; a monochrome destination takes white where
// the source has its background colour. `source` may be null for operations
// that read no source. False when the transfer fails.
bool CopyArea(DeviceContext& destination, int x, int y, int width, int height,
              DeviceContext* source, int xSrc, int ySrc, std::uint32_t rop);

// As CopyArea, stretching the source rectangle into the destination rectangle.
bool StretchArea(DeviceContext& destination, int x, int y, int width, int height,
                 DeviceContext* source, int xSrc, int ySrc, int srcWidth, int srcHeight,
                 std::uint32_t rop);

}  // namespace platform
