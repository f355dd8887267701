// Writing 24-bit images as three-plane PCX files and indexed images as
// 256-colour PCX files.
#pragma once

#include <cstdint>

#include "platform/colour_types.h"

// Both return 1 when the whole file was written, else 0. Progress (row,
// height) after each row; a stopped write still closes the file, and an 8-bit
// file then still ends with its palette.
// Errors: kErrParameter missing argument or a size outside 1 to 65534 wide, 1 to 65536
// high, kErrOpenFile cannot create the file, kErrNoMemory, kErrWriteFile a write, flush or close
// failed, kErrCancelled stopped.

// `rgb`: width x height x 3 bytes red, green, blue, top row first.
int WritePCX24(const char* fileName, const std::uint8_t* rgb, int width, int height);

// `indices`: width x height bytes; `palette`: 256 entries.
int WritePCX8(const char* fileName, const std::uint8_t* indices, int width, int height,
              const RGBQUAD* palette);
