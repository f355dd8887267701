// The probe of a TIFF file (see image_probe.h), from the first directory:
// BitsPerSample and ExtraSamples for the samples, the ICC profile tag (34675)
// for the colour.
#pragma once

#include "imagelib/codecs/image_probe.h"

void ProbeTiff(ProbeSource& source, ProbeFor what, ImageProbe& probe);
