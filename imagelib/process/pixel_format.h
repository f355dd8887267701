// Conversions between the 24-bit working layout, 8-bit grey and indexed images,
// and the rows of device-independent bitmaps.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/colour_types.h"

// Grey value of each pixel of a 24-bit image into width x height bytes:
// trunc(G x 0.587 + R x 0.299 + B x 0.114). Progress (row, height) after each
// row. 1 on success; 0 with kErrParameter (null buffer, bad size) or kErrCancelled.
int MakeGray8(const std::uint8_t* rgb, int width, int height, std::uint8_t* grey);

// Index image plus palette into a 24-bit image. `palette` holds 256 entries and
// every index is looked up as it stands; `colours` is the caller's palette
// length and is not used to clamp. Progress (row, height) after each row.
// 1 on success; 0 with kErrParameter or kErrCancelled.
int ExpandTo24(const std::uint8_t* indices, std::uint8_t* rgb, int width, int height,
               unsigned colours, const RGBQUAD* palette);

// One stored DIB row of `width` pixels into 3 x width bytes red, green, blue.
// bitCount 1, 4, 8 (indices into `colourTable`, which must hold 2^bitCount
// entries), 16 (5-5-5), 24 (blue, green, red) or 32 (blue, green, red, unused).
// Any other bitCount, a null pointer or a width below 1 writes nothing. A row
// helper, not a library call: it leaves lastError alone.
void DIBRowToRGB(const std::uint8_t* source, std::uint8_t* destination, int width, int bitCount,
                 const RGBQUAD* colourTable);

// Copies `pixels` 3-byte pixels from `source` to `destination` (which do not
// overlap) with bytes 0 and 2 of each exchanged: red, green, blue to blue,
// green, red and back. A row helper, not a library call.
void CopySwappingRedBlue(const std::uint8_t* source, std::uint8_t* destination, std::size_t pixels);

// Exchanges bytes 0 and 2 of each of width x height 3-byte pixels in place.
// 1 on success; 0 with kErrParameter for a null buffer or a bad size.
int SwapRedBlue(std::uint8_t* buffer, int width, int height);
