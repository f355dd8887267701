// Writing 24-bit images as uncompressed true-colour TGA files and indexed
// images as uncompressed colour-mapped TGA files.
#pragma once

#include <cstdint>

#include "platform/colour_types.h"

// Both return 1 when the whole file was written, else 0. Rows are written top
// first; progress (row, height) after each row. A stopped or failed write
// leaves the partial file on disk.
// Errors: kErrParameter missing argument or a size outside 1 to 65535, kErrOpenFile cannot create
// the file, kErrNoMemory, kErrWriteFile a write, flush or close failed, kErrCancelled stopped.

// `rgb`: width x height x 3 bytes red, green, blue, top row first.
int WriteTGA24(const char* fileName, const std::uint8_t* rgb, int width, int height);

// `indices`: width x height bytes; the first `entries` (1 to 256) entries of
// `palette` make the colour map.
int WriteTGA8(const char* fileName, const std::uint8_t* indices, int width, int height, int entries,
              const RGBQUAD* palette);
