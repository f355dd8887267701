/*
 * Moves 24-bit images between memory and device contexts, with a packed DIB as the form in
 * between. On the way out, ImageToDDB wraps the pixels in a DIB, PackedDIBToBitmap turns that into
 * a device bitmap, and DrawImage copies the bitmap through a memory context; StretchDrawImage
 * hands the DIB straight to the device. On the way in, CaptureDC and DDBToImage go through
 * BitmapToImage, which reads the bitmap into a DIB and decodes that. A function that calls another
 * passes the nested error code on. Locals are declared so that selections and locks end before the
 * objects they refer to.
 */
#include "imagelib/render/device_rendering.h"

#include <cstring>
#include <span>

#include "imagelib/core/library_call.h"
#include "imagelib/process/dib_header.h"
#include "imagelib/process/dib_palette.h"
#include "imagelib/process/packed_dib.h"
#include "imagelib/render/selection_guards.h"
#include "platform/graphics/display.h"
#include "platform/graphics/pixel_transfer.h"

using render_internal::BitmapSelection;
using render_internal::MakePalette;
using render_internal::PaletteSelection;

namespace {

// Where the rows of a packed DIB start: after the header and its colour table
// (n entries for 8 bits or fewer), or after the header, biClrUsed entries and
// the bit-field masks for deeper DIBs. 0 when the DIB is too short for it.
std::size_t BitsOffset(const BITMAPINFOHEADER& header, std::size_t dibBytes) {
  // A 16-bit DIB with a 40-byte header, biClrUsed 0 and BI_BITFIELDS gives 40 + 0 + 12 = 52.
  std::size_t offset = header.biSize;
  if (header.biBitCount <= 8) {
    offset += 4 * static_cast<std::size_t>(DIBColourTableEntries(header));
  } else {
    offset += 4 * static_cast<std::size_t>(header.biClrUsed);
    if (header.biCompression == BI_BITFIELDS) offset += 12;
  }
  // An offset equal to dibBytes passes and leaves no row bytes; 0 makes PackedDIBToBitmap skip the
  // creation and report kErrCompatibleBitmap.
  return offset <= dibBytes ? offset : 0;
}

// Run first by the calls that report a size, so that their failure exits leave 0 in the caller's
// variables; either pointer may be null.
void ZeroSize(int* width, int* height) {
  if (width != nullptr) *width = 0;
  if (height != nullptr) *height = 0;
}

}  // namespace

std::unique_ptr<platform::Bitmap> PackedDIBToBitmap(const void* dib, std::size_t dibBytes,
                                                    platform::Palette* palette) {
  LibraryCall call;
  if (dib == nullptr || dibBytes < kDIBHeaderBytes) {
    call.Fail(kErrParameter);
    return nullptr;
  }
  std::unique_ptr<platform::DeviceContext> screen = platform::DeviceContext::Screen();
  if (!screen) {
    call.Fail(kErrDeviceContext);
    return nullptr;
  }
  if (!screen->hasCaps(platform::RC_DI_BITMAP)) {
    call.Fail(kErrRasterCaps);
    return nullptr;
  }
  const BITMAPINFOHEADER header = LoadDIBHeader(dib);
  // biClrUsed wins when it is set, otherwise the depth decides: 8 bits give 256, and 24 bits give
  // 16777216, which the limit of 256 below rules out. Depths of 32 and more count as 0.
  const std::uint64_t colours = header.biClrUsed != 0
                                    ? header.biClrUsed
                                    : (header.biBitCount < 32 ? 1ull << header.biBitCount : 0);
  const std::size_t offset = BitsOffset(header, dibBytes);
  const auto* bytes = static_cast<const std::uint8_t*>(dib);

  std::unique_ptr<platform::Palette> own;
  platform::Palette* chosen = palette;
  // The DIB's own colours are used only without a caller's palette, on a palette device, and when
  // the whole table lies inside the buffer: 256 colours need 1024 bytes after the header.
  if (chosen == nullptr && colours <= 256 && screen->hasCaps(platform::RC_PALETTE) &&
      kDIBHeaderBytes + 4 * colours <= dibBytes) {
    own = MakePalette(PaletteFromColourTable(dib, static_cast<unsigned>(colours)));
    chosen = own.get();
  }
  std::unique_ptr<platform::Bitmap> bitmap;
  {
    // The inner scope puts the screen's previous palette back before own is destroyed at return. A
    // null chosen selects nothing.
    const PaletteSelection selection(*screen, chosen);
    if (offset != 0) {
      bitmap = platform::CreateBitmapFromDib(
          *screen, std::span<const std::uint8_t>(bytes, offset),
          std::span<const std::uint8_t>(bytes + offset, dibBytes - offset));
    }
  }
  // A bitmap the device refuses is a failure the caller must hear of.
  if (!bitmap) call.Fail(kErrCompatibleBitmap);
  return bitmap;
}

