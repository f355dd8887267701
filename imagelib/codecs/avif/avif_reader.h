// Reading AVIF files through libavif into a 24-bit image.
#pragma once

#include <cstdint>
#include <vector>

#include "imagelib/codecs/codec_probe.h"
#include "imagelib/codecs/image_probe.h"
#include "imagelib/core/library_state.h"

// Decodes the file's image (of an image sequence, its first frame) into a new
// 24-bit image, upright: the file's rotation and mirroring (its irot and imir
// properties) are applied, and width and height are those of the upright
// picture. Samples of 10 and 12 bits are cut to 8; alpha is composited onto
// the read background. Progress (row, height) as the rows are stored. Width
// and height are 0 unless a handle comes back.
// Errors: kErrParameter a missing width or height, kErrOpenFile cannot open,
// kErrReadFile cannot read, kErrInvalidAvif libavif refuses the file,
// kErrUnsupportedFeature no AV1 decoder, kErrTooManyPixels past the pixel
// limit, kErrNoMemory, kErrCancelled stopped.
[[nodiscard]] ImageHandle ReadAVIF(const char* fileName, int* width, int* height);

// The upright size, alpha, depth, frame count and ICC profile.
[[nodiscard]] CodecProbe ProbeAVIF(const char* fileName);
// The same for the file\'s bytes.
[[nodiscard]] CodecProbe ProbeAVIFBytes(const std::vector<std::uint8_t>& file);
// The file\'s transparency, depth and profile for ProbeImage.
void ProbeAVIFSource(ProbeSource& source, ProbeFor what, ImageProbe& probe);

// The orientation (1 to 8, as the EXIF tag counts them) that an irot angle
// (quarter turns anticlockwise, 0 to 3; -1 for none) followed by an imir
// mode (0 top and bottom exchanged, 1 left and right; -1 for none) make.
[[nodiscard]] int OrientationOfTransforms(int rotation, int mirror);
