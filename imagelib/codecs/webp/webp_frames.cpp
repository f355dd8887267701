/*
 * Plays an animated WebP held in memory as a run of 24-bit frames. OpenWebPAnimation vets the
 * header and the canvas size, then moves the bytes into a WebPAnimation, whose Open builds the
 * decoder over them. Each Next takes one composed RGBA canvas, blends it over the read background
 * and turns its end time into a delay, starting over after the last frame. Open has to succeed
 * before Next or Rewind, which use the decoder unchecked.
 */
#include "imagelib/codecs/webp/webp_frames.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <new>
#include <utility>

#include "imagelib/codecs/read_background.h"
#include "imagelib/core/image_memory.h"

namespace {

struct AnimDecoderDeleter {
  void operator()(WebPAnimDecoder* d) const { WebPAnimDecoderDelete(d); }
};
using AnimDecoder = std::unique_ptr<WebPAnimDecoder, AnimDecoderDeleter>;

class WebPAnimation final : public AnimationFrames {
 public:
  // `bytes` stay with the animation: the decoder reads them as it goes.
  explicit WebPAnimation(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  ImageError Open() {
    WebPAnimDecoderOptions options;
    if (WebPAnimDecoderOptionsInit(&options) == 0) return kErrInternal;
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    // Only a view: the decoder keeps pointing into bytes_, so the vector must not change while the
    // decoder lives.
    const WebPData data{bytes_.data(), bytes_.size()};
    decoder_.reset(WebPAnimDecoderNew(&data, &options));
    if (!decoder_) return kErrInvalidWebp;
    if (WebPAnimDecoderGetInfo(decoder_.get(), &info_) == 0) return kErrInvalidWebp;
    if (info_.frame_count == 0) return kErrInvalidWebp;
    return kErrNone;
  }

  [[nodiscard]] int width() const override { return static_cast<int>(info_.canvas_width); }
  [[nodiscard]] int height() const override { return static_cast<int>(info_.canvas_height); }
  [[nodiscard]] int frameCount() const override { return static_cast<int>(info_.frame_count); }
  [[nodiscard]] int plays() const override { return static_cast<int>(info_.loop_count); }

  ImageError Next(std::uint8_t* rgb, int* delayMs) override {
    // Past the last frame playback wraps around; counting rounds against plays() is left to the
    // caller.
    if (WebPAnimDecoderHasMoreFrames(decoder_.get()) == 0) Rewind();
    std::uint8_t* frame = nullptr;
    int timestamp = 0;
    if (WebPAnimDecoderGetNext(decoder_.get(), &frame, &timestamp) == 0) return kErrInvalidWebp;
    // Timestamps are where each frame ends.
    *delayMs = timestamp - lastTimestamp_;
    // Frames ending at 100, 250 and 300 ms give delays of 100, 150 and 50; Rewind puts this back
    // to 0 so the first delay of a new round is right too.
    lastTimestamp_ = timestamp;
    // Asked anew for each frame, not kept from Open.
    const ReadBackground background = CurrentReadBackground();
    const std::size_t pixels = static_cast<std::size_t>(width()) * height();
    const std::uint8_t* in = frame;
    for (std::size_t i = 0; i < pixels; ++i, in += 4, rgb += 3) {
      rgb[0] = in[0];
      rgb[1] = in[1];
      rgb[2] = in[2];
      if (in[3] != 255) BlendPixel(rgb, in[3], background);
    }
    return kErrNone;
  }

  void Rewind() override {
    WebPAnimDecoderReset(decoder_.get());
    lastTimestamp_ = 0;
  }

 private:
  std::vector<std::uint8_t> bytes_;
  // Declared after bytes_ and so destroyed before it, while the memory it points into still
  // exists.
  AnimDecoder decoder_;
  WebPAnimInfo info_{};
  int lastTimestamp_ = 0;
};

}  // namespace

std::unique_ptr<AnimationFrames> OpenWebPAnimation(std::vector<std::uint8_t> bytes,
                                                   ImageError* error) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) {
    *error = kErrInvalidWebp;
    return nullptr;
  }
  // The canvas is checked before libwebp allocates it.
  *error = CheckImagePixels(features.width, features.height);
  if (*error != kErrNone) return nullptr;
  // The move leaves `bytes` empty, so the header checks above have to come first.
  std::unique_ptr<WebPAnimation> animation(new (std::nothrow) WebPAnimation(std::move(bytes)));
  if (!animation) {
    *error = kErrNoMemory;
    return nullptr;
  }
  *error = animation->Open();
  if (*error != kErrNone) return nullptr;
  return animation;
}
