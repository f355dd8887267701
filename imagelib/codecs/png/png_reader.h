// Reading PNG files of every colour type through libpng into a 24-bit image.
#pragma once

#include "imagelib/core/library_state.h"

// Decodes the file into a new 24-bit image: palettes and grey levels become
// red, green, blue, 16-bit samples are cut to 8, alpha and transparent colours
// are composited onto the file's background chunk or else onto the colour of
// SetPNGBackground, and samples are corrected from the file's gamma to the
// display gamma of SetPNGScreenGamma (a file without a gamma chunk is left as
// it is). Interlaced files are read pass by pass; progress (row, height) after
// every row of every pass. On success the file's text entries (before and
// after the image data, in file order) and its physical resolution replace
// those of the last read (GetPNGText..., GetPNGResolution). Width and height
// are 0 unless a handle comes back.
// Errors: kErrParameter a missing argument, kErrOpenFile cannot open,
// kErrPngCreate libpng cannot set up, kErrInvalidPng libpng refuses the file, kErrInternal the
// transformed rows are not 8-bit red, green, blue, kErrNoMemory, kErrCancelled stopped.
[[nodiscard]] ImageHandle ReadPNG(const char* fileName, int* width, int* height);
