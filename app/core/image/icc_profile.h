// The colour profile a JPEG, PNG or TIFF file embeds (JPEG's APP2
// "ICC_PROFILE" segments in order, PNG's iCCP chunk inflated, TIFF's tag
// 34675 of the first image), read from the file without decoding it. Every
// length is checked against the file and a limit, so a hostile file gives no
// profile rather than a large allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/core/image/image_types.h"

// Larger profiles are not real ones.
inline constexpr std::size_t kMostIccProfileBytes = 4 << 20;

// Empty when the file has none, is of another type, or is damaged.
[[nodiscard]] std::vector<std::uint8_t> ReadIccProfile(const std::string& path, ImageTypeCode type);
// The same for the file's bytes.
[[nodiscard]] std::vector<std::uint8_t> ParseIccProfile(const std::vector<std::uint8_t>& file,
                                                        ImageTypeCode type);

// The white point and primaries (CIE 1931 x, y) of a PNG's cHRM chunk.
struct PngChromaticities {
  double whiteX = 0, whiteY = 0;
  double redX = 0, redY = 0;
  double greenX = 0, greenY = 0;
  double blueX = 0, blueY = 0;
};

// A PNG's cHRM chunk, when the file has neither an iCCP chunk (a profile says
// more) nor an sRGB chunk (the primaries are sRGB's); none when it is damaged,
// out of range, or after the image data.
[[nodiscard]] std::optional<PngChromaticities> ParsePngChromaticities(
    const std::vector<std::uint8_t>& file);
// The same from the file, reading only the chunk headers and the cHRM chunk.
[[nodiscard]] std::optional<PngChromaticities> ReadPngChromaticities(const std::string& path);
