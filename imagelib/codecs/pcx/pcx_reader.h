// Reading PCX files (monochrome, CGA 4-colour, EGA 4- to 16-colour planar,
// 16-colour packed, 256-colour, 24-bit and 32-bit with alpha) into a 24-bit
// image.
#pragma once

#include "imagelib/core/library_state.h"

// Decodes the layouts 1x1, 2x1, 4x1, 1x2, 1x3, 1x4, 8x1, 8x3 and 8x4 (bits
// per pixel x planes) of versions 0, 2, 3, 4 and 5; below 8 bits the colours
// are the header's, and the fourth plane of 8x4 is alpha, composited onto the
// read background. Progress (row, height) after each row. Width and height are written only
// when a handle is returned.
// Errors: kErrParameter missing argument, kErrOpenFile cannot open, kErrInvalidPcx not a PCX file,
// a header it cannot decode (short, other layouts, empty window, lines too short for the width) or
// pixel data that ends early, kErrNoMemory, kErrCancelled stopped.
[[nodiscard]] ImageHandle ReadPCX(const char* fileName, int* width, int* height);
