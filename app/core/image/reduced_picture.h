// A picture read smaller than it is, so that the whole of it can be shown
// fitted into a window while the full-size picture is still being read. It
// is for the screen only: saving, printing and copying use the full-size
// picture, which replaces it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/core/image/image_types.h"
#include "platform/memory_block.h"

class ReducedPicture {
 public:
  // The picture of `path` (read as `type`) reduced to about its size fitted
  // into boxWidth x boxHeight pixels (JpegScaleEighths). Null when the type
  // has no reduced read (only JPEG has one), when the picture fits at more
  // than two thirds of its own size (a reduced read would save little), and
  // when it cannot be read or is past the pixel limit.
  [[nodiscard]] static std::unique_ptr<ReducedPicture> Read(const std::string& path,
                                                            ImageTypeCode type, int boxWidth,
                                                            int boxHeight);

  // The reduced pixels: Width() x Height() of 3 bytes (red, green, blue),
  // top row first.
  [[nodiscard]] const std::uint8_t* Pixels() const { return pixels_; }
  [[nodiscard]] int Width() const { return width_; }
  [[nodiscard]] int Height() const { return height_; }
  // The size of the whole picture, which the reduced one stands for.
  [[nodiscard]] int FullWidth() const { return fullWidth_; }
  [[nodiscard]] int FullHeight() const { return fullHeight_; }

  // The size of the picture of `path` (read as `type`) from its headers, for
  // the types Read reads; false when it has none.
  [[nodiscard]] static bool FullSize(const std::string& path, ImageTypeCode type, int* width,
                                     int* height);

  // The eighths of its size (1, 2 or 4; 8 for none of them) a JPEG of
  // fullWidth x fullHeight is read at to be shown fitted into the box: the
  // least that is three quarters of the fitted size or more.
  [[nodiscard]] static int JpegScaleEighths(int fullWidth, int fullHeight, int boxWidth,
                                            int boxHeight);

  ReducedPicture(const ReducedPicture&) = delete;
  ReducedPicture& operator=(const ReducedPicture&) = delete;
  ~ReducedPicture() = default;

 private:
  ReducedPicture() = default;

  platform::UniqueBlock block_;
  const std::uint8_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int fullWidth_ = 0;
  int fullHeight_ = 0;
};
