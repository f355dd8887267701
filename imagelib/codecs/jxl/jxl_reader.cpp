/*
 * Reads a JPEG XL file into a 24-bit image, or probes its size, depth and colour profile without
 * decoding pixels. Both paths load the whole file and run a decoder session over it, differing in
 * the events they subscribe to. Decoding takes the basic info first, has the image block allocated
 * from it, and only then gives the decoder a buffer. Opaque pictures are decoded straight into the
 * block, those with alpha through a separate RGBA buffer.
 */
#include "imagelib/codecs/jxl/jxl_reader.h"

#include <jxl/decode.h>
#include <jxl/resizable_parallel_runner.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "imagelib/codecs/decoded_rgba.h"
#include "imagelib/codecs/orientation.h"
#include "imagelib/codecs/whole_file.h"
#include "imagelib/core/library_call.h"
#include "imagelib/core/reader_entry.h"
#include "imagelib/core/reader_image_block.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct DecoderDeleter {
  void operator()(JxlDecoder* d) const { JxlDecoderDestroy(d); }
};
struct RunnerDeleter {
  void operator()(void* r) const { JxlResizableParallelRunnerDestroy(r); }
};

// A decoder over the whole file, which outlives it, with its thread pool.
class JxlSession {
 public:
  // The file is not copied, so it must outlive the session and stay unchanged. The chain stops at
  // its first failure, so the later calls are not made with a null decoder or runner; callers must
  // test ok() before using decoder().
  JxlSession(const Bytes& file, int events)
      : decoder_(JxlDecoderCreate(nullptr)), runner_(JxlResizableParallelRunnerCreate(nullptr)) {
    ok_ = decoder_ && runner_ &&
          JxlDecoderSetParallelRunner(decoder_.get(), JxlResizableParallelRunner, runner_.get()) ==
              JXL_DEC_SUCCESS &&
          JxlDecoderSubscribeEvents(decoder_.get(), events) == JXL_DEC_SUCCESS &&
          JxlDecoderSetInput(decoder_.get(), file.data(), file.size()) == JXL_DEC_SUCCESS;
    // Tells the decoder that no more data will follow, which lets it judge a file that stops
    // early.
    if (ok_) JxlDecoderCloseInput(decoder_.get());
  }
  [[nodiscard]] bool ok() const { return ok_; }
  [[nodiscard]] JxlDecoder* decoder() const { return decoder_.get(); }
  // Needs the basic info, so it can run only after that event, and should come before the pixels
  // are decoded to have an effect on them.
  void UseThreadsFor(const JxlBasicInfo& info) const {
    JxlResizableParallelRunnerSetThreads(
        runner_.get(), JxlResizableParallelRunnerSuggestThreads(info.xsize, info.ysize));
  }

 private:
  std::unique_ptr<JxlDecoder, DecoderDeleter> decoder_;
  std::unique_ptr<void, RunnerDeleter> runner_;
  bool ok_ = false;
};

// The picture's upright size from the codestream's size and orientation.
void UprightSize(const JxlBasicInfo& info, std::int64_t* width, std::int64_t* height) {
  // The 64-bit results hold any 32-bit side, so callers can check limits before narrowing to int.
  const bool swap = SwapsAxes(static_cast<int>(info.orientation));
  *width = swap ? info.ysize : info.xsize;
  *height = swap ? info.xsize : info.ysize;
}

