// Reading TIFF files through libtiff's RGBA interface into a 24-bit image,
// and the resolution of the last file read.
#pragma once

#include "imagelib/core/library_state.h"

// Decodes the first image of the file, whatever its layout or compression
// libtiff can deliver as RGBA (and the deeper and floating-point layouts of
// tiff_samples.h, decoded by libtiff and converted here), upright: the Orientation tag turns or
// mirrors the stored pixels, and width, height and resolution are those of the upright picture.
// Alpha is dropped after libtiff has applied it (the picture shows as if over black). The returned
// block holds width x height x 4 bytes, of which the first width x height x 3 are the image (rows
// top first, red, green, blue). Progress (row, height) after each row is packed. On success
// GetTIFFResolution reports the file's resolution tags. Width and height are 0 unless a handle
// comes back. Errors: kErrParameter a missing argument, kErrOpenFile cannot open, kErrInvalidTiff
// not a TIFF libtiff can decode, kErrUnreadableType a layout no reading takes (UnreadableTiffLayout
// names it), kErrNoMemory, kErrCancelled stopped by the progress callback.
[[nodiscard]] ImageHandle ReadTIFF(const char* fileName, int* width, int* height);

// The resolution of the last ReadTIFF on this thread: x and y truncated to
// integers, unit as the file's ResolutionUnit (1 none, 2 inch, 3 centimetre).
// A tag the file lacks reads as 1. Returns 1, or 0 with kErrParameter when a
// pointer is missing.
int GetTIFFResolution(int* x, int* y, int* unit);
