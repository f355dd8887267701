// The probe of a TGA file (see image_probe.h): alpha bits in the image
// descriptor of a 32-bit file.
#pragma once

#include "imagelib/codecs/image_probe.h"

void ProbeTga(ProbeSource& source, ProbeFor what, ImageProbe& probe);
