// Decoding the pixel data of run-length encoded BMP files (4 and 8 bits per
// pixel, bottom row first) into a 24-bit image.
#pragma once

#include "imagelib/core/library_call.h"
#include "imagelib/core/library_state.h"

// Opens the file again, reads its headers and colour table (at most 256
// entries), and decodes its runs, escapes and absolute runs until the
// end-of-bitmap escape. Errors go to `call` as for ReadBMP.
[[nodiscard]] ImageHandle DecodeRleBMP(LibraryCall& call, const char* fileName, int* width,
                                       int* height);