// The pixels go into a temporary packed DIB that stays locked while PackedDIBToBitmap reads it; a
// null palette leaves the choice of colours to that call.
std::unique_ptr<platform::Bitmap> ImageToDDB(const std::uint8_t* rgb, int width, int height,
                                             platform::Palette* palette) {
  LibraryCall call;
  if (rgb == nullptr) {
    call.Fail(kErrParameter);
    return nullptr;
  }
  platform::UniqueBlock dib(ImageToDIB(rgb, width, height));
  if (!dib) {
    // ImageToDIB has left the reason behind; handing it to Fail makes it the error of this call as
    // well.
    call.Fail(GetLastImageError());
    return nullptr;
  }
  // Declared after dib, so the lock ends before the block is freed.
  const platform::BlockLockGuard lock(dib.get());
  if (!lock) {
    call.Fail(kErrNoMemory);
    return nullptr;
  }
  std::unique_ptr<platform::Bitmap> bitmap =
      PackedDIBToBitmap(lock.data(), platform::BlockSize(dib.get()), palette);
  if (!bitmap) call.Fail(GetLastImageError());
  return bitmap;
}

// Reads in two passes. The first, without a pixel buffer, has the header and colour table filled
// in within a small block; the second fetches the rows once the block has grown by the image size.
// The caller owns the returned handle.
platform::BlockHandle BitmapToPackedDIB(const platform::Bitmap* bitmap,
                                        platform::Palette* palette) {
  LibraryCall call;
  if (bitmap == nullptr) {
    call.Fail(kErrParameter);
    return nullptr;
  }
  // The default palette stands in for null, so BitmapToImage can pass null for a device without
  // palettes.
  platform::Palette* chosen = palette != nullptr ? palette : platform::Palette::Default();
  BITMAPINFOHEADER header{};
  header.biSize = kDIBHeaderBytes;
  header.biWidth = bitmap->width();
  header.biHeight = bitmap->height();
  header.biPlanes = 1;
  // Planes are folded into the depth: 4 planes of 1 bit become 4 bits, and the table then takes 16
  // entries of 4 bytes, 64 in all.
  header.biBitCount = static_cast<std::uint16_t>(bitmap->planes() * bitmap->bitsPerPixel());
  header.biCompression = BI_RGB;
  const std::size_t tableBytes =
      header.biBitCount <= 8 ? (std::size_t{1} << header.biBitCount) * 4 : 0;
  const std::size_t infoBytes = kDIBHeaderBytes + tableBytes;

  std::unique_ptr<platform::DeviceContext> screen = platform::DeviceContext::Screen();
  if (!screen) {
    call.Fail(kErrDeviceContext);
    return nullptr;
  }
  const PaletteSelection selection(*screen, chosen);

  platform::UniqueBlock block(platform::BlockAlloc(infoBytes));
  if (!block) {
    call.Fail(kErrNoMemory);
    return nullptr;
  }
  std::size_t imageBytes = 0;
  {
    const platform::BlockLockGuard lock(block.get());
    if (!lock) {
      call.Fail(kErrNoMemory);
      return nullptr;
    }
    StoreDIBHeader(lock.data(), header);
    // The empty span in place of the rows asks for the header and table only; a result of 0 means
    // failure.
    if (platform::ReadBitmapBits(*screen, *bitmap, 0, bitmap->height(), {},
                                 std::span<std::uint8_t>(lock.as<std::uint8_t>(), infoBytes)) ==
        0) {
      call.Fail(kErrDeviceBits);
      return nullptr;
    }
    header = LoadDIBHeader(lock.data());
    imageBytes = header.biSizeImage;
    // Without a reported size it is worked out from rows padded to 32 bits: 5 pixels of 24 bits
    // are 120 bits, 120 + 31 rounds down to 128, so a row takes 16 bytes.
    if (imageBytes == 0) {
      imageBytes =
          ((static_cast<std::size_t>(header.biWidth) * header.biBitCount + 31) & ~std::size_t{31}) /
          8 * static_cast<std::size_t>(header.biHeight);
    }
  }
  // The first lock has ended by now, since resizing may move the block. On failure, block keeps
  // the old handle and frees it at return; on success the old handle is released without being
  // freed, because grown replaces it.
  platform::BlockHandle grown = platform::BlockRealloc(block.get(), infoBytes + imageBytes);
  if (grown == nullptr) {
    call.Fail(kErrNoMemory);
    return nullptr;
  }
  (void)block.release();
  block.reset(grown);
  {
    // Locked anew, as the address from the first pass may no longer hold after the resize.
    const platform::BlockLockGuard lock(block.get());
    if (!lock) {
      call.Fail(kErrNoMemory);
      return nullptr;
    }
    auto* bytes = lock.as<std::uint8_t>();
    if (platform::ReadBitmapBits(*screen, *bitmap, 0, bitmap->height(),
                                 std::span<std::uint8_t>(bytes + infoBytes, imageBytes),
                                 std::span<std::uint8_t>(bytes, infoBytes)) == 0) {
      call.Fail(kErrDeviceBits);
      return nullptr;
    }
  }
  // The second lock ended with its scope, so the handle leaves unlocked.
  return block.release();
}

