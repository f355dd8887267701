// Writing an 8-bit indexed image as a single-image GIF file.
#pragma once

#include <cstdint>

#include "platform/colour_types.h"

// Writes width x height palette indices (rows top first, no padding) with a
// 256-entry palette. A transparent index of 0 or more makes a GIF89a file with
// a graphic control extension marking it; -1 makes a GIF87a file. Returns 1
// when the file was written, else 0. A stop from the progress callback still
// completes a well-formed, shorter file: the result is 1 with kErrCancelled.
// Errors: kErrParameter missing pixels or palette or a size outside 1 to 65535, kErrOpenFile cannot
// create the file, kErrWriteFile a write, flush or close failed, kErrCancelled stopped.
int WriteGIF(const char* fileName, const std::uint8_t* pixels, int width, int height,
             int backgroundIndex, int transparentIndex, const RGBQUAD* palette);
