#include "imagelib/render/wmf_reader.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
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

// ReadWMF reports steps 0 to 3 against this total: at the start, once the file is loaded, once the
// background is filled and once the records are played.
constexpr int kStages = 4;
// The whole metafile may be 8 bytes shorter than its header says.
constexpr std::size_t kToleratedShortfall = 8;

// A picture of more than 4 million pixels is drawn by bands of rows, a
// sixteenth of it each (a million pixels at least): each band costs its
// 32-bit bitmap and its 24-bit copy, and every band plays the whole
// metafile, so there are at most 16. A test may ask for smaller bands. A
// band is played with the target moved up by its top, so a shape cut by a
// band's edge is rasterized from the cut, and a pixel of its edge may fall
// the other way than in the whole picture.
constexpr std::int64_t kMostWholePixels = std::int64_t{1} << 22;
constexpr std::int64_t kLeastBandPixels = std::int64_t{1} << 20;
constexpr std::int64_t kMostBands = 16;
std::atomic<int> g_bandRowsForTesting{0};

int MetafileBandRows(int width, int height) {
  const int forTesting = g_bandRowsForTesting.load();
  if (forTesting > 0) return forTesting;
  const std::int64_t pixels = std::int64_t{width} * height;
  if (pixels <= kMostWholePixels) return height;
  const std::int64_t band = std::max(pixels / kMostBands, kLeastBandPixels);
  // Whole multiples of 8 rows, so that hatched and pattern brushes (8 x 8,
  // laid from the bitmap's corner) keep their place from band to band.
  const std::int64_t rows = band / std::max(width, 1) / 8 * 8;
  return static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(rows, 8), height));
}

using byteorder::GetLE16;
using byteorder::GetLE32;

// Reads the 22 bytes field by field at their file offsets, because the struct in memory may be
// padded and the file is little-endian. The bounds are signed: 0xFFFF becomes -1.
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

// Fills `out` from the file. On failure `out` may be partly filled, so it is to be used only after
// kErrNone.
ImageError LoadMetafile(const char* path, LoadedMetafile& out) {
  CodecFile file;
  if (!file.Open(path, "rb")) return kErrOpenFile;
  std::uint8_t key[4];
  if (!file.ReadExact(key, sizeof key)) return kErrReadFile;
  long start = 0;
  // Without the key, the four bytes just read already belong to the metafile header, so start
  // stays 0 and the seek below goes back over them.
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
  // The size field counts 16-bit words and includes the header, so 256 means 512 bytes from start.
  // It is doubled in 64 bits because a large count would overflow 32.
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
  // A lock may fail for an empty block; the playability check below then gets an empty span to
  // judge.
  if (!lock && bytes != 0) return kErrNoMemory;
  if (!file.Seek(start, SEEK_SET)) return kErrReadFile;
  const std::size_t got = bytes != 0 ? file.Read(lock.data(), static_cast<std::size_t>(bytes)) : 0;
  // The read must be complete or exactly 8 bytes short. With 978 bytes available, declared sizes
  // of 978 and 986 pass, while 980 is refused.
  if (got != bytes && got + kToleratedShortfall != bytes) return kErrReadFile;
  // Playback is bounded by what was read, not by the declared size, which may reach 8 bytes
  // further.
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
  // The bounds may run in either direction, hence the absolute difference. A span of 2880 at 1440
  // units per inch and 96 dpi gives 96 * 2880 / 1440 = 192 pixels. The division cuts down, so a
  // span of 10 gives 960 / 1440 = 0.
  const auto spanX = static_cast<unsigned>(std::abs(int(header.right) - int(header.left)));
  const auto spanY = static_cast<unsigned>(std::abs(int(header.bottom) - int(header.top)));
  return PixelSize{dpiX * spanX / header.unitsPerInch, dpiY * spanY / header.unitsPerInch};
}

