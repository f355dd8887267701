/*
 * Makes bitmaps of 1, 8, 24 or 32 bits per pixel on top of QImage. The factories check their input
 * and return null on failure, and the private constructor only stores what they pass. Depth and
 * image format must agree, since ToRgb32 picks its conversion by depth. Eight-bit bitmaps hold
 * palette indexes, whose colours are taken from the system palette again at each conversion.
 */
#include "platform/graphics/bitmap.h"

#include "platform/graphics/device_context.h"
#include "platform/graphics/display.h"
#include "platform/graphics/graphics_faults.h"

namespace platform {
namespace {

// Largest width or height of a bitmap.
constexpr int kMaxDimension = 1 << 20;

QList<QRgb> MonochromeTable() { return {qRgb(0, 0, 0), qRgb(255, 255, 255)}; }

QList<QRgb> SystemColourTable() {
  const SystemPaletteEntries entries = SystemPaletteSnapshot();
  QList<QRgb> table;
  table.reserve(kSystemPaletteSize);
  for (const PaletteEntry& e : entries) table.push_back(qRgb(e.red, e.green, e.blue));
  return table;
}

// Rows are rounded up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, so (72 + 31) / 32 *
// 4 = 12 bytes. The arithmetic is done in long long because width times depth times height can
// exceed an int.
bool WithinByteLimit(int width, int height, int bitsPerPixel) {
  const long long rowBytes = (static_cast<long long>(width) * bitsPerPixel + 31) / 32 * 4;
  return rowBytes * height <= graphics_internal::BitmapByteLimit();
}

}  // namespace

QImage::Format Bitmap::FormatForDepth(int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1: return QImage::Format_Mono;
    case 8: return QImage::Format_Indexed8;
    case 24: return QImage::Format_RGB888;
    case 32: return QImage::Format_RGB32;
    default: return QImage::Format_Invalid;
  }
}

Bitmap::Bitmap(QImage pixels, int bitsPerPixel, bool stock)
    : GraphicsObject(stock), pixels_(std::move(pixels)), bitsPerPixel_(bitsPerPixel) {}

Bitmap::~Bitmap() = default;

// Takes over an image already in one of the two direct-colour formats. Others give null rather
// than being converted.
std::unique_ptr<Bitmap> Bitmap::Holding(QImage pixels) {
  if (pixels.isNull()) return nullptr;
  if (pixels.format() == QImage::Format_RGB32) {
    return std::unique_ptr<Bitmap>(new Bitmap(std::move(pixels), 32, false));
  }
  if (pixels.format() == QImage::Format_RGB888) {
    return std::unique_ptr<Bitmap>(new Bitmap(std::move(pixels), 24, false));
  }
  return nullptr;
}

// Draws straight into the caller's memory: QImage neither copies nor frees it, so `rgb` must hold
// width * 3 * height bytes and outlive the bitmap.
std::unique_ptr<Bitmap> Bitmap::OverRgb(std::uint8_t* rgb, int width, int height) {
  if (rgb == nullptr || width <= 0 || height <= 0 || width > kMaxDimension ||
      height > kMaxDimension || !WithinByteLimit(width, height, 24)) {
    return nullptr;
  }
  // The row length is passed explicitly because the rows are packed; QImage would otherwise assume
  // rows padded to 4 bytes, 12 instead of 9 for a width of 3.
  QImage pixels(rgb, width, height, static_cast<qsizetype>(width) * 3, QImage::Format_RGB888);
  if (pixels.isNull()) return nullptr;
  return std::unique_ptr<Bitmap>(new Bitmap(std::move(pixels), 24, false));
}

std::unique_ptr<Bitmap> Bitmap::Create(int width, int height, int bitsPerPixel,
                                       BitmapContents contents) {
  const QImage::Format format = FormatForDepth(bitsPerPixel);
  if (format == QImage::Format_Invalid) return nullptr;
  if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) return nullptr;
  if (!WithinByteLimit(width, height, bitsPerPixel)) return nullptr;
  // Comes after the argument checks, so only a call that was otherwise acceptable reaches the
  // injected failure.
  if (graphics_internal::ShouldFail(GraphicsCall::kCreateBitmap)) return nullptr;
  QImage pixels(width, height, format);
  if (pixels.isNull()) return nullptr;
  if (bitsPerPixel == 1) pixels.setColorTable(MonochromeTable());
  if (bitsPerPixel == 8) pixels.setColorTable(SystemColourTable());
  // For other contents the pixels stay uninitialised, and the caller must draw over them all.
  if (contents == BitmapContents::kBlack) pixels.fill(0);
  return std::unique_ptr<Bitmap>(new Bitmap(std::move(pixels), bitsPerPixel, false));
}

std::unique_ptr<Bitmap> Bitmap::CreateCompatible(const DeviceContext& dc, int width, int height,
                                                 BitmapContents contents) {
  int depth = dc.bitsPerPixel();
  // A memory context takes the depth of the bitmap selected into it, which may differ from the
  // depth of the context itself.
  if (dc.kind() == DeviceKind::kMemory && dc.selectedBitmap() != nullptr) {
    depth = dc.selectedBitmap()->bitsPerPixel();
  }
  return Create(width, height, depth, contents);
}

// One shared 1 by 1 black bitmap, made on first use and never deleted; callers must not delete it.
Bitmap* Bitmap::StockMonochrome() {
  static Bitmap* const stock = [] {
    QImage pixels(1, 1, QImage::Format_Mono);
    pixels.setColorTable(MonochromeTable());
    pixels.fill(0);
    return new Bitmap(std::move(pixels), 1, true);
  }();
  return stock;
}

QImage Bitmap::ToRgb32() const {
  if (bitsPerPixel_ == 8) {
    // Shares the pixels until the colour table is set, which detaches the copy and leaves the
    // table of `pixels_` as it was.
    QImage copy = pixels_;
    copy.setColorTable(SystemColourTable());
    return copy.convertToFormat(QImage::Format_RGB32);
  }
  return pixels_.convertToFormat(QImage::Format_RGB32);
}

}  // namespace platform
