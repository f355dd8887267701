// The probe of a BMP file (see image_probe.h): a 32-bit file with an alpha
// mask (version 4 and 5 headers), or 64 bits a pixel.
#pragma once

#include "imagelib/codecs/image_probe.h"

void ProbeBmp(ProbeSource& source, ProbeFor what, ImageProbe& probe);
