/*
 * Picks the frame reader for the image type, loads the whole file and moves its bytes into that
 * reader. Null stands for every failure alike, and the error code is not passed on.
 */
#include "app/core/image/image_animation.h"

#include <cstdint>
#include <vector>

#include "imagelib/codecs/avif/avif_frames.h"
#include "imagelib/codecs/gif/gif_frames.h"
#include "imagelib/codecs/jxl/jxl_frames.h"
#include "imagelib/codecs/webp/webp_frames.h"
#include "imagelib/codecs/whole_file.h"

std::unique_ptr<AnimationFrames> OpenImageAnimation(const std::string& path, ImageTypeCode type) {
  using Open = std::unique_ptr<AnimationFrames> (*)(std::vector<std::uint8_t>, ImageError*);
  const Open open = type == kImageTypeGif    ? OpenGifAnimation
                    : type == kImageTypeWebp ? OpenWebPAnimation
                    : type == kImageTypeAvif ? OpenAVIFAnimation
                    : type == kImageTypeJxl  ? OpenJXLAnimation
                                             : nullptr;
  // Types without animations leave before the file is read.
  if (open == nullptr) return nullptr;
  std::vector<std::uint8_t> bytes;
  if (ReadWholeFile(path.c_str(), bytes) != kErrNone) return nullptr;
  ImageError error = kErrNone;
  std::unique_ptr<AnimationFrames> frames = open(std::move(bytes), &error);
  // A single frame is a still picture, so it counts as no animation.
  if (!frames || frames->frameCount() < 2) return nullptr;
  return frames;
}
