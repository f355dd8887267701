#include "imagelib/render/wmf_reader.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <span>

#include "imagelib/core/codec_file.h"
#include "imagelib/core/image_memory.h"
#include "imagelib/core/library_call.h"
#include "imagelib/core/reader_entry.h"
#include "imagelib/render/device_rendering.h"
#include "imagelib/render/selection_guards.h"
#include "platform/byte_order.h"
#include "platform/graphics/device_context.h"
#include "platform/graphics/metafile_player.h"

using render_internal::BitmapSelection;

namespace {

constexpr int kStages = 4;
// The whole metafile may be 8 bytes shorter than its header says.
constexpr std::size_t kToleratedShortfall = 8;

using byteorder::GetLE16;
using byteorder::GetLE32;

PlaceableHeader DecodePlaceable(const std::uint8_t* b) {
  PlaceableHeader h;
  h.key = GetLE32(b);
  h.handle = GetLE16(b + 4);
  h.left = static_cast<std::int16_t>(GetLE16(b + 6));
  h.top = static_cast<std::int16_t>(GetLE16(b + 8));
  h.right = static_cast<std::int16_t>(GetLE16(b + 10));
  h.bottom = static_cast<std::int16_t>(GetLE16(b + 12));
  h.unitsPerInch = GetLE16(b + 14);
  h.reserved = GetLE32(b + 16);
  h.checksum = GetLE16(b + 20);
  return h;
}

// The metafile as loaded: its records, the placeable header (zero-filled when
// there is none) and whether there was one.
struct LoadedMetafile {
  platform::UniqueBlock block;
  std::size_t bytes = 0;  // of the block, read from the file
  PlaceableHeader placeable;
  bool isPlaceable = false;
};

ImageError LoadMetafile(const char* path, LoadedMetafile& out) {
  CodecFile file;
  if (!file.Open(path, "rb")) return kErrOpenFile;
  std::uint8_t key[4];
  if (!file.ReadExact(key, sizeof key)) return kErrReadFile;
  long start = 0;
  if (GetLE32(key) == kPlaceableKey) {
    std::uint8_t header[kPlaceableHeaderBytes];
    if (!file.Seek(0, SEEK_SET) || !file.ReadExact(header, sizeof header)) return kErrReadFile;
    out.placeable = DecodePlaceable(header);
    out.isPlaceable = true;
    start = static_cast<long>(kPlaceableHeaderBytes);
  }
  std::uint8_t meta[platform::kMetafileHeaderBytes];
  if (!file.Seek(start, SEEK_SET) || !file.ReadExact(meta, sizeof meta)) return kErrReadFile;
  const std::uint16_t type = GetLE16(meta);
  if (type != 1 && type != 2) return kErrReadFile;
  const std::uint64_t bytes = std::uint64_t{GetLE32(meta + 6)} * 2;
  // A size the file cannot hold would be refused once read; it is refused
  // before anything that large is allocated.
  const long long length = file.Length();
  if (length < 0 || bytes > static_cast<std::uint64_t>(length - start) + kToleratedShortfall) {
    return kErrReadFile;
  }
  out.block.reset(platform::BlockAlloc(static_cast<std::size_t>(bytes)));
  if (!out.block) return kErrNoMemory;
  const platform::BlockLockGuard lock(out.block.get());
  if (!lock && bytes != 0) return kErrNoMemory;
  if (!file.Seek(start, SEEK_SET)) return kErrReadFile;
  const std::size_t got = bytes != 0 ? file.Read(lock.data(), static_cast<std::size_t>(bytes)) : 0;
  if (got != bytes && got + kToleratedShortfall != bytes) return kErrReadFile;
  out.bytes = got;
  // Records that do not make a metafile cannot be played: that is an
  // unreadable file, not an empty success.
  if (!platform::IsPlayableMetafile(std::span<const std::uint8_t>(lock.as<std::uint8_t>(), got))) {
    return kErrReadFile;
  }
  return kErrNone;
}

}  // namespace

PixelSize NaturalSize(const PlaceableHeader& header, unsigned dpiX, unsigned dpiY) {
  if (header.unitsPerInch == 0) return {};
  const auto spanX = static_cast<unsigned>(std::abs(int(header.right) - int(header.left)));
  const auto spanY = static_cast<unsigned>(std::abs(int(header.bottom) - int(header.top)));
  return PixelSize{dpiX * spanX / header.unitsPerInch, dpiY * spanY / header.unitsPerInch};
}