// hdc serves only for the capability checks; the bits are read through a screen context that
// BitmapToPackedDIB opens itself. That call also refuses a null bitmap.
ImageHandle BitmapToImage(const platform::Bitmap* bitmap, platform::DeviceContext* hdc,
                          platform::Palette* palette, int* width, int* height) {
  LibraryCall call;
  ZeroSize(width, height);
  if (hdc == nullptr || !hdc->hasCaps(platform::RC_DI_BITMAP)) {
    call.Fail(kErrRasterCaps);
    return nullptr;
  }
  // Kept at function level because the palette must outlive its selection inside
  // BitmapToPackedDIB.
  std::unique_ptr<platform::Palette> snapshot;
  platform::Palette* chosen = palette;
  if (chosen == nullptr && hdc->hasCaps(platform::RC_PALETTE)) {
    // The first 255 entries only: the last one, white, is left out.
    platform::PaletteEntry entries[255];
    const int count = platform::GetSystemPaletteEntries(0, 255, entries);
    snapshot = platform::Palette::Create(
        std::span<const platform::PaletteEntry>(entries, static_cast<std::size_t>(count)));
    chosen = snapshot.get();
  }
  platform::UniqueBlock dib(BitmapToPackedDIB(bitmap, chosen));
  if (!dib) {
    call.Fail(GetLastImageError());
    return nullptr;
  }
  const platform::BlockLockGuard lock(dib.get());
  if (!lock) {
    call.Fail(kErrNoMemory);
    return nullptr;
  }
  // Collected in locals first, so the caller's width and height stay 0 until the image exists.
  int w = 0;
  int h = 0;
  ImageHandle image = PackedDIBToImage(lock.data(), platform::BlockSize(dib.get()), &w, &h);
  if (image == nullptr) {
    call.Fail(GetLastImageError());
    return nullptr;
  }
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
  return image;
}

