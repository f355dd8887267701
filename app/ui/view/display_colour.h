// Colour for the screen: pixels whose file embeds a colour profile are shown
// converted from that profile's colour space into sRGB, the screen's, by the
// one conversion that KRN writes use too (imagelib/render/srgb_conversion.h);
// the pixels themselves (what a save writes) stay the file's own.
#pragma once

#include <cstdint>
#include <vector>

#include <QImage>

// The packed RGB rows (width x 3 bytes each) converted from the space of
// `profile` into sRGB, as packed RGB888 rows of a block of its own; null when
// there is no profile, Qt cannot use it, it describes sRGB already, or
// memory ran out.
[[nodiscard]] QImage ToScreenColours(const std::uint8_t* rgb, int width, int height,
                                     const std::vector<std::uint8_t>& profile);
