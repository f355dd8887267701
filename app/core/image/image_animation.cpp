#include "app/core/image/image_animation.h"

#include <cstdint>
#include <vector>

#include "imagelib/codecs/gif/gif_frames.h"
#include "imagelib/codecs/webp/webp_frames.h"
#include "imagelib/codecs/whole_file.h"

std::unique_ptr<AnimationFrames> OpenImageAnimation(const std::string& path, ImageTypeCode type) {
  if (type != kImageTypeGif && type != kImageTypeWebp) return nullptr;
  std::vector<std::uint8_t> bytes;
  if (ReadWholeFile(path.c_str(), bytes) != kErrNone) return nullptr;
  ImageError error = kErrNone;
  std::unique_ptr<AnimationFrames> frames = type == kImageTypeGif
                                                ? OpenGifAnimation(std::move(bytes), &error)
                                                : OpenWebPAnimation(std::move(bytes), &error);
  if (!frames || frames->frameCount() < 2) return nullptr;
  return frames;
}
