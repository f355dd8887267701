// Writing 24-bit images as uncompressed RGB TIFF files and 8-bit indexed
// images as uncompressed palette TIFF files through libtiff.
#pragma once

#include <cstdint>

#include "platform/colour_types.h"

// Writes width x height red, green, blue pixels (rows top first, no padding)
// as one uncompressed RGB image with orientation top-left, the resolution of
// the thread's write settings (unit 1, 1 x 1 unless changed) and a Software
// tag naming this program and libtiff's version. The strips go to the file
// straight from `pixels`, nothing copied. Progress (row, height) for each row
// as its strip is handed to libtiff. Returns 1 when the whole file reached
// the disk, else 0; a failed or stopped file stays on disk, closed, as far as
// it was written.
// Errors: kErrParameter a missing argument or a size that is not positive,
// kErrOpenFile cannot create the file, kErrWriteFile a write or the close failed, kErrCancelled
// stopped.
int WriteTIFF24(const char* fileName, const std::uint8_t* pixels, int width, int height);

// As WriteTIFF24 for width x height palette indices with all 256 entries of
// `palette` as the colour map (each 8-bit channel c stored as c x 257).
int WriteTIFF8(const char* fileName, const std::uint8_t* indices, int width, int height,
               const RGBQUAD* palette);
