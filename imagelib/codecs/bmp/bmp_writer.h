// Writing 24-bit images and indexed images as uncompressed BMP files.
#pragma once

#include <cstdint>

#include "platform/colour_types.h"

// Both return 1 when the whole file was written, else 0. Progress (rows
// written - 1, height) after each row. A stopped or failed write leaves the
// partial file on disk.
// Errors: kErrParameter missing argument, a size of 0 or less or a file beyond 4 GiB, a
// depth other than 1, 4, 8 or 24, a colour count outside 1 to 2^depth; kErrOpenFile
// cannot create the file; kErrNoMemory; kErrWriteFile a write, flush or close failed; kErrCancelled
// stopped.

// `rgb`: width x height x 3 bytes red, green, blue, top row first.
int WriteBMP24(const char* fileName, const std::uint8_t* rgb, int width, int height);

// `pixels`: one index per pixel at 1, 4 and 8 bits, written with the first
// `colourCount` entries of `palette`; at 24 bits the pixels are 24-bit (as for
// WriteBMP24) and the palette, which must still be given, is not used.
int WriteBMP8(const char* fileName, const std::uint8_t* pixels, int width, int height,
              int bitsPerPixel, int colourCount, const RGBQUAD* palette);
