// The orientation that a JPEG file's EXIF block (an APP1 marker) gives.
#pragma once

#include <cstddef>
#include <cstdint>

// The Orientation tag of the first image directory of an APP1 marker's data
// ("Exif", two zero bytes, then a TIFF header and directories in either byte
// order): 1 to 8, or 1 when the data is no EXIF block, has no such tag, or
// the tag or the directory lies outside the data.
[[nodiscard]] int ExifOrientation(const std::uint8_t* data, std::size_t length);

// Where in the same data the Orientation tag's value (two bytes in the
// block's byte order) lies; 0 when there is no such tag of the right type.
[[nodiscard]] std::size_t ExifOrientationOffset(const std::uint8_t* data, std::size_t length);
