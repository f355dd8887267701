// The probe of a GIF file (see image_probe.h): the transparency flag of a
// graphic control extension before the first image, and whether it holds
// more than one.
#pragma once

#include "imagelib/codecs/image_probe.h"

void ProbeGif(ProbeSource& source, ProbeFor what, ImageProbe& probe);
