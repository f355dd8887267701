// The one colour step of every path: pixels read with a colour profile are
// converted from that profile's colour space into sRGB, the space of KRN
// files and of the screen. The viewer's display, the image object's KRN
// writes (the viewer's Save As, its batches and krn alike) all convert here,
// so the same file gives the same pixels whichever path writes it.
#pragma once

#include <cstdint>
#include <vector>

#include "imagelib/codecs/image_probe.h"

// Converts width x height packed red, green, blue pixels in place from the
// space of the ICC `profile` into sRGB. False, and the pixels as they were,
// when there is nothing to convert: no profile, one Qt cannot use, or one
// that describes sRGB already.
bool ConvertToSrgb(std::uint8_t* rgb, int width, int height,
                   const std::vector<std::uint8_t>& profile);

// Whether ConvertToSrgb would change pixels under `profile`.
[[nodiscard]] bool ConvertsToSrgb(const std::vector<std::uint8_t>& profile);

// A white point and primaries (CIE 1931 x, y) as a profile of their own, with
// sRGB's tone curve (a PNG's cHRM chunk: the PNG reader has applied the
// file's gamma already). Empty when they are unusable or sRGB's.
[[nodiscard]] std::vector<std::uint8_t> ChromaticitiesProfile(const PngChromaticities& c);
