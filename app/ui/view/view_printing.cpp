/*
 * Prints one image by setting up a mapping from image pixels to page pixels and then drawing at 0,
 * 0 in image units. PrintImageOn opens the painter, wraps it in a printer context and passes that
 * to DrawImageForPrinter. There the placement fixes the extents and origin, after which the
 * display bitmap is copied or, failing that, the image draws itself stretched.
 */
#include "app/ui/view/view_printing.h"

#include <QPainter>

#include <QPrinter>
#include <algorithm>

#include "app/core/image/image_object.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/device_context.h"
#include "platform/graphics/pixel_transfer.h"

namespace {

// The depth printer contexts report: bitmaps made for a screen of another
// depth cannot be selected into them and take the stretching path instead.
constexpr int kPrinterBitsPerPixel = 32;

// False means nothing was copied, and the caller then tries stretching. Both selections are undone
// before returning, because the bitmap and palette must not stay selected in a context that goes
// away or is used further.
bool BlitDisplayBitmap(platform::DeviceContext& dc, CImageObject& image,
                       platform::Bitmap* displayBitmap, int w, int h) {
  std::unique_ptr<platform::DeviceContext> memory = platform::DeviceContext::CreateMemory(&dc);
  if (!memory) return false;
  platform::Bitmap* oldBitmap = memory->SelectBitmap(displayBitmap);
  if (oldBitmap == nullptr) return false;
  platform::Palette* palette = image.GetDisplayPalette();
  platform::Palette* oldPalette = nullptr;
  if (palette != nullptr) {
    oldPalette = dc.SelectPalette(palette, false);
    dc.RealizePalette();
  }
  const bool copied =
      platform::CopyArea(dc, 0, 0, w, h, memory.get(), 0, 0, platform::kRopSourceCopy);
  if (palette != nullptr) dc.SelectPalette(oldPalette, false);
  memory->SelectBitmap(oldBitmap);
  return copied;
}

}  // namespace

bool DrawImageForPrinter(platform::DeviceContext& dc, CImageObject& image,
                         platform::Bitmap* displayBitmap, const PrintPlacement& placement) {
  const ImageSize size = image.GetSize();
  const ImageSize resolution = image.GetResolution();
  if (displayBitmap == nullptr || size.cx < 1 || size.cy < 1 || resolution.cx < 1 ||
      resolution.cy < 1) {
    return false;
  }
  dc.SetMapMode(platform::MapMode::kIsotropic);
  // The picture's size on the page in device pixels.
  const QSize page = dc.deviceSize();
  // 300 pixels at 300 per inch on a 600 dpi printer give 600 device pixels.
  double across = static_cast<double>(size.cx) * dc.dpiX() / resolution.cx;
  double down = static_cast<double>(size.cy) * dc.dpiY() / resolution.cy;
  if (placement.fitToPage && across > 0 && down > 0) {
    // The tighter axis decides, and small pictures grow: 600 x 300 on a page of 4800 x 6400 is
    // scaled by 8 to 4800 x 2400.
    const double scale = std::min(page.width() / across, page.height() / down);
    across *= scale;
    down *= scale;
    dc.SetWindowExt(size.cx, size.cy);
    // A very thin picture could truncate to 0 here, which would leave the mapping without an
    // extent.
    dc.SetViewportExt(std::max(1, static_cast<int>(across)), std::max(1, static_cast<int>(down)));
  } else {
    // One inch of image pixels maps to one inch of device pixels, which gives the physical size
    // without using the picture's own extent.
    dc.SetWindowExt(resolution.cx, resolution.cy);
    dc.SetViewportExt(dc.dpiX(), dc.dpiY());
  }
  if (placement.centre) {
    // A picture larger than the page starts at its edge instead of at a negative origin, so its
    // top left part is what shows.
    dc.SetViewportOrg(std::max(0, static_cast<int>((page.width() - across) / 2)),
                      std::max(0, static_cast<int>((page.height() - down) / 2)));
  }

  if (dc.hasCaps(platform::RC_BITBLT | platform::RC_BITMAP64) &&
      BlitDisplayBitmap(dc, image, displayBitmap, size.cx, size.cy)) {
    return true;
  }
  if (dc.hasCaps(platform::RC_STRETCHDIB)) {
    return image.StretchDraw(&dc, {0, 0, size.cx, size.cy}) == kErrNone;
  }
  return false;
}

bool PrintImageOn(QPrinter& printer, CImageObject& image, platform::Bitmap* displayBitmap,
                  unsigned rasterCaps, const PrintPlacement& placement) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // Without it a PDF would hold the picture as a JPEG.
  painter.setRenderHint(QPainter::LosslessImageRendering);
  bool drawn = false;
  {
    // The inner block destroys the context before painter.end(), as it draws through that painter.
    auto dc = platform::DeviceContext::ForPainter(
        painter, {platform::DeviceKind::kPrinter, printer.width(), printer.height(),
                  printer.logicalDpiX(), printer.logicalDpiY(), kPrinterBitsPerPixel, rasterCaps});
    if (dc) drawn = DrawImageForPrinter(*dc, image, displayBitmap, placement);
  }
  painter.end();
  return drawn;
}
