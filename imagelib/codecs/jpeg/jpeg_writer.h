// Writing 24-bit images as JPEG files through libjpeg.
#pragma once

#include <cstdint>

// Encodes width x height red, green, blue pixels (rows top first, no padding)
// at `quality` (libjpeg's scale, 1 to 100; other values are clamped by
// libjpeg) as three-component colour (`color` nonzero) or one-component grey,
// baseline or progressive. Every comment queued with AddJPEGComment goes into
// the file, in order, after the header; empty ones are skipped and the queue
// stays as it is. Progress (row, height) after each row. Returns 1 when the
// whole file reached the disk, else 0; a stopped or failed file stays on disk
// as far as it was written.
// Errors: kErrParameter missing pixels or a size that is not positive, kErrNoMemory,
// kErrOpenFile cannot create the file, kErrInvalidJpeg libjpeg refuses the settings, kErrWriteFile
// a write or the close failed, kErrCancelled stopped by the progress callback.
int WriteJPEG(const char* fileName, const std::uint8_t* pixels, int width, int height, int quality,
              int color, int progressive);