// The screen is opened before bitmap is checked, so when no screen context can be had, even a null
// bitmap is reported as kErrDeviceContext.
ImageHandle DDBToImage(const platform::Bitmap* bitmap, int* width, int* height,
                       platform::Palette* palette) {
  LibraryCall call;
  ZeroSize(width, height);
  std::unique_ptr<platform::DeviceContext> screen = platform::DeviceContext::Screen();
  if (!screen) {
    call.Fail(kErrDeviceContext);
    return nullptr;
  }
  if (bitmap == nullptr) {
    call.Fail(kErrParameter);
    return nullptr;
  }
  ImageHandle image = BitmapToImage(bitmap, screen.get(), palette, width, height);
  if (image == nullptr) call.Fail(GetLastImageError());
  return image;
}

// Copies the rectangle into a bitmap selected in a memory context, then has BitmapToImage turn
// that bitmap into pixels.
ImageHandle CaptureDC(platform::DeviceContext* hdc, int x, int y, int cx, int cy) {
  LibraryCall call;
  if (hdc == nullptr || cx == 0 || cy == 0) {
    call.Fail(kErrParameter);
    return nullptr;
  }
  if (!hdc->hasCaps(platform::RC_BITBLT | platform::RC_BITMAP64)) {
    call.Fail(kErrRasterCaps);
    return nullptr;
  }
  std::unique_ptr<platform::DeviceContext> memory = platform::DeviceContext::CreateMemory(hdc);
  if (!memory) {
    call.Fail(kErrDeviceContext);
    return nullptr;
  }
  std::unique_ptr<platform::Bitmap> bitmap = platform::Bitmap::CreateCompatible(*hdc, cx, cy);
  if (!bitmap) {
    call.Fail(kErrCompatibleBitmap);
    return nullptr;
  }
  {
    // The scope takes the bitmap out of the memory context before BitmapToImage reads it.
    BitmapSelection selection(*memory, bitmap.get());
    if (!selection.ok()) {
      call.Fail(kErrCompatibleBitmap);
      return nullptr;
    }
    if (!platform::CopyArea(*memory, 0, 0, cx, cy, hdc, x, y, platform::kRopSourceCopy)) {
      call.Fail(kErrBlockTransfer);
      return nullptr;
    }
  }
  ImageHandle image = BitmapToImage(bitmap.get(), hdc, nullptr, nullptr, nullptr);
  if (image == nullptr) call.Fail(GetLastImageError());
  return image;
}

std::unique_ptr<platform::Bitmap> LoadBitmapResource(const platform::ResourceModule* module,
                                                     const platform::ResourceId& id,
                                                     platform::Palette* palette) {
  LibraryCall call;
  const std::optional<std::vector<std::uint8_t>> dib = platform::LoadBitmapResourceDib(
      module != nullptr ? *module : platform::ResourceModule::Application(), id);
  // A resource too short for a header is reported like a missing one.
  if (!dib || dib->size() < kDIBHeaderBytes) {
    call.Fail(kErrResourceNotFound);
    return nullptr;
  }
  const BITMAPINFOHEADER header = LoadDIBHeader(dib->data());
  const std::uint32_t colours = DIBColourTableEntries(header);
  // Summed in 64 bits, so a huge biSize cannot wrap round and pass the check below. A 40-byte
  // header with 16 colours puts the rows at 40 + 64 = 104.
  const std::uint64_t bitsAt = std::uint64_t{header.biSize} + 4ull * colours;
  if (header.biSize < kDIBHeaderBytes || bitsAt > dib->size()) {
    call.Fail(kErrResourceNotFound);
    return nullptr;
  }
  std::unique_ptr<platform::Palette> own;
  if (colours != 0 &&
      kDIBHeaderBytes + 4ull * std::min<std::uint32_t>(colours, 256) <= dib->size()) {
    // Made for a DIB with a colour table whatever the display, unlike in PackedDIBToBitmap, but
    // selected only when the caller gives no palette.
    own = MakePalette(PaletteFromColourTable(dib->data(), colours));
  }
  std::unique_ptr<platform::DeviceContext> screen = platform::DeviceContext::Screen();
  if (!screen) {
    call.Fail(kErrDeviceContext);
    return nullptr;
  }
  std::unique_ptr<platform::Bitmap> bitmap;
  {
    // The selection ends with this scope, while own is still alive.
    const PaletteSelection selection(*screen, palette != nullptr ? palette : own.get());
    const auto at = static_cast<std::size_t>(bitsAt);
    bitmap = platform::CreateBitmapFromDib(
        *screen, std::span<const std::uint8_t>(dib->data(), at),
        std::span<const std::uint8_t>(dib->data() + at, dib->size() - at));
  }
  if (!bitmap) call.Fail(kErrCompatibleBitmap);
  return bitmap;
}

