// Red, green and blue from the four-component rows libjpeg delivers for CMYK
// and YCCK files (it turns YCCK into CMYK itself).
#pragma once

#include <cstdint>

// How a file stores its inks. Files with an Adobe APP14 marker store 255 minus
// the ink (the usual case: print and publishing tools write them so); other
// files store the ink itself.
enum class CmykConvention { Inverted, Plain };

// Converts `width` pixels of C, M, Y, K bytes into R, G, B bytes without a
// colour profile: each channel is (1 - ink) x (1 - black), rounded.
void CmykRowToRgb(const std::uint8_t* cmyk, std::uint8_t* rgb, int width,
                  CmykConvention convention);
