/*
 * Draws a line of text into a 24-bit image by letting the platform render it in black and white
 * off screen, then recolouring and pasting the result. A request by face name and size becomes a
 * font description and goes on to the drawer that takes one. That drawer measures and renders the
 * text, reads it back through the screen context, swaps the ink for the wanted colour and blends
 * the pixels with the background as key. The rectangle fill stands apart and shares just the pixel
 * addressing and progress reporting.
 */
#include "imagelib/render/text_rendering.h"

#include <algorithm>
#include <memory>

#include "imagelib/core/library_call.h"
#include "imagelib/render/device_rendering.h"
#include "imagelib/render/selection_guards.h"
#include "platform/graphics/device_context.h"

using render_internal::BitmapSelection;
using render_internal::FontSelection;

namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;

// Rows are packed with three bytes a pixel and no padding: x 2, y 1 in an image 10 wide gives (10
// + 2) * 3 = 36. The arithmetic is in long long so that large images do not overflow an int.
std::size_t PixelIndex(long long x, long long y, long long width) {
  return static_cast<std::size_t>((y * width + x) * 3);
}

}  // namespace

int DrawTextOnImage(std::uint8_t* rgb, int width, int height, const char* text,
                    const char* faceName, int size, int x, int y, COLORREF colour) {
  LibraryCall call;
  int logicalHeight = size;
  {
    std::unique_ptr<platform::DeviceContext> memory =
        platform::DeviceContext::CreateMemory(nullptr);
    if (!memory) {
      call.Fail(kErrDeviceContext);
      return 0;
    }
    // The size is in device pixels while the font request takes logical units, so it is sent
    // through the context's mapping as the y of a point.
    QPoint point(0, size);
    memory->DeviceToLogical(&point, 1);
    logicalHeight = point.y();
  }
  platform::LogicalFont request;
  request.height = logicalHeight;
  request.weight = 400;
  request.charSet = platform::kAnsiCharset;
  request.quality = platform::kDefaultQuality;
  request.pitchAndFamily = platform::kFamilyModern;  // default pitch
  request.faceName = faceName != nullptr ? faceName : "";
  const std::unique_ptr<platform::Font> font = platform::Font::Create(request);
  if (!font) {
    call.Fail(kErrCreateFont);
    return 0;
  }
  const platform::LogicalFont description = font->description();
  const int result = DrawTextWithFont(rgb, width, height, text, &description, x, y, colour);
  // The inner call leaves its own error; passing it on makes it the outcome of this call too.
  call.Fail(GetLastImageError());
  return result;
}