int DrawImage(platform::DeviceContext* hdc, const std::uint8_t* rgb, int width, int height, int x,
              int y, int cx, int cy, platform::Palette* palette) {
  LibraryCall call;
  if (rgb == nullptr || hdc == nullptr) {
    call.Fail(kErrParameter);
    return 0;
  }
  std::unique_ptr<platform::Bitmap> bitmap = ImageToDDB(rgb, width, height, palette);
  if (!bitmap) {
    call.Fail(GetLastImageError());
    return 0;
  }
  if (!hdc->hasCaps(platform::RC_BITBLT | platform::RC_BITMAP64)) {
    call.Fail(kErrRasterCaps);
    return 0;
  }
  platform::Palette* chosen = palette != nullptr ? palette : platform::Palette::Default();
  // The target and the memory context get the same palette, so that colour indices mean the same
  // on both sides of the copy.
  const PaletteSelection targetPalette(*hdc, chosen);
  std::unique_ptr<platform::DeviceContext> memory = platform::DeviceContext::CreateMemory(hdc);
  if (!memory) {
    call.Fail(kErrDeviceContext);
    return 0;
  }
  const PaletteSelection memoryPalette(*memory, chosen);
  // Declared last and so undone first: the bitmap leaves the memory context before either of them
  // is destroyed.
  const BitmapSelection selection(*memory, bitmap.get());
  if (!selection.ok()) {
    call.Fail(kErrGetDIBits);
    return 0;
  }
  if (!platform::CopyArea(*hdc, x, y, cx, cy, memory.get(), 0, 0, platform::kRopSourceCopy)) {
    call.Fail(kErrBlockTransfer);
    return 0;
  }
  return 1;
}

// Needs no device bitmap or memory context, as the device scales directly from the locked DIB.
int StretchDrawImage(platform::DeviceContext* hdc, const std::uint8_t* rgb, int width, int height,
                     int x, int y, int cx, int cy) {
  LibraryCall call;
  if (hdc == nullptr || rgb == nullptr) {
    call.Fail(kErrParameter);
    return 0;
  }
  if (!hdc->hasCaps(platform::RC_STRETCHDIB)) {
    call.Fail(kErrRasterCaps);
    return 0;
  }
  platform::UniqueBlock dib(ImageToDIB(rgb, width, height));
  if (!dib) {
    call.Fail(GetLastImageError());
    return 0;
  }
  const platform::BlockLockGuard lock(dib.get());
  if (!lock) {
    call.Fail(kErrNoMemory);
    return 0;
  }
  // A 24-bit DIB has no colour table here, so its rows start right after the header.
  const auto* bytes = lock.as<std::uint8_t>();
  const std::size_t size = platform::BlockSize(dib.get());
  const int rows = platform::DrawDibBits(
      *hdc, x, y, cx, cy, 0, 0, width, height,
      std::span<const std::uint8_t>(bytes + kDIBHeaderBytes, size - kDIBHeaderBytes),
      std::span<const std::uint8_t>(bytes, kDIBHeaderBytes), platform::DibColourUse::kColours,
      platform::kRopSourceCopy);
  // The count is of source rows, not rows on the device: an image of 100 rows squeezed into cy =
  // 50 must still give 100.
  if (rows != height) {
    // The platform drew less than the image; callers only see the error code.
    call.Fail(kErrBlockTransfer);
    return 0;
  }
  return 1;
}
