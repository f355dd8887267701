/*
 * Plays a JPEG XL file held in memory frame by frame as 24-bit pixels. Opening runs one decoder
 * over the headers to get the size and count the frames, then a second one is started for the
 * pixels. Each request for a frame drives that decoder to its next full image in an RGBA buffer,
 * which is then blended onto the read background. Decoding only moves forward, so going back to
 * the first frame means a new decoder over the same bytes.
 */
#include "imagelib/codecs/jxl/jxl_frames.h"

#include <jxl/decode.h>

#include <cmath>
#include <limits>
#include <new>
#include <utility>

#include "imagelib/codecs/orientation.h"
#include "imagelib/codecs/read_background.h"
#include "imagelib/core/image_memory.h"

namespace {

struct DecoderDeleter {
  void operator()(JxlDecoder* d) const { JxlDecoderDestroy(d); }
};

class JxlAnimation final : public AnimationFrames {
 public:
  // `bytes` stay with the animation: the decoder reads them as it goes.
  explicit JxlAnimation(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  ImageError Open() {
    // Without JXL_DEC_FULL_IMAGE among the events, the decoder can pass over the frames' pixels.
    if (!Start(JXL_DEC_BASIC_INFO | JXL_DEC_FRAME)) return kErrNoMemory;
    if (JxlDecoderProcessInput(decoder_.get()) != JXL_DEC_BASIC_INFO ||
        JxlDecoderGetBasicInfo(decoder_.get(), &info_) != JXL_DEC_SUCCESS) {
      return kErrInvalidJxl;
    }
    constexpr std::uint32_t kIntMax = std::numeric_limits<int>::max();
    // Checked while still unsigned: a side above the int range would not survive the casts below.
    if (info_.xsize == 0 || info_.ysize == 0 || info_.xsize > kIntMax || info_.ysize > kIntMax) {
      return kErrInvalidJxl;
    }
    // When the reported orientation swaps the axes, 400 x 300 becomes 300 x 400 here.
    const bool swap = SwapsAxes(static_cast<int>(info_.orientation));
    width_ = static_cast<int>(swap ? info_.ysize : info_.xsize);
    height_ = static_cast<int>(swap ? info_.xsize : info_.ysize);
    const ImageError limit = CheckImagePixels(width_, height_);
    if (limit != kErrNone) return limit;
    // The frames are counted from their headers; no pixels are decoded.
    for (JxlDecoderStatus status = JxlDecoderProcessInput(decoder_.get());
         status != JXL_DEC_SUCCESS; status = JxlDecoderProcessInput(decoder_.get())) {
      // Input that ends early lands here too, so a truncated file is refused at opening and not in
      // the middle of playing.
      if (status != JXL_DEC_FRAME) return kErrInvalidJxl;
      ++frames_;
    }
    if (frames_ < 1) return kErrInvalidJxl;
    try {
      rgba_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    } catch (const std::bad_alloc&) {
      return kErrNoMemory;
    }
    // The counting used up its decoder. Rewind returns nothing, so its failure shows as a null
    // decoder_.
    Rewind();
    return decoder_ ? kErrNone : kErrNoMemory;
  }

  [[nodiscard]] int width() const override { return width_; }
  [[nodiscard]] int height() const override { return height_; }
  [[nodiscard]] int frameCount() const override { return frames_; }
  [[nodiscard]] int plays() const override {
    return info_.have_animation != 0 ? static_cast<int>(info_.animation.num_loops) : 1;
  }

  ImageError Next(std::uint8_t* rgb, int* delayMs) override {
    // After the last frame the next call starts over with the first, so a caller can loop without
    // calling Rewind.
    if (next_ >= frames_) Rewind();
    if (!decoder_) return kErrNoMemory;
    const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    int delay = 0;
    // A frame passes through three events: its header, which gives the delay, the request for a
    // buffer, and the full image, which ends the loop. Any other status is an error, the end of
    // the file included, since next_ < frames_ promised another frame.
    for (;;) {
      const JxlDecoderStatus status = JxlDecoderProcessInput(decoder_.get());
      if (status == JXL_DEC_FRAME) {
        JxlFrameHeader header;
        if (JxlDecoderGetFrameHeader(decoder_.get(), &header) != JXL_DEC_SUCCESS) {
          return kErrInvalidJxl;
        }
        delay = DelayOf(header.duration);
      } else if (status == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
        std::size_t bytes = 0;
        if (JxlDecoderImageOutBufferSize(decoder_.get(), &format, &bytes) != JXL_DEC_SUCCESS ||
            bytes != rgba_.size() ||
            JxlDecoderSetImageOutBuffer(decoder_.get(), &format, rgba_.data(), bytes) !=
                JXL_DEC_SUCCESS) {
          return kErrInvalidJxl;
        }
      } else if (status == JXL_DEC_FULL_IMAGE) {
        break;
      } else {
        return kErrInvalidJxl;
      }
    }
    // Counted only once the frame is complete; the error returns above leave next_ as it was.
    ++next_;
    const ReadBackground background = CurrentReadBackground();
    const std::uint8_t* in = rgba_.data();
    for (std::size_t i = 0; i < rgba_.size() / 4; ++i, in += 4, rgb += 3) {
      rgb[0] = in[0];
      rgb[1] = in[1];
      rgb[2] = in[2];
      // BlendPixel gets no source colour of its own, so rgb must already hold it.
      if (in[3] != 255) BlendPixel(rgb, in[3], background);
    }
    *delayMs = delay;
    return kErrNone;
  }

  void Rewind() override {
    next_ = 0;
    if (!Start(JXL_DEC_FRAME | JXL_DEC_FULL_IMAGE)) decoder_.reset();
  }

 private:
  // A decoder at the start of the file, asked for `events`.
  bool Start(int events) {
    // Replacing the decoder drops all progress of the old one. The input is not copied, so bytes_
    // must stay unchanged while the decoder lives.
    decoder_.reset(JxlDecoderCreate(nullptr));
    if (!decoder_ || JxlDecoderSubscribeEvents(decoder_.get(), events) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(decoder_.get(), bytes_.data(), bytes_.size()) != JXL_DEC_SUCCESS) {
      return false;
    }
    JxlDecoderCloseInput(decoder_.get());
    return true;
  }

  // Ticks last tps_denominator / tps_numerator seconds: at 30000 / 1001, one tick gives 33.37 and
  // is rounded to 33 ms. The leading 1000.0 keeps the product in floating point, where 32-bit
  // integers could overflow. A still picture has delay 0.
  [[nodiscard]] int DelayOf(std::uint32_t ticks) const {
    const JxlAnimationHeader& a = info_.animation;
    if (info_.have_animation == 0 || a.tps_numerator == 0) return 0;
    return static_cast<int>(
        std::lround(1000.0 * ticks * a.tps_denominator / static_cast<double>(a.tps_numerator)));
  }

  // Declared before decoder_, so it is destroyed after the decoder that reads from it.
  std::vector<std::uint8_t> bytes_;
  std::unique_ptr<JxlDecoder, DecoderDeleter> decoder_;
  JxlBasicInfo info_{};
  std::vector<std::uint8_t> rgba_;
  int width_ = 0;
  int height_ = 0;
  int frames_ = 0;
  // Runs from 0 to frames_; the value frames_ makes the following Next rewind.
  int next_ = 0;
};

}  // namespace

std::unique_ptr<AnimationFrames> OpenJXLAnimation(std::vector<std::uint8_t> bytes,
                                                  ImageError* error) {
  std::unique_ptr<JxlAnimation> animation(new (std::nothrow) JxlAnimation(std::move(bytes)));
  if (!animation) {
    *error = kErrNoMemory;
    return nullptr;
  }
  *error = animation->Open();
  if (*error != kErrNone) return nullptr;
  return animation;
}
