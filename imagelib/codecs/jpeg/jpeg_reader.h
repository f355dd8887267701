// Reading JPEG files through libjpeg into a 24-bit image.
#pragma once

#include "imagelib/core/library_state.h"

// Decodes the file into a new 24-bit image (grey files give equal red, green
// and blue; CMYK and YCCK files are converted to RGB). The file's comment
// markers and JFIF density replace those of the last read on this thread
// (GetJPEGCommentCount, GetJPEGComment, GetJPEGDensity). Progress
// (row, height) before each row. Width and height are 0 unless a handle comes
// back.
// Errors: 5 a missing argument, 2 cannot open, 9 libjpeg refuses the file,
// 1 no memory, 14 stopped by the progress callback.
[[nodiscard]] ImageHandle ReadJPEG(const char* fileName, int* width, int* height);
