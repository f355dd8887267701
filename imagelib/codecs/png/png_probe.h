// The probe of a PNG file (see image_probe.h): IHDR's colour type and depth
// and a tRNS chunk before the image data for the samples; the iCCP chunk,
// inflated, and the cHRM chunk for the colour.
#pragma once

#include "imagelib/codecs/image_probe.h"

void ProbePng(ProbeSource& source, ProbeFor what, ImageProbe& probe);