// The ICC profile of the decoded pixels, unless they are plain sRGB.
std::vector<std::uint8_t> PixelProfile(JxlDecoder* decoder) {
  JxlColorEncoding encoding;
  // The target is the data profile, which describes the pixels as they are output. All four
  // properties must match sRGB; a grey picture fails the colour space test and goes on to its ICC
  // profile.
  if (JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                         &encoding) == JXL_DEC_SUCCESS &&
      encoding.color_space == JXL_COLOR_SPACE_RGB && encoding.white_point == JXL_WHITE_POINT_D65 &&
      encoding.primaries == JXL_PRIMARIES_SRGB &&
      encoding.transfer_function == JXL_TRANSFER_FUNCTION_SRGB) {
    return {};
  }
  std::size_t size = 0;
  if (JxlDecoderGetICCProfileSize(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) !=
      JXL_DEC_SUCCESS) {
    // An empty result therefore also covers a profile that could not be read or held in memory,
    // and the caller cannot tell these cases apart.
    return {};
  }
  std::vector<std::uint8_t> profile;
  try {
    profile.resize(size);
  } catch (const std::bad_alloc&) {
    return {};
  }
  if (JxlDecoderGetColorAsICCProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                     profile.data(), size) != JXL_DEC_SUCCESS) {
    return {};
  }
  return profile;
}

// The decoder's next event past those it was not asked for: a status other
// than an error or input that ends early.
ImageError NextEvent(JxlDecoder* decoder, JxlDecoderStatus* status) {
  *status = JxlDecoderProcessInput(decoder);
  // JXL_DEC_SUCCESS, the end of the file, passes as no error, so callers must still look at the
  // status.
  return *status == JXL_DEC_ERROR || *status == JXL_DEC_NEED_MORE_INPUT ? kErrInvalidJxl : kErrNone;
}

ImageHandle Decode(LibraryCall& call, const Bytes& file, int* width, int* height) {
  JxlSession session(file, JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE);
  if (!session.ok()) {
    call.Fail(kErrNoMemory);
    return nullptr;
  }
  JxlDecoder* decoder = session.decoder();
  JxlDecoderStatus status = JXL_DEC_ERROR;
  JxlBasicInfo info;
  // The basic info has to be the first event, since the block and the pixel format depend on it.
  if (NextEvent(decoder, &status) != kErrNone || status != JXL_DEC_BASIC_INFO ||
      JxlDecoderGetBasicInfo(decoder, &info) != JXL_DEC_SUCCESS) {
    call.Fail(kErrInvalidJxl);
    return nullptr;
  }
  std::int64_t imageWidth = 0;
  std::int64_t imageHeight = 0;
  UprightSize(info, &imageWidth, &imageHeight);
  // The limit is checked, and the block had, before libjxl decodes a frame.
  ReaderImageBlock image(call, imageWidth, imageHeight, 3);
  if (!image) return nullptr;
  session.UseThreadsFor(info);
  // The fourth channel is asked for only when the file has alpha. The final 0 means no row
  // alignment, so rows follow each other without padding, as the block expects.
  const JxlPixelFormat format{info.alpha_bits != 0 ? 4U : 3U, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
  std::unique_ptr<std::uint8_t[]> rgba;
  while (NextEvent(decoder, &status) == kErrNone) {
    if (status == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
      std::size_t bytes = 0;
      if (JxlDecoderImageOutBufferSize(decoder, &format, &bytes) != JXL_DEC_SUCCESS) break;
      // The decoder writes as many bytes as it announced, so this must equal the unpadded size of
      // the upright picture: 640 x 480 with three channels is 921600. A mismatch would overrun the
      // block or skew its rows.
      const auto expected = sizemath::ImageBytes(imageWidth, imageHeight, format.num_channels);
      if (!expected || bytes != *expected) break;
      // Red, green and blue go straight into the block; with alpha, the rows
      // are composited from a buffer of their own.
      std::uint8_t* out = image.pixels();
      if (format.num_channels == 4) {
        rgba.reset(new (std::nothrow) std::uint8_t[bytes]);
        if (!rgba) {
          call.Fail(kErrNoMemory);
          return nullptr;
        }
        out = rgba.get();
      }
      if (JxlDecoderSetImageOutBuffer(decoder, &format, out, bytes) != JXL_DEC_SUCCESS) break;
      // The buffer is only registered here; the next turns of the loop fill it and report the full
      // image.
      continue;
    }
    // The first frame is the picture; the end of a file without one is not.
    if (status != JXL_DEC_FULL_IMAGE) break;
    // Set only for four channels. The other branch has its pixels in the block already and reports
    // progress once, for the full height.
    if (rgba) {
      DecodedPicture picture;
      picture.rows = rgba.get();
      picture.stride = static_cast<std::size_t>(imageWidth) * 4;
      picture.width = static_cast<int>(imageWidth);
      picture.height = static_cast<int>(imageHeight);
      picture.channels = 4;
      if (!StoreDecodedPicture(call, image.pixels(), picture)) return nullptr;
    } else if (!call.Progress(static_cast<unsigned>(imageHeight), static_cast<int>(imageHeight))) {
      return nullptr;
    }
    *width = static_cast<int>(imageWidth);
    *height = static_cast<int>(imageHeight);
    // Reached only with a finished picture, so the size is handed out together with a handle. The
    // returns before this point leave the block to its owner, image.
    return image.Release();
  }
  // Each break and a decoder error end up here; failures with another cause have returned earlier
  // with their own code.
  call.Fail(kErrInvalidJxl);
  return nullptr;
}

}  // namespace

