// Reduction of a 24-bit image to at most 256 colours with a palette chosen for
// it, and the palette alone for display on palette devices.
#pragma once

#include <cstdint>

#include "platform/colour_types.h"

// Maps every pixel to an index of a palette of at most `colours` entries
// (0 counts as 1, more than 256 as 256), with error diffusion. `indices` holds
// width x height bytes, `palette` room for the clamped number of entries; of
// each entry only blue, green and red are written, and entries beyond the
// colours produced are black. Progress (stage, 5) after each of stages 0 to 4.
// 1 on success; 0 with kErrParameter (null buffer, bad size), kErrNoMemory or kErrCancelled
// (stopped; indices and palette are then not meaningful).
int ReduceColors(const std::uint8_t* rgb, std::uint8_t* indices, int width, int height,
                 unsigned colours, RGBQUAD* palette);

// The palette ReduceColors would choose, without mapping pixels. Progress
// (stage, 4) after each of stages 0 to 3.
int ComputePalette(const std::uint8_t* rgb, int width, int height, unsigned colours,
                   RGBQUAD* palette);