int DrawTextWithFont(std::uint8_t* rgb, int width, int height, const char* text,
                     const platform::LogicalFont* logFont, int x, int y, COLORREF colour) {
  LibraryCall call;
  if (rgb == nullptr) {
    call.Fail(kErrParameter);
    return 0;
  }
  // Text starting beyond the right or bottom edge cannot touch the image, so it succeeds undrawn.
  // A start exactly on the edge goes on and is clipped to nothing by BlendImage.
  if (x > width || y > height) return 1;
  if (logFont == nullptr) {
    call.Fail(kErrParameter);
    return 0;
  }
  if (text == nullptr) return 1;

  // The bitmap holds two colours, so the text is drawn in one and keyed out by the other. Black
  // text needs a white background: with white ink on black, recolouring the ink to black would
  // make it equal to the key and the paste would drop it. For red, the ink is white and becomes
  // red, and black is the key. The mask ignores the unused high byte.
  const bool blackText = (colour & 0xFFFFFF) == kBlack;
  const COLORREF background = blackText ? kWhite : kBlack;
  const COLORREF ink = blackText ? kBlack : kWhite;

  std::unique_ptr<platform::Bitmap> bitmap;
  int textWidth = 0;
  int textHeight = 0;
  {
    std::unique_ptr<platform::DeviceContext> memory =
        platform::DeviceContext::CreateMemory(nullptr);
    if (!memory) {
      call.Fail(kErrDeviceContext);
      return 0;
    }
    std::unique_ptr<platform::Font> font = platform::Font::Create(*logFont);
    if (!font) {
      call.Fail(kErrCreateFont);
      return 0;
    }
    // Declared after the font, so on an early return the font is deselected before it is
    // destroyed.
    FontSelection fontSelection(*memory, font.get());
    if (!fontSelection.ok()) {
      call.Fail(kErrDeviceContext);
      return 0;
    }
    // Measured with the font already selected, since the extent depends on it and sets the
    // bitmap's size.
    const QSize extent = memory->MeasureText(text);
    textWidth = extent.width();
    textHeight = extent.height();
    // An empty line leaves nothing to paste.
    if (textWidth <= 0 || textHeight <= 0) return 1;
    // The fresh memory context holds a monochrome bitmap, so this one is too.
    bitmap = platform::Bitmap::CreateCompatible(*memory, textWidth, textHeight);
    if (!bitmap) {
      call.Fail(kErrDeviceContext);
      return 0;
    }
    BitmapSelection bitmapSelection(*memory, bitmap.get());
    if (!bitmapSelection.ok()) {
      call.Fail(kErrDeviceContext);
      return 0;
    }
    const std::unique_ptr<platform::Brush> brush = platform::Brush::CreateSolid(background);
    if (!brush) {
      call.Fail(kErrDeviceContext);
      return 0;
    }
    // The fill supplies the background, because transparent mode makes TextOut paint the glyphs
    // alone.
    memory->FillRect(QRect(0, 0, textWidth, textHeight), *brush);
    memory->SetBackgroundColour(background);
    memory->SetTextColour(ink);
    memory->SetBackgroundMode(platform::BackgroundMode::kTransparent);
    memory->TextOut(0, 0, text);
    // The bitmap must be out of the memory context before its bits are read back below. The
    // guards' destructors then find nothing left to restore.
    bitmapSelection.Release();
    fontSelection.Release();
  }

  ImageHandle textImage = nullptr;
  {
    std::unique_ptr<platform::DeviceContext> screen = platform::DeviceContext::Screen();
    if (!screen) {
      call.Fail(kErrDeviceContext);
      return 0;
    }
    int w = 0;
    int h = 0;
    textImage = BitmapToImage(bitmap.get(), screen.get(), nullptr, &w, &h);
    if (textImage == nullptr) {
      call.Fail(GetLastImageError());
      return 0;
    }
  }
  bitmap.reset();
  // Owns the block on every path from here. It is declared before the lock so that the block is
  // unlocked before it is freed.
  const platform::UniqueBlock owned(textImage);
  const platform::BlockLockGuard lock(owned.get());
  if (!lock) {
    call.Fail(kErrNoMemory);
    return 0;
  }
  auto* pixels = lock.as<std::uint8_t>();
  ReplaceColor(pixels, textWidth, textHeight, ink, colour);
  // ReplaceColor returns nothing, so the last error is the one sign that it failed or was stopped.
  if (GetLastImageError() != kErrNone) {
    call.Fail(GetLastImageError());
    return 0;
  }
  // At opacity 1.0 the ink pixels replace the target's outright, and clipping to the image happens
  // in there.
  if (BlendImage(rgb, width, height, pixels, textWidth, textHeight, x, y, 1.0, background) == 0) {
    call.Fail(kErrNoMemory);
    return 0;
  }
  return 1;
}

