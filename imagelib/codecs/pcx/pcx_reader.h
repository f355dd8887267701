// Reading PCX files (monochrome, 16-colour packed or planar, 256-colour and
// 24-bit) into a 24-bit image.
#pragma once

#include "imagelib/core/library_state.h"

// Decodes the layouts 1x1, 4x1, 1x4, 8x1 and 8x3 (bits per pixel x planes).
// Progress (row, height) after each row. Width and height are written only
// when a handle is returned.
// Errors: 5 missing argument, 2 cannot open, 22 not a PCX file, a header it
// cannot decode (short, other layouts, empty window, lines too short for the
// width) or pixel data that ends early, 1 no memory, 14 stopped.
[[nodiscard]] ImageHandle ReadPCX(const char* fileName, int* width, int* height);
