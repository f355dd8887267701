// The probe of a JPEG file (see image_probe.h): the colour profile of its
// APP2 "ICC_PROFILE" segments, joined in the order of their numbers, and the
// EXIF block of its first "Exif" APP1 segment.
#pragma once

#include "imagelib/codecs/image_probe.h"

void ProbeJpeg(ProbeSource& source, ProbeFor what, ImageProbe& probe);
