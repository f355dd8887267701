// Writing truecolour and palette PNG files through libpng.
#pragma once

#include <cstdint>

#include "platform/colour_types.h"

// Writes width x height red, green, blue pixels (rows top first, no padding)
// as an 8-bit RGB file, not interlaced. Beside the image data the file holds
// a background chunk (the colour of SetPNGBackground), a physical resolution
// chunk, the time of writing, a gamma chunk when `gamma` > 0, and every text
// queued with AddPNGText, in order, before the image data. On success the
// queue of texts is emptied; a failed or stopped write leaves it queued.
// The rows are filtered and deflated on the threads they are worth
// (rowthreads::RowThreads()); the file is the same on any number of them.
// Progress (row, height) for each row in order, once it is in the file.
// Returns 1 when the whole file reached the disk, else 0.
// Errors: kErrParameter missing pixels, kErrOpenFile cannot create the file, kErrPngCreate libpng
// cannot set up or refuses the image (a size of 0, for instance), kErrWriteFile a write or the
// close failed, kErrNoMemory, kErrCancelled stopped (the file is left without its end chunk).
int WritePNG24(const char* fileName, const std::uint8_t* pixels, int width, int height,
               double gamma);

// As WritePNG24 for width x height palette indices with the first
// `colourCount` entries (1 to 256) of `palette` as the file's colour table.
// Errors as WritePNG24; also kErrParameter for a missing palette or a count outside 1 to 256.
int WritePNG8(const char* fileName, const std::uint8_t* indices, int width, int height,
              int colourCount, const RGBQUAD* palette, double gamma);
