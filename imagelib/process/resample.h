// Bilinear resizing of 24-bit images.
#pragma once

#include <cstdint>

#include "imagelib/core/library_state.h"

// Resizes src into the caller's dstWidth x dstHeight x 3 bytes. Destination
// pixel 0 samples source pixel 0; each destination pixel reads at most four
// source pixels. Progress (row, dstHeight) after each row. 1 on success; 0 with
// kErrParameter (null buffer, bad size), kErrNoMemory or kErrCancelled (stopped, dst partly
// written).
int ResampleInto(const std::uint8_t* src, int srcWidth, int srcHeight, std::uint8_t* dst,
                 int dstWidth, int dstHeight);

// The same into a new unlocked image of dstWidth x dstHeight; null on failure.
[[nodiscard]] ImageHandle ResampleImage(const std::uint8_t* src, int srcWidth, int srcHeight,
                                        int dstWidth, int dstHeight);
