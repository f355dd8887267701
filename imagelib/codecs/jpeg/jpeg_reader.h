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

// The picture decoded as ReadJPEG decodes it, at scaleEighths / 8 of its size
// each way (1 to 8, sides rounded up) through libjpeg's scaled IDCT: the
// whole picture at a fraction of the cost, for a screen that shows it
// smaller. The thread's comments and density stay those of the last ReadJPEG.
// Errors: those of ReadJPEG; kErrParameter also for a scale outside 1 to 8.
[[nodiscard]] ImageHandle ReadJPEGScaled(const char* fileName, int scaleEighths, int* width,
                                         int* height);

// The upright size of the picture from the file's headers, without decoding
// it; false (and 0 x 0) with ReadJPEG's errors when they cannot be read.
[[nodiscard]] bool ReadJPEGSize(const char* fileName, int* width, int* height);
