// Reducing a 24-bit picture to a small size with every source pixel
// counted (area averaging, through Qt's smooth scaling), so that a picture
// made many times smaller keeps its look instead of the few pixels that a
// sampling scale would pick.
#pragma once

#include <cstdint>
#include <vector>

// `rgb` holds width x height packed red, green, blue pixels. The picture
// fitted into a box of `box` x `box` pixels, keeping its proportions (never
// enlarged, each side at least 1), as packed rows of red, green and blue;
// `outWidth` and `outHeight` get its size. Empty for an empty picture or a
// box below 1.
[[nodiscard]] std::vector<std::uint8_t> ReduceToFit(const std::uint8_t* rgb, int width, int height,
                                                    int box, int& outWidth, int& outHeight);
