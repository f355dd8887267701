// Images on devices: 24-bit images become device bitmaps and are drawn onto
// contexts unscaled or stretched; device bitmaps, rectangles of contexts and
// bitmap resources come back as 24-bit images; palettes are chosen so that the
// transfers come out right on 256-colour displays. Every context, bitmap and
// palette a call acquires is released before it returns; a caller's palette
// and context stay selected as the caller left them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "imagelib/core/library_state.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/bitmap_resources.h"
#include "platform/graphics/device_context.h"
#include "platform/graphics/palette.h"

// A device bitmap compatible with the screen holding the image; null with
// kErrParameter (no pixels), kErrNoMemory, kErrDeviceContext, kErrRasterCaps, or
// kErrCompatibleBitmap when the bitmap cannot be made.
[[nodiscard]] std::unique_ptr<platform::Bitmap> ImageToDDB(const std::uint8_t* rgb, int width,
                                                           int height, platform::Palette* palette);

// A new 24-bit image of the bitmap, read through the screen context; width and
// height are set on success (0 otherwise). `palette` may be null.
[[nodiscard]] ImageHandle DDBToImage(const platform::Bitmap* bitmap, int* width, int* height,
                                     platform::Palette* palette);

// A new cx x cy 24-bit image copied from the rectangle at (x, y) of `hdc`.
[[nodiscard]] ImageHandle CaptureDC(platform::DeviceContext* hdc, int x, int y, int cx, int cy);

// The module's bitmap resource as a device bitmap; null with kErrResourceNotFound when there is
// none. A null module means the application's.
[[nodiscard]] std::unique_ptr<platform::Bitmap> LoadBitmapResource(
    const platform::ResourceModule* module, const platform::ResourceId& id,
    platform::Palette* palette = nullptr);

// Draws the top-left cx x cy part of the image unscaled with its top-left
// corner at (x, y). 1 when drawn.
int DrawImage(platform::DeviceContext* hdc, const std::uint8_t* rgb, int width, int height, int x,
              int y, int cx, int cy, platform::Palette* palette);

// Draws the whole image scaled into the rectangle (x, y, cx, cy), in the
// context's stretch mode. 1 when all rows were drawn.
int StretchDrawImage(platform::DeviceContext* hdc, const std::uint8_t* rgb, int width, int height,
                     int x, int y, int cx, int cy);

// ---- steps shared with the metafile and text renderers ----------------------

// A device bitmap compatible with the screen from a packed DIB of `dibBytes`
// bytes; colours go through `palette` (or a palette of the DIB's own colour
// table on a palette display).
[[nodiscard]] std::unique_ptr<platform::Bitmap> PackedDIBToBitmap(const void* dib,
                                                                  std::size_t dibBytes,
                                                                  platform::Palette* palette);

// A new unlocked block holding a bottom-up packed DIB of the bitmap at its own
// depth (with a colour table for 8 bits or fewer).
[[nodiscard]] platform::BlockHandle BitmapToPackedDIB(const platform::Bitmap* bitmap,
                                                      platform::Palette* palette);

// The body of DDBToImage with a given context: `hdc` must have RC_DI_BITMAP;
// on a palette device without `palette` the colours map through a snapshot of
// the first 255 system palette entries.
[[nodiscard]] ImageHandle BitmapToImage(const platform::Bitmap* bitmap,
                                        platform::DeviceContext* hdc, platform::Palette* palette,
                                        int* width, int* height);
