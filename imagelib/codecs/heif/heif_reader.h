// Reading HEIF files (HEIC photos) through libheif into a 24-bit image.
#pragma once

#include <cstdint>
#include <vector>

#include "imagelib/codecs/codec_probe.h"
#include "imagelib/codecs/image_probe.h"
#include "imagelib/core/library_state.h"

// Decodes the file's primary image into a new 24-bit image, upright: the
// file's rotation and mirroring (its irot and imir properties) are applied,
// and width and height are those of the upright picture. Samples of more than
// 8 bits are cut to 8; alpha is composited onto the read background. Progress
// (row, height) as the rows are stored. Width and height are 0 unless a
// handle comes back.
// Errors: kErrParameter a missing width or height, kErrOpenFile cannot open,
// kErrReadFile cannot read, kErrInvalidHeif libheif refuses the file,
// kErrUnsupportedFeature a coding libheif has no decoder for,
// kErrTooManyPixels past the pixel limit, kErrNoMemory, kErrCancelled stopped.
[[nodiscard]] ImageHandle ReadHEIF(const char* fileName, int* width, int* height);

// The primary image's upright size, alpha, depth and ICC profile.
[[nodiscard]] CodecProbe ProbeHEIF(const char* fileName);
// The same for the file\'s bytes.
[[nodiscard]] CodecProbe ProbeHEIFBytes(const std::vector<std::uint8_t>& file);
// The file\'s transparency, depth and profile for ProbeImage.
void ProbeHEIFSource(ProbeSource& source, ProbeFor what, ImageProbe& probe);
