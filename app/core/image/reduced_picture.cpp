#include "app/core/image/reduced_picture.h"

#include <algorithm>

#include "imagelib/codecs/jpeg/jpeg_reader.h"
#include "imagelib/core/image_memory.h"

namespace {

// The reduced picture may be shown enlarged by up to 4/3 over its fitted
// size: it is on the screen only until the full-size one replaces it.
constexpr double kLeastOfFitted = 0.75;

}  // namespace

int ReducedPicture::JpegScaleEighths(int fullWidth, int fullHeight, int boxWidth, int boxHeight) {
  if (fullWidth <= 0 || fullHeight <= 0 || boxWidth <= 0 || boxHeight <= 0) return 8;
  const double fit = std::min({1.0, static_cast<double>(boxWidth) / fullWidth,
                               static_cast<double>(boxHeight) / fullHeight});
  // libjpeg-turbo's reduced transforms of a half, a quarter and an eighth
  // are its fast ones; 3/8 costs about as much as 1/2.
  for (int eighths : {1, 2, 4}) {
    if (eighths / 8.0 >= fit * kLeastOfFitted) return eighths;
  }
  return 8;
}

bool ReducedPicture::FullSize(const std::string& path, ImageTypeCode type, int* width,
                              int* height) {
  return type == kImageTypeJpeg && ReadJPEGSize(path.c_str(), width, height);
}

std::unique_ptr<ReducedPicture> ReducedPicture::Read(const std::string& path, ImageTypeCode type,
                                                     int boxWidth, int boxHeight) {
  int fullWidth = 0;
  int fullHeight = 0;
  if (!FullSize(path, type, &fullWidth, &fullHeight)) return nullptr;
  // A picture the full-size read refuses is not shown smaller either.
  if (CheckImagePixels(fullWidth, fullHeight) != kErrNone) return nullptr;
  const int eighths = JpegScaleEighths(fullWidth, fullHeight, boxWidth, boxHeight);
  if (eighths == 8) return nullptr;
  int width = 0;
  int height = 0;
  platform::UniqueBlock block(ReadJPEGScaled(path.c_str(), eighths, &width, &height));
  if (!block) return nullptr;
  std::unique_ptr<ReducedPicture> picture(new ReducedPicture);
  // Locked for as long as the picture lives; freeing the block ends it.
  picture->pixels_ = static_cast<const std::uint8_t*>(platform::BlockLock(block.get()));
  picture->block_ = std::move(block);
  picture->width_ = width;
  picture->height_ = height;
  picture->fullWidth_ = fullWidth;
  picture->fullHeight_ = fullHeight;
  return picture;
}
