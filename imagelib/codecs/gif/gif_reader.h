// Reading the first image of a GIF87a or GIF89a file into a 24-bit image.
#pragma once

#include "imagelib/core/library_state.h"
#include "platform/colour_types.h"

// The transparent colour reported for a file that marks no transparent index.
inline constexpr COLORREF kNoTransparentColor = static_cast<COLORREF>(-1);

// Reads the first image of the file (its own size, not the logical screen's)
// with its colour table. `transparentColor` (may be null) receives the colour
// that a graphic control extension marks as transparent, or
// kNoTransparentColor. The out-parameters are written only when a handle is
// returned. Damaged or truncated image data is not an error: the pixels that
// arrived are kept and the rest stays black.
// Errors: kErrParameter no file name, kErrOpenFile cannot open, kErrInvalidGif not a usable GIF
// file, kErrReadFile a block cannot be read, kErrNoMemory, kErrCancelled stopped by the progress
// callback.
[[nodiscard]] ImageHandle ReadGIF(const char* fileName, int* width, int* height,
                                  COLORREF* transparentColor);
