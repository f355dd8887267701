// Reading BMP files of 1, 2, 4, 8, 16, 24 and 32 bits per pixel, with any of
// the core, OS/2 2.x and Windows info headers, stored bottom row first or top
// row first, 16- and 32-bit bit-field files, and run-length encoded 4- and
// 8-bit files, into a 24-bit image. Alpha (an alpha mask, or the fourth bytes
// of 32-bit pixels once any is set) is composited onto the read background.
#pragma once

#include "imagelib/core/library_state.h"

// Width and height are set to 0 first and to the image size when a handle is
// returned. Progress (stored
// rows done, height) before each row; run-length files report as their rows
// change. Pixels a run-length file never reaches stay black; runs past the
// end of a row are cut there.
// Errors: kErrParameter missing argument, kErrOpenFile cannot open, kErrReadFile the file ends
// early, kErrInvalidBmp not a BMP file this reader decodes (type, an info header of a size no kind
// has, a size of 0 or less, masks that are not contiguous or do not fit the depth, other
// compressions, other depths, pixel data out of reach, run-length data above the top row),
// kErrNoMemory, kErrCancelled stopped.
[[nodiscard]] ImageHandle ReadBMP(const char* fileName, int* width, int* height);
