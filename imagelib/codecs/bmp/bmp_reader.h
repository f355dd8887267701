// Reading BMP files of 1, 4, 8, 16, 24 and 32 bits per pixel, stored bottom
// row first or top row first, and run-length encoded 4- and 8-bit files, into
// a 24-bit image.
#pragma once

#include "imagelib/core/library_state.h"

// Width and height are set to 0 first and to the image size once the header
// has been read; use them only when a handle is returned. Progress (stored
// rows done, height) before each row; run-length files report as their rows
// change. Pixels a run-length file never reaches stay black.
// Errors: 5 missing argument, 2 cannot open, 3 the file ends early, 6 not a
// BMP file this reader decodes (type, an info header shorter than 40 bytes,
// a size of 0 or less, bit fields and other compressions, other depths, pixel
// data out of reach, run-length data that leaves the image), 1 no memory, 14
// stopped.
[[nodiscard]] ImageHandle ReadBMP(const char* fileName, int* width, int* height);
