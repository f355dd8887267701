// Row-order and left-right turns of images, in place.
#pragma once

#include <cstdint>

// Reverses the order of `rows` rows of `bytesPerRow` bytes each. Progress
// (2i, rows) after exchanging row i. 1 on success; 0 with kErrParameter, kErrNoMemory or
// kErrCancelled (stopped, buffer partly turned).
int FlipImageVertical(std::uint8_t* buffer, int bytesPerRow, int rows);

// Mirrors each row of a 24-bit image left to right. Progress (row, height)
// after each row. 1 on success; 0 with kErrParameter, kErrNoMemory or kErrCancelled.
int MirrorImage(std::uint8_t* rgb, int width, int height);
