// Reading JPEG XL files through libjxl into a 24-bit image.
#pragma once

#include <cstdint>
#include <vector>

#include "imagelib/codecs/codec_probe.h"
#include "imagelib/codecs/image_probe.h"
#include "imagelib/core/library_state.h"

// Decodes the file's first frame (of an animation, as it shows) into a new
// 24-bit image, upright: the codestream's orientation is applied, and width
// and height are those of the upright picture. Samples of more than 8 bits,
// floating-point ones included, are cut to 8; grey gives equal red, green and
// blue; alpha is composited onto the read background. Progress (row, height)
// as the rows are stored. Width and height are 0 unless a handle comes back.
// Errors: kErrParameter a missing width or height, kErrOpenFile cannot open,
// kErrReadFile cannot read, kErrInvalidJxl libjxl refuses the file (a
// truncated one too), kErrTooManyPixels past the pixel limit, kErrNoMemory,
// kErrCancelled stopped.
[[nodiscard]] ImageHandle ReadJXL(const char* fileName, int* width, int* height);

// The upright size, alpha, depth, whether it is animated (frames is 2 then,
// the count is not read) and the ICC profile of its pixels when they are not
// sRGB.
[[nodiscard]] CodecProbe ProbeJXL(const char* fileName);
// The same for the file\'s bytes.
[[nodiscard]] CodecProbe ProbeJXLBytes(const std::vector<std::uint8_t>& file);
// The file\'s transparency, depth and profile for ProbeImage.
void ProbeJXLSource(ProbeSource& source, ProbeFor what, ImageProbe& probe);