// The file bytes live in this frame because the session inside Decode reads from them until it
// ends.
ImageHandle ReadJXL(const char* fileName, int* width, int* height) {
  ReaderEntry entry(fileName, width, height);
  if (!entry) return nullptr;
  LibraryCall& call = entry.call();
  Bytes file;
  if (!ReadWholeFile(call, fileName, file)) return nullptr;
  return Decode(call, file, width, height);
}

// Works without a LibraryCall: a file that cannot be read gives an empty probe and no recorded
// error.
CodecProbe ProbeJXL(const char* fileName) {
  Bytes file;
  if (ReadWholeFile(fileName, file) != kErrNone) return {};
  return ProbeJXLBytes(file);
}

void ProbeJXLSource(ProbeSource& source, ProbeFor what, ImageProbe& probe) {
  ProbeWholeSource(source, what, probe, ProbeJXLBytes);
}

// The loop expects two events: the basic info fills in the size and format, then the colour
// encoding adds the profile and sets ok. Callers must check ok, since a file that breaks off
// between the two returns with its size filled in but ok not set.
CodecProbe ProbeJXLBytes(const Bytes& file) {
  CodecProbe probe;
  const JxlSession session(file, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING);
  if (!session.ok()) return probe;
  JxlDecoder* decoder = session.decoder();
  for (;;) {
    const JxlDecoderStatus status = JxlDecoderProcessInput(decoder);
    if (status == JXL_DEC_BASIC_INFO) {
      JxlBasicInfo info;
      if (JxlDecoderGetBasicInfo(decoder, &info) != JXL_DEC_SUCCESS) return probe;
      std::int64_t w = 0;
      std::int64_t h = 0;
      UprightSize(info, &w, &h);
      // A size past what an int holds is no picture this program shows.
      if (w > std::numeric_limits<int>::max() || h > std::numeric_limits<int>::max()) {
        return probe;
      }
      probe.width = static_cast<int>(w);
      probe.height = static_cast<int>(h);
      probe.transparency = info.alpha_bits != 0;
      probe.bitsPerSample = static_cast<int>(info.bits_per_sample);
      // The basic info says whether there is an animation but not how long it is, so 2 stands for
      // any animation: one of 12 frames also reports 2.
      probe.frames = info.have_animation != 0 ? 2 : 1;
    } else if (status == JXL_DEC_COLOR_ENCODING) {
      // The profile can be asked for only from this event on, which is why it is not read with the
      // basic info.
      probe.profile = PixelProfile(decoder);
      probe.ok = true;
      return probe;
    } else {
      // Errors, input that ends early and the end of the file all stop the probe here.
      return probe;
    }
  }
}
