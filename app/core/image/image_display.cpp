// The half of the image object that needs the graphics layer: the display
// palette, device bitmaps, drawing and bitmap resources, and the binding of
// the graphics steps to this process's graphics layer. krn links none of it.
#include <array>
#include <memory>

#include "app/core/image/image_graphics.h"
#include "app/core/image/image_object.h"
#include "app/core/image/image_object_parts.h"
#include "imagelib/process/color_reduction.h"
#include "imagelib/render/colour_profile_name.h"
#include "imagelib/render/device_rendering.h"
#include "imagelib/render/srgb_conversion.h"
#include "imagelib/render/wmf_reader.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/device_context.h"
#include "platform/graphics/display.h"
#include "platform/graphics/palette.h"

namespace {

using imageobject::FailureCode;
using imageobject::PixelLock;

// Handed over as a plain function pointer, so that code which only drops a palette need not know
// the graphics layer's type.
void DestroyPalette(platform::Palette* palette) { delete palette; }

// ReadWMF leaves its error in the library's state, so it is fetched at once, before another
// library call can replace it.
ImageHandle ReadMetafileInProcess(const char* path, int* width, int* height, int defaultWidth,
                                  int defaultHeight, COLORREF background, ImageError& code) {
  ImageHandle handle = ReadWMF(path, width, height, defaultWidth, defaultHeight, background);
  code = GetLastImageError();
  return handle;
}

// BindImageGraphics keeps only the address; this constant lives as long as the program, as the
// table must.
constexpr ImageGraphics kInProcessGraphics{
    .readMetafile = &ReadMetafileInProcess,
    .convertToSrgb = &ConvertToSrgb,
    .convertsToSrgb = &ConvertsToSrgb,
    .chromaticitiesProfile = &ChromaticitiesProfile,
    .colourProfileName = &ColourProfileName,
};

}  // namespace

void BindImageGraphicsInProcess() { BindImageGraphics(&kInProcessGraphics); }

// Computed on first use and kept until ForgetDisplayPalette. The object owns the palette, so the
// pointer dies with the next change of image; null when none could be made.
platform::Palette* CImageObject::GetDisplayPalette() {
  if (!paletteCurrent_) RebuildDisplayPalette();
  return palette_.get();
}

// A device without a palette of its own gets null, which also saves the cost of computing one.
platform::Palette* CImageObject::GetDisplayPaletteFor(const platform::DeviceContext& dc) {
  return dc.hasCaps(platform::RC_PALETTE) ? GetDisplayPalette() : nullptr;
}

// Works from the pixels under a lock held only for the computation, then turns the colours into a
// device palette. The flag is set first, so every way out counts as an attempt made.
void CImageObject::RebuildDisplayPalette() {
  // A palette that cannot be computed is not tried again for the same pixels.
  paletteCurrent_ = true;
  if (!HasImage()) {
    palette_.reset();
    return;
  }
  std::array<RGBQUAD, kDisplayPaletteColours> colours{};
  int computed = 0;
  {
    PixelLock lock(pixels_);
    if (lock.data() != nullptr) {
      computed =
          ComputePalette(lock.data(), width_, height_, kDisplayPaletteColours, colours.data());
    }
  }
  if (computed == 0) return;
  std::array<platform::PaletteEntry, kDisplayPaletteColours> entries{};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // RGBQUAD stores blue first and PaletteEntry red first, so the channels are copied by name and
    // not as a block.
    entries[i] = {colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue, 0};
  }
  // Nothing changes when the palette cannot be made.
  if (std::unique_ptr<platform::Palette> made = platform::Palette::Create(entries)) {
    // The deleter travels with the pointer, so image_object.cpp can reset the palette without
    // including the palette's header.
    palette_ = {made.release(), DisplayPaletteDeleter{&DestroyPalette}};
  }
}

// ---- devices -----------------------------------------------------------------

ImageError CImageObject::MakeDDB(std::unique_ptr<platform::Bitmap>& target,
                                 platform::Palette* palette) {
  if (!HasImage()) return kErrParameter;
  // The caller's palette wins; the image's own is computed only when the display works with one.
  // This comes before the lock below, as GetDisplayPalette takes its own.
  if (palette == nullptr && (platform::CurrentDisplay().rasterCaps & platform::RC_PALETTE) != 0) {
    palette = GetDisplayPalette();
  }
  PixelLock lock(pixels_);
  if (lock.data() == nullptr) return kErrNoMemory;
  std::unique_ptr<platform::Bitmap> bitmap = ImageToDDB(lock.data(), width_, height_, palette);
  if (!bitmap) return FailureCode();
  // The target is replaced only on success; after any error the caller still has its old bitmap.
  target = std::move(bitmap);
  return kErrNone;
}

// On a display without a palette the bitmap lies directly over the image's pixels and copies
// nothing. It must therefore not be used once Clear, Swap or Turn has raised the generation.
ImageError CImageObject::MakeScreenBitmap(std::unique_ptr<platform::Bitmap>& target) {
  if (!HasImage()) return kErrParameter;
  if ((platform::CurrentDisplay().rasterCaps & platform::RC_PALETTE) != 0) return MakeDDB(target);
  // The block does not move while it exists, so the bitmap needs no lock of
  // its own; the generation says when the block went.
  PixelLock lock(pixels_);
  if (lock.data() == nullptr) return kErrNoMemory;
  std::unique_ptr<platform::Bitmap> bitmap =
      platform::Bitmap::OverRgb(lock.data(), width_, height_);
  if (!bitmap) return kErrNoMemory;
  target = std::move(bitmap);
  return kErrNone;
}

ImageError CImageObject::Draw(platform::DeviceContext* dc, const ImageRect& rect,
                              platform::Palette* palette) {
  if (!HasImage() || dc == nullptr) return kErrParameter;
  // Fetched before the pixels are locked; it stays null for a device that takes no palette.
  if (palette == nullptr) palette = GetDisplayPaletteFor(*dc);
  PixelLock lock(pixels_);
  if (lock.data() == nullptr) return kErrNoMemory;
  DrawImage(dc, lock.data(), width_, height_, rect.left, rect.top, rect.Width(), rect.Height(),
            palette);
  return GetLastImageError();
}

// Unlike Draw it takes no palette and passes none on.
ImageError CImageObject::StretchDraw(platform::DeviceContext* dc, const ImageRect& rect) {
  if (!HasImage() || dc == nullptr) return kErrParameter;
  PixelLock lock(pixels_);
  if (lock.data() == nullptr) return kErrNoMemory;
  StretchDrawImage(dc, lock.data(), width_, height_, rect.left, rect.top, rect.Width(),
                   rect.Height());
  return GetLastImageError();
}

// The old image goes first, so a failure leaves the object empty. On success the type stays
// unknown and the path empty, since no file stands behind the pixels.
ImageError CImageObject::LoadFromBitmapResource(const platform::ResourceId& id) {
  Clear();
  std::unique_ptr<platform::Bitmap> bitmap = LoadBitmapResource(nullptr, id);
  if (!bitmap) return FailureCode();
  int width = 0;
  int height = 0;
  ImageHandle handle = DDBToImage(bitmap.get(), &width, &height, nullptr);
  const ImageError code = GetLastImageError();
  bitmap.reset();
  // No pixels must never come back as success, so a missing error code becomes kErrInternal.
  if (handle == nullptr) return code != kErrNone ? code : kErrInternal;
  // The object owns the block from here on; Clear or the destructor frees it.
  pixels_ = handle;
  width_ = width;
  height_ = height;
  return code;
}
