// Lossless turns and mirrors of a JPEG file: the compressed blocks are moved
// (libjpeg-turbo's transform API), never decoded and encoded again, and the
// EXIF orientation tag is set to upright, since the pixels then stand as they
// are to be seen.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The eight ways of turning and mirroring a picture, as the transform API
// numbers them.
enum class JpegTransform {
  kNone = 0,
  kMirror = 1,      // left to right
  kFlip = 2,        // top to bottom
  kTranspose = 3,   // about the top-left to bottom-right diagonal
  kTransverse = 4,  // about the other diagonal
  kRotate90 = 5,    // a quarter turn to the right
  kRotate180 = 6,
  kRotate270 = 7,
};

// Transforms the JPEG file `jpeg` into `out`, keeping its markers (EXIF, ICC
// profile, comments) with the orientation tag set to 1. False, with the
// library's reason in `error`, when the data is no JPEG or the picture's
// size is not whole blocks on an edge the transform moves (it could not be
// done without losing or altering pixels).
[[nodiscard]] bool TransformJpegLosslessly(std::span<const std::uint8_t> jpeg, JpegTransform op,
                                           std::vector<std::uint8_t>& out, std::string& error);

// The EXIF orientation (1 to 8) of the JPEG file `jpeg`; 1 without one.
[[nodiscard]] int JpegFileOrientation(std::span<const std::uint8_t> jpeg);
