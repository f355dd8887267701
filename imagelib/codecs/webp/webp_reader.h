// Reading WebP files, still and animated, lossy and lossless, through libwebp
// into a 24-bit image.
#pragma once

#include <cstdint>
#include <vector>

#include "imagelib/codecs/codec_probe.h"
#include "imagelib/codecs/image_probe.h"
#include "imagelib/core/library_state.h"

// Decodes the file into a new 24-bit image; of an animation, its first frame
// as the animation shows it. Alpha is composited onto the read background.
// Progress (row, height) as the rows are stored. Width and height are 0
// unless a handle comes back.
// Errors: kErrParameter a missing width or height, kErrOpenFile cannot open,
// kErrReadFile cannot read, kErrInvalidWebp libwebp refuses the file,
// kErrTooManyPixels past the pixel limit, kErrNoMemory, kErrCancelled stopped.
[[nodiscard]] ImageHandle ReadWebP(const char* fileName, int* width, int* height);

// The file's size, alpha, frame count and ICC profile (its ICCP chunk).
[[nodiscard]] CodecProbe ProbeWebP(const char* fileName);
// The same for the file\'s bytes.
[[nodiscard]] CodecProbe ProbeWebPBytes(const std::vector<std::uint8_t>& file);
// The file\'s transparency, depth and profile for ProbeImage.
void ProbeWebPSource(ProbeSource& source, ProbeFor what, ImageProbe& probe);