FitRect FitContent(FitRect rect, int cx, int cy) {
  if (cx == 0 || cy == 0) return rect;
  const long long w = static_cast<long long>(rect.right) - rect.left;
  const long long h = static_cast<long long>(rect.bottom) - rect.top;
  if (w * cy > h * cx) {
    const long long fitted = h * cx / cy;
    rect.left = static_cast<int>((static_cast<long long>(rect.left) + rect.right - fitted) / 2);
    rect.right = static_cast<int>(rect.left + fitted);
  } else {
    const long long fitted = w * cy / cx;
    rect.top = static_cast<int>((static_cast<long long>(rect.top) + rect.bottom - fitted) / 2);
    rect.bottom = static_cast<int>(rect.top + fitted);
  }
  return rect;
}

namespace {

ImageError Render(LibraryCall& call, const char* path, int defaultWidth, int defaultHeight,
                  COLORREF background, DecodedImage& rendered) {
  if (!call.Progress(0, kStages)) return kErrCancelled;

  std::unique_ptr<platform::DeviceContext> screen = platform::DeviceContext::Screen();
  if (!screen) return kErrDeviceContext;
  LoadedMetafile metafile;
  if (const ImageError loaded = LoadMetafile(path, metafile); loaded != kErrNone) return loaded;
  if (!call.Progress(1, kStages)) return kErrCancelled;

  const PixelSize natural = NaturalSize(metafile.placeable, static_cast<unsigned>(screen->dpiX()),
                                        static_cast<unsigned>(screen->dpiY()));
  int renderWidth = 0;
  int renderHeight = 0;
  if (natural.width != 0 && natural.height != 0) {
    renderWidth = static_cast<int>(natural.width);
    renderHeight = static_cast<int>(natural.height);
  } else if (natural.width == 0 && natural.height == 0) {
    renderWidth = defaultWidth;
    renderHeight = defaultHeight;
  } else {
    return kErrMetafileSize;
  }
  // A placeable header can ask for millions of pixels a side.
  if (const ImageError limit = CheckImagePixels(renderWidth, renderHeight); limit != kErrNone) {
    return limit;
  }

  std::unique_ptr<platform::DeviceContext> memory =
      platform::DeviceContext::CreateMemory(screen.get());
  if (!memory) return kErrDeviceContext;
  std::unique_ptr<platform::Bitmap> bitmap =
      platform::Bitmap::CreateCompatible(*screen, renderWidth, renderHeight);
  if (!bitmap) return kErrCompatibleBitmap;
  {
    BitmapSelection selection(*memory, bitmap.get());
    if (!selection.ok()) return kErrCompatibleBitmap;
    {
      const std::unique_ptr<platform::Brush> brush = platform::Brush::CreateSolid(background);
      if (!brush) return kErrDeviceContext;
      memory->FillRect(QRect(0, 0, renderWidth, renderHeight), *brush);
    }
    if (!call.Progress(2, kStages)) return kErrCancelled;

    FitRect target{0, 0, renderWidth, renderHeight};
    if (natural.width != 0 && natural.height != 0) {
      target =
          FitContent(target, static_cast<int>(natural.width), static_cast<int>(natural.height));
    }
    std::optional<platform::MetafileFrame> frame;
    if (metafile.isPlaceable) {
      frame = platform::MetafileFrame{metafile.placeable.left, metafile.placeable.top,
                                      metafile.placeable.right, metafile.placeable.bottom};
    }
    const platform::BlockLockGuard lock(metafile.block.get());
    platform::PlayMetafile(
        *memory, std::span<const std::uint8_t>(lock.as<std::uint8_t>(), metafile.bytes),
        QRect(target.left, target.top, target.right - target.left, target.bottom - target.top),
        frame);
    if (!call.Progress(3, kStages)) return kErrCancelled;
  }

  ImageHandle image = BitmapToImage(bitmap.get(), screen.get(), nullptr, nullptr, nullptr);
  if (image == nullptr) return GetLastImageError();
  rendered = {image, renderWidth, renderHeight};
  return kErrNone;
}

}  // namespace

// Unlike the readers of files, this one takes no width or height to be
// given: they are filled in when they are.
ImageHandle ReadWMF(const char* path, int* width, int* height, int defaultWidth, int defaultHeight,
                    COLORREF background) {
  LibraryCall call;
  if (width != nullptr) *width = 0;
  if (height != nullptr) *height = 0;
  if (path == nullptr) {
    call.Fail(kErrParameter);
    return nullptr;
  }
  DecodedImage rendered;
  const ImageError error = Render(call, path, defaultWidth, defaultHeight, background, rendered);
  if (error != kErrNone) {
    call.Fail(error);
    return nullptr;
  }
  if (width != nullptr) *width = rendered.width;
  if (height != nullptr) *height = rendered.height;
  return rendered.image;
}
