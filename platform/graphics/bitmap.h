// Device-dependent bitmaps of 1, 8, 24 and 32 bits per pixel. A bitmap keeps
// its pixels in the layout of the device it was made for: 1 bit (0 black, 1
// white), 8 bits (indices into the system palette of a palette display), or
// 24/32 bits of colour.
#pragma once

#include <QImage>
#include <cstdint>
#include <memory>

#include "platform/graphics/graphics_object.h"

namespace platform {

class DeviceContext;

// What a new bitmap holds: black, or nothing defined yet for a caller that
// writes every pixel at once (clearing a large bitmap costs as much as filling it).
enum class BitmapContents { kBlack, kUndefined };

class Bitmap : public GraphicsObject {
 public:
  // A bitmap of 1, 8, 24 or 32 bits per pixel; null for other depths, sizes
  // that are not positive, pixels beyond the bitmap byte limit, or when
  // creation fails.
  [[nodiscard]] static std::unique_ptr<Bitmap> Create(
      int width, int height, int bitsPerPixel, BitmapContents contents = BitmapContents::kBlack);

  // A bitmap in the layout of what `dc` draws on: for a memory context, the
  // layout of the bitmap selected into it (a fresh memory context holds a
  // 1 x 1 monochrome bitmap, so its compatible bitmaps are monochrome); for any
  // other context, the device's depth. Its pixels start black unless asked
  // otherwise.
  [[nodiscard]] static std::unique_ptr<Bitmap> CreateCompatible(
      const DeviceContext& dc, int width, int height,
      BitmapContents contents = BitmapContents::kBlack);

  // A 24-bit bitmap over `rgb`, rows of width x 3 bytes (red, green, blue)
  // packed one after another, top row first: nothing is copied, so the
  // pixels, which another owner keeps, must outlive the bitmap. Null for a
  // size that is not positive or beyond the bitmap limits.
  [[nodiscard]] static std::unique_ptr<Bitmap> OverRgb(std::uint8_t* rgb, int width, int height);
  // A bitmap holding `pixels` (Format_RGB32, 32 bits, or Format_RGB888, 24);
  // null for a null image or another format.
  [[nodiscard]] static std::unique_ptr<Bitmap> Holding(QImage pixels);
  // The 1 x 1 monochrome bitmap every memory context starts with.
  static Bitmap* StockMonochrome();

  ~Bitmap();

  [[nodiscard]] int width() const { return pixels_.width(); }
  [[nodiscard]] int height() const { return pixels_.height(); }
  [[nodiscard]] int bitsPerPixel() const { return bitsPerPixel_; }
  [[nodiscard]] int planes() const { return 1; }

  // The pixels in the bitmap's own layout (Format_Mono, Format_Indexed8,
  // Format_RGB888 or Format_RGB32).
  [[nodiscard]] QImage& pixels() { return pixels_; }
  [[nodiscard]] const QImage& pixels() const { return pixels_; }

  // The pixels as they look now, as RGB32: 8-bit bitmaps through the current
  // system palette.
  [[nodiscard]] QImage ToRgb32() const;

  // The context this bitmap is selected into, if any.
  [[nodiscard]] DeviceContext* selectedInto() const { return selectedInto_; }

  static QImage::Format FormatForDepth(int bitsPerPixel);

 private:
  friend class DeviceContext;
  Bitmap(QImage pixels, int bitsPerPixel, bool stock);

  QImage pixels_;
  int bitsPerPixel_;
  DeviceContext* selectedInto_ = nullptr;
};

}  // namespace platform