FitRect FitContent(FitRect rect, int cx, int cy) {
  // Content without a width or height has no aspect to keep, and the divisions below need both to
  // be non-zero.
  if (cx == 0 || cy == 0) return rect;
  const long long w = static_cast<long long>(rect.right) - rect.left;
  const long long h = static_cast<long long>(rect.bottom) - rect.top;
  // Compares w / h with cx / cy by cross-multiplying, which avoids rounding. A 200 x 100 rectangle
  // with 50 x 50 content is too wide (10000 > 5000): the fitted width is 100, left becomes 50 and
  // right 150.
  if (w * cy > h * cx) {
    const long long fitted = h * cx / cy;
    rect.left = static_cast<int>((static_cast<long long>(rect.left) + rect.right - fitted) / 2);
    // Measured from the new left edge, so the width is exactly the fitted one even when centring
    // rounds.
    rect.right = static_cast<int>(rect.left + fitted);
  } else {
    // The rectangle is too tall or already has the right aspect; in the latter case fitted equals
    // h and nothing moves.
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

  FitRect target{0, 0, renderWidth, renderHeight};
  if (natural.width != 0 && natural.height != 0) {
    target = FitContent(target, static_cast<int>(natural.width), static_cast<int>(natural.height));
  }
  std::optional<platform::MetafileFrame> frame;
  if (metafile.isPlaceable) {
    frame = platform::MetafileFrame{metafile.placeable.left, metafile.placeable.top,
                                    metafile.placeable.right, metafile.placeable.bottom};
  }
  std::unique_ptr<platform::DeviceContext> memory =
      platform::DeviceContext::CreateMemory(screen.get());
  if (!memory) return kErrDeviceContext;
  const platform::BlockLockGuard lock(metafile.block.get());
  const std::span<const std::uint8_t> records(lock.as<std::uint8_t>(), metafile.bytes);

  // The rows from `top` on, `rows` of them, as a 24-bit image of their own:
  // the whole picture played into a bitmap of those rows, the target moved
  // up by `top`.
  const auto renderBand = [&](int top, int rows, ImageHandle& band) -> ImageError {
    std::unique_ptr<platform::Bitmap> bitmap =
        platform::Bitmap::CreateCompatible(*screen, renderWidth, rows);
    if (!bitmap) return kErrCompatibleBitmap;
    {
      BitmapSelection selection(*memory, bitmap.get());
      if (!selection.ok()) return kErrCompatibleBitmap;
      const std::unique_ptr<platform::Brush> brush = platform::Brush::CreateSolid(background);
      if (!brush) return kErrDeviceContext;
      memory->FillRect(QRect(0, 0, renderWidth, rows), *brush);
      platform::PlayMetafile(*memory, records,
                             QRect(target.left, target.top - top, target.right - target.left,
                                   target.bottom - target.top),
                             frame);
    }
    band = BitmapToImage(bitmap.get(), screen.get(), nullptr, nullptr, nullptr);
    return band != nullptr ? kErrNone : GetLastImageError();
  };

  if (!call.Progress(2, kStages)) return kErrCancelled;
  const int bandRows = MetafileBandRows(renderWidth, renderHeight);
  if (bandRows >= renderHeight) {
    ImageHandle image = nullptr;
    if (const ImageError error = renderBand(0, renderHeight, image); error != kErrNone) {
      return error;
    }
    if (!call.Progress(3, kStages)) {
      platform::BlockFree(image);
      return kErrCancelled;
    }
    rendered = {image, renderWidth, renderHeight};
    return kErrNone;
  }
  // A large picture is drawn a band of rows at a time into its 24-bit block:
  // that block and one band are all it takes, where a bitmap of the whole
  // picture and its 24-bit copy took more than twice the picture.
  const auto rowBytes = static_cast<std::size_t>(renderWidth) * 3;
  platform::UniqueBlock whole(
      platform::BlockAlloc(rowBytes * static_cast<std::size_t>(renderHeight)));
  if (!whole) return kErrNoMemory;
  {
    const platform::BlockLockGuard out(whole.get());
    if (!out) return kErrNoMemory;
    for (int top = 0; top < renderHeight; top += bandRows) {
      const int rows = std::min(bandRows, renderHeight - top);
      ImageHandle handle = nullptr;
      if (const ImageError error = renderBand(top, rows, handle); error != kErrNone) return error;
      const platform::UniqueBlock band(handle);
      const platform::BlockLockGuard in(band.get());
      if (!in) return kErrNoMemory;
      std::copy_n(in.as<std::uint8_t>(), rowBytes * static_cast<std::size_t>(rows),
                  out.as<std::uint8_t>() + rowBytes * static_cast<std::size_t>(top));
    }
  }
  if (!call.Progress(3, kStages)) return kErrCancelled;
  rendered = {whole.release(), renderWidth, renderHeight};
  return kErrNone;
}

}  // namespace

void SetMetafileBandRowsForTesting(int rows) { g_bandRowsForTesting.store(rows); }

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
