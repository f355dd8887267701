// Reading TGA files of the six common image types (colour-mapped, true-colour
// and grey, each plain or run-length encoded) into a 24-bit image.
#pragma once

#include "imagelib/core/library_state.h"

// Decodes pixels of 8, 15, 16, 24 and 32 bits; rows bottom first unless the
// descriptor says top first, each row left to right unless it says right to
// left. The alpha of 32-bit colours and 16-bit grey is composited onto the
// read background when the descriptor gives attribute bits and no TGA 2.0
// extension area says they are not alpha (without one, alpha that is 0 in
// every pixel is taken as unset). Progress (row, height) after each stored row. Width and height
// are set to 0 first and to the image size when a handle is returned. Errors: kErrParameter missing
// argument, kErrOpenFile cannot open, kErrReadFile the file ends early, kErrInvalidTga a header it
// cannot decode (image type, pixel depth, a size of 0, a colour map of other entry sizes or beyond
// 256 entries) or a colour index of 256 or more, kErrNoMemory, kErrCancelled stopped.
[[nodiscard]] ImageHandle ReadTGA(const char* fileName, int* width, int* height);
