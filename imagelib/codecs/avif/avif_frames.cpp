/*
 * Plays an AVIF sequence frame by frame from bytes held in memory. OpenAVIFAnimation builds the
 * object and runs its Open, which parses the headers and fixes the canvas size; a caller gets the
 * object only if that succeeded, so the other methods can rely on a parsed decoder. Next then
 * decodes one frame, converts it to RGBA in a buffer kept between calls, and writes it as RGB over
 * the read background.
 */
#include "imagelib/codecs/avif/avif_frames.h"

#include <avif/avif.h>

#include <cmath>
#include <limits>
#include <new>
#include <utility>

#include "imagelib/codecs/read_background.h"
#include "imagelib/core/image_memory.h"

namespace {

struct DecoderDeleter {
  void operator()(avifDecoder* d) const { avifDecoderDestroy(d); }
};

class AvifAnimation final : public AnimationFrames {
 public:
  // `bytes` stay with the animation: the decoder reads them as it goes.
  explicit AvifAnimation(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  ~AvifAnimation() override {
    if (rgb_.pixels != nullptr) avifRGBImageFreePixels(&rgb_);
  }

  // Must succeed before any other method is used: frameCount, Next and Rewind dereference the
  // decoder made here.
  ImageError Open() {
    decoder_.reset(avifDecoderCreate());
    if (!decoder_) return kErrNoMemory;
    decoder_->ignoreExif = AVIF_TRUE;
    decoder_->ignoreXMP = AVIF_TRUE;
    if (const std::uint64_t limit = MaxImagePixels();
        limit != 0 && limit < decoder_->imageSizeLimit) {
      // The cast loses nothing, since the limit was just found to be below a 32-bit value. A limit
      // of 0 leaves libavif's own in place.
      decoder_->imageSizeLimit = static_cast<std::uint32_t>(limit);
    }
    if (avifDecoderSetIOMemory(decoder_.get(), bytes_.data(), bytes_.size()) != AVIF_RESULT_OK ||
        avifDecoderParse(decoder_.get()) != AVIF_RESULT_OK || decoder_->imageCount < 1) {
      return kErrInvalidAvif;
    }
    const avifImage& image = *decoder_->image;
    if ((image.transformFlags & (AVIF_TRANSFORM_IROT | AVIF_TRANSFORM_IMIR)) != 0) {
      return kErrUnsupportedFeature;
    }
    constexpr std::uint32_t kIntMax = std::numeric_limits<int>::max();
    if (image.width == 0 || image.height == 0 || image.width > kIntMax || image.height > kIntMax) {
      return kErrInvalidAvif;
    }
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
    return CheckImagePixels(width_, height_);
  }

  [[nodiscard]] int width() const override { return width_; }
  [[nodiscard]] int height() const override { return height_; }
  [[nodiscard]] int frameCount() const override { return decoder_->imageCount; }
  [[nodiscard]] int plays() const override { return 0; }

  ImageError Next(std::uint8_t* rgb, int* delayMs) override {
    // imageIndex is -1 before the first frame. With 3 frames it is 2 after the last, and 2 + 1 >=
    // 3 starts again; a still picture is decoded anew at each call.
    if (decoder_->imageIndex + 1 >= decoder_->imageCount) Rewind();
    const avifResult next = avifDecoderNextImage(decoder_.get());
    if (next == AVIF_RESULT_OUT_OF_MEMORY) return kErrNoMemory;
    if (next != AVIF_RESULT_OK) return kErrInvalidAvif;
    const avifImage* image = decoder_->image;
    // The caller's buffer is sized from width_ and height_, so a frame of another size would not
    // fit it.
    if (static_cast<int>(image->width) != width_ || static_cast<int>(image->height) != height_) {
      return kErrInvalidAvif;
    }
    // Allocated at the first frame and reused, which the size check above makes possible. Every
    // error return comes before the loop, so a failed call leaves `rgb` and `delayMs` untouched.
    if (rgb_.pixels == nullptr) {
      avifRGBImageSetDefaults(&rgb_, image);
      rgb_.format = AVIF_RGB_FORMAT_RGBA;
      rgb_.depth = 8;
      avifRGBImageAllocatePixels(&rgb_);
      if (rgb_.pixels == nullptr) return kErrNoMemory;
    }
    if (avifImageYUVToRGB(image, &rgb_) != AVIF_RESULT_OK) return kErrInvalidAvif;
    const ReadBackground background = CurrentReadBackground();
    for (int y = 0; y < height_; ++y) {
      const std::uint8_t* in = rgb_.pixels + static_cast<std::size_t>(y) * rgb_.rowBytes;
      for (int x = 0; x < width_; ++x, in += 4, rgb += 3) {
        rgb[0] = in[0];
        rgb[1] = in[1];
        rgb[2] = in[2];
        if (in[3] != 255) BlendPixel(rgb, in[3], background);
      }
    }
    *delayMs = static_cast<int>(std::lround(decoder_->imageTiming.duration * 1000.0));
    return kErrNone;
  }

  void Rewind() override { avifDecoderReset(decoder_.get()); }

 private:
  // Declared before the decoder, so destroyed after it: the decoder points into these bytes.
  std::vector<std::uint8_t> bytes_;
  std::unique_ptr<avifDecoder, DecoderDeleter> decoder_;
  avifRGBImage rgb_{};
  int width_ = 0;
  int height_ = 0;
};

}  // namespace

std::unique_ptr<AnimationFrames> OpenAVIFAnimation(std::vector<std::uint8_t> bytes,
                                                   ImageError* error) {
  std::unique_ptr<AvifAnimation> animation(new (std::nothrow) AvifAnimation(std::move(bytes)));
  if (!animation) {
    *error = kErrNoMemory;
    return nullptr;
  }
  *error = animation->Open();
  if (*error != kErrNone) return nullptr;
  return animation;
}
