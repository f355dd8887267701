// Printing the document's image at its physical size: one image pixel covers
// as much of the page as the image's own resolution gives it, so an image of
// 300 x 300 pixels at 300 dots per inch fills one square inch.
#pragma once

#include "platform/graphics/raster_caps.h"

class CImageObject;
class QPrinter;

// How the picture sits on the page: at its physical size from the top left
// (the default), or as large as the page allows, and in the page's middle.
struct PrintPlacement {
  bool fitToPage = false;
  bool centre = false;
};

namespace platform {
class Bitmap;
class DeviceContext;
}  // namespace platform

// Draws the image onto the printer context `dc` (whose pixels per inch are
// the device's): the display bitmap by a block transfer when the device can
// take one, else the image's pixels stretched; true when something was
// drawn. Nothing is drawn without a display bitmap or without a size and
// resolution of at least 1.
bool DrawImageForPrinter(platform::DeviceContext& dc, CImageObject& image,
                         platform::Bitmap* displayBitmap, const PrintPlacement& placement = {});

// Prints one page on `printer` (a paper printer, a PDF file or a preview)
// through a context with the printer's resolution and `rasterCaps`. False
// when the page could not be started or nothing was drawn.
bool PrintImageOn(QPrinter& printer, CImageObject& image, platform::Bitmap* displayBitmap,
                  unsigned rasterCaps = platform::kTrueColourRasterCaps,
                  const PrintPlacement& placement = {});
