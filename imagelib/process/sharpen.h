// The 3 x 3 Laplacian sharpening filter.
#pragma once

#include <cstdint>

// dst = src - k x (sum of the 8 neighbours - 8 x centre) per channel, with
// k = clamp(amount, 0, 100) x 0.005; edge pixels repeat the nearest row or
// column. dst is a second buffer of the same size and must not be src.
// Progress (row, height) after each row. 1 on success; 0 with kErrParameter or kErrCancelled.
int SharpenImage(const std::uint8_t* src, std::uint8_t* dst, int width, int height, int amount);
