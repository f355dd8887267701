// Reading JPEG files through libjpeg into a 24-bit image.
#pragma once

#include "imagelib/core/library_state.h"

// Decodes the file into a new 24-bit image (grey files give equal red, green
// and blue; CMYK and YCCK files are converted to RGB), upright: an EXIF
// orientation turns or mirrors the stored pixels, and width, height and
// density are those of the upright picture. The file's comment
// markers and JFIF density replace those of the last read on this thread
// (GetJPEGCommentCount, GetJPEGComment, GetJPEGDensity). Progress
// (row, height) before each row. Width and height are 0 unless a handle comes
// back.
// Errors: kErrParameter a missing argument, kErrOpenFile cannot open, kErrInvalidJpeg libjpeg
// refuses the file, kErrNoMemory, kErrCancelled stopped by the progress callback.
[[nodiscard]] ImageHandle ReadJPEG(const char* fileName, int* width, int* height);