int FillImageRect(std::uint8_t* rgb, int width, int height, int x, int y, int w, int h,
                  COLORREF colour) {
  LibraryCall call;
  if (rgb == nullptr) {
    call.Fail(kErrParameter);
    return 0;
  }
  // Only a rectangle wholly inside the image is filled; one reaching past any
  // edge (negative corners and sizes included) fills nothing.
  if (x < 0 || y < 0 || w < 0 || h < 0 || static_cast<long long>(x) + w > width ||
      static_cast<long long>(y) + h > height) {
    return 1;
  }
  // The colour is split once; pixels are stored red first, the same order as the low bytes of a
  // COLORREF.
  const std::uint8_t r = RedOf(colour), g = GreenOf(colour), b = BlueOf(colour);
  for (int row = 0; row < h; ++row) {
    std::uint8_t* p = rgb + PixelIndex(x, y + row, width);
    for (int col = 0; col < w; ++col, p += 3) {
      p[0] = r;
      p[1] = g;
      p[2] = b;
    }
    // Stopping here leaves the rows already filled in their new colour.
    if (!call.Progress(static_cast<unsigned>(row + 1), h)) return 0;
  }
  return 1;
}

int BlendImage(std::uint8_t* dst, int dstWidth, int dstHeight, const std::uint8_t* src,
               int srcWidth, int srcHeight, int x, int y, double opacity, COLORREF key) {
  LibraryCall call;
  if (dst == nullptr || src == nullptr || dst == src) {
    call.Fail(kErrParameter);
    return 0;
  }
  if (opacity > 1.0) opacity = 1.0;
  // Written as a negated comparison so that a NaN opacity also becomes 0.
  if (!(opacity >= 0.0)) opacity = 0.0;
  // The paste is clipped in target coordinates, in long long so that x + srcWidth cannot overflow.
  // With x -5, a source 20 wide and a target 100 wide, left is 0 and right is 15, and the first
  // source column read is 0 - (-5) = 5. A source wholly outside leaves an empty range and
  // succeeds.
  const long long left = std::clamp<long long>(std::max<long long>(x, 0), 0, std::max(dstWidth, 0));
  const long long right =
      std::clamp<long long>(static_cast<long long>(x) + srcWidth, 0, std::max(dstWidth, 0));
  const long long top = std::clamp<long long>(std::max<long long>(y, 0), 0, std::max(dstHeight, 0));
  const long long bottom =
      std::clamp<long long>(static_cast<long long>(y) + srcHeight, 0, std::max(dstHeight, 0));
  const int rows = bottom > top ? static_cast<int>(bottom - top) : 0;
  const std::uint8_t kr = RedOf(key), kg = GreenOf(key), kb = BlueOf(key);
  for (long long row = top; row < bottom; ++row) {
    for (long long col = left; col < right; ++col) {
      const std::uint8_t* s = src + PixelIndex(col - x, row - y, srcWidth);
      if (s[0] == kr && s[1] == kg && s[2] == kb) continue;
      std::uint8_t* d = dst + PixelIndex(col, row, dstWidth);
      for (int c = 0; c < 3; ++c) {
        // The fraction is cut off, not rounded. A target of 200 and a source of 100 at opacity
        // 0.25 give 150 + 25 = 175.
        d[c] = static_cast<std::uint8_t>(d[c] * (1.0 - opacity) + s[c] * opacity);
      }
    }
    if (!call.Progress(static_cast<unsigned>(row - top + 1), rows)) return 0;
  }
  return 1;
}

void ReplaceColor(std::uint8_t* rgb, int width, int height, COLORREF from, COLORREF to) {
  LibraryCall call;
  if (rgb == nullptr) {
    call.Fail(kErrParameter);
    return;
  }
  const std::uint8_t fr = RedOf(from), fg = GreenOf(from), fb = BlueOf(from);
  const std::uint8_t tr = RedOf(to), tg = GreenOf(to), tb = BlueOf(to);
  for (int row = 0; row < height; ++row) {
    std::uint8_t* p = rgb + PixelIndex(0, row, width);
    for (int col = 0; col < width; ++col, p += 3) {
      // The match is exact on all three channels, so a near shade is left as it is.
      if (p[0] == fr && p[1] == fg && p[2] == fb) {
        p[0] = tr;
        p[1] = tg;
        p[2] = tb;
      }
    }
    if (!call.Progress(static_cast<unsigned>(row + 1), height)) return;
  }
}
