// Writing 24-bit images as WebP files through libwebp, lossless or lossy.
#pragma once

#include <cstdint>

// The largest width and height a WebP file holds.
inline constexpr int kWebPMaxDimension = 16383;

// Encodes width x height red, green, blue pixels (rows top first, no padding)
// losslessly when `quality` is 0, else lossy at `quality` (libwebp's scale, 1
// to 100). Progress (done, height) as libwebp encodes, in steps of 1/100 of
// the picture. Returns 1 when the whole file reached the disk, else 0; a
// stopped or failed file stays on disk as far as it was written.
// Errors: kErrParameter missing pixels, a size that is not positive or a
// quality outside 0 to 100, kErrWebpTooLarge a side above kWebPMaxDimension,
// kErrOpenFile cannot create the file, kErrNoMemory, kErrWriteFile a write or
// the close failed, kErrCancelled stopped by the progress callback.
int WriteWebP(const char* fileName, const std::uint8_t* rgb, int width, int height, int quality);
