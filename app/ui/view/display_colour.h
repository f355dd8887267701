// Colour for the screen: pixels whose file embeds a colour profile are shown
// converted from that profile's colour space into sRGB, the screen's; the
// pixels themselves (what a save writes) stay the file's own.
#pragma once

#include <cstdint>
#include <vector>

#include <QImage>

#include "imagelib/codecs/image_probe.h"

// The packed RGB rows (width x 3 bytes each) converted from the space of
// `profile` into sRGB, as RGB32; null when there is no profile, Qt cannot
// use it, or it describes sRGB already.
[[nodiscard]] QImage ToScreenColours(const std::uint8_t* rgb, int width, int height,
                                     const std::vector<std::uint8_t>& profile);

// The same conversion written back into the rows; false (and the rows as
// they were) when there is nothing to convert.
bool ConvertToSrgb(std::uint8_t* rgb, int width, int height,
                   const std::vector<std::uint8_t>& profile);

// A PNG's chromaticities as a profile of their own for the two functions
// above: those primaries and white point, with sRGB's tone curve, since the
// PNG reader has already applied the file's gamma. Empty when Qt finds them
// unusable or they are sRGB's.
[[nodiscard]] std::vector<std::uint8_t> ChromaticitiesProfile(const PngChromaticities& c);
