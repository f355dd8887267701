/*
 * Decodes a WebP file into a 24-bit block, or reports its properties without decoding pixels.
 * ReadWebP loads the whole file, sizes the block from the header and has it filled by
 * DecodeFirstFrame for an animation or DecodeStill otherwise. Opaque stills land in the block
 * directly, while the other pictures pass through StoreDecodedPicture as RGBA rows. Both probe
 * entry points end in ProbeWebPBytes, which reads the header and then the container's chunks.
 */
#include "imagelib/codecs/webp/webp_reader.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "imagelib/codecs/decoded_rgba.h"
#include "imagelib/codecs/whole_file.h"
#include "imagelib/core/library_call.h"
#include "imagelib/core/reader_entry.h"
#include "imagelib/core/reader_image_block.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The output buffer libwebp allocates for a still picture, freed on every path.
class WebPOutput {
 public:
  WebPOutput() { WebPInitDecoderConfig(&config); }
  WebPOutput(const WebPOutput&) = delete;
  WebPOutput& operator=(const WebPOutput&) = delete;
  // Frees only what libwebp allocated: with is_external_memory set the pixels are left alone, so a
  // block lent by DecodeStill survives this.
  ~WebPOutput() { WebPFreeDecBuffer(&config.output); }
  WebPDecoderConfig config;
};

struct AnimDecoderDeleter {
  void operator()(WebPAnimDecoder* d) const { WebPAnimDecoderDelete(d); }
};
struct DemuxDeleter {
  void operator()(WebPDemuxer* d) const { WebPDemuxDelete(d); }
};

// `image` must hold width x height x 3 bytes for the size in `features`. With alpha, libwebp
// allocates an RGBA buffer of its own, which is then stored into the block; without alpha the
// block itself is the output buffer.
ImageError DecodeStill(LibraryCall& call, const Bytes& file, const WebPBitstreamFeatures& features,
                       std::uint8_t* image) {
  WebPOutput output;
  output.config.options.use_threads = 1;
  output.config.output.colorspace = features.has_alpha != 0 ? MODE_RGBA : MODE_RGB;
  // An opaque picture is decoded straight into the block.
  const bool direct = features.has_alpha == 0;
  if (direct) {
    // The block is described as rows without padding: a 5 x 4 picture gives a stride of 15 and a
    // size of 60 bytes. libwebp checks the picture against these before it writes.
    WebPRGBABuffer& into = output.config.output.u.RGBA;
    output.config.output.is_external_memory = 1;
    into.rgba = image;
    into.stride = features.width * 3;
    into.size =
        static_cast<std::size_t>(features.width) * 3 * static_cast<std::size_t>(features.height);
  }
  const VP8StatusCode status = WebPDecode(file.data(), file.size(), &output.config);
  // Lack of memory is kept apart from bad data; every other failure status counts as an invalid
  // file.
  if (status == VP8_STATUS_OUT_OF_MEMORY) return kErrNoMemory;
  if (status != VP8_STATUS_OK) return kErrInvalidWebp;
  const WebPRGBABuffer& rgba = output.config.output.u.RGBA;
  DecodedPicture picture;
  picture.rows = rgba.rgba;
  picture.stride = static_cast<std::size_t>(rgba.stride);
  picture.width = output.config.output.width;
  picture.height = output.config.output.height;
  picture.channels = features.has_alpha != 0 ? 4 : 3;
  // The block was sized from the header, so a decoded picture of another size must not go on to
  // StoreDecodedPicture.
  if (picture.width != features.width || picture.height != features.height) return kErrInvalidWebp;
  // The rows are already in place, so progress is told once, as the full height. A callback that
  // stops here still makes the read fail.
  if (direct) {
    return call.Progress(static_cast<unsigned>(picture.height), picture.height) ? kErrNone
                                                                                : call.error();
  }
  if (!StoreDecodedPicture(call, image, picture)) return call.error();
  return kErrNone;
}

// A first frame may cover just part of the canvas, so it goes through the animation decoder, which
// hands back the whole canvas with the frame composed onto it.
ImageError DecodeFirstFrame(LibraryCall& call, const Bytes& file, int width, int height,
                            std::uint8_t* image) {
  WebPAnimDecoderOptions options;
  if (WebPAnimDecoderOptionsInit(&options) == 0) return kErrInternal;
  options.color_mode = MODE_RGBA;
  options.use_threads = 1;
  const WebPData data{file.data(), file.size()};
  const std::unique_ptr<WebPAnimDecoder, AnimDecoderDeleter> decoder(
      WebPAnimDecoderNew(&data, &options));
  if (!decoder) return kErrInvalidWebp;
  WebPAnimInfo info;
  if (WebPAnimDecoderGetInfo(decoder.get(), &info) == 0) return kErrInvalidWebp;
  // The block has the header's size; a canvas that differs from it would not fit the rows
  // described below.
  if (static_cast<int>(info.canvas_width) != width ||
      static_cast<int>(info.canvas_height) != height) {
    return kErrInvalidWebp;
  }
  // The frame buffer belongs to the decoder and goes with it on return, so it is stored before
  // then and never freed here.
  std::uint8_t* frame = nullptr;
  int timestamp = 0;
  if (WebPAnimDecoderGetNext(decoder.get(), &frame, &timestamp) == 0) return kErrInvalidWebp;
  DecodedPicture picture;
  picture.rows = frame;
  picture.stride = static_cast<std::size_t>(width) * 4;
  picture.width = width;
  picture.height = height;
  picture.channels = 4;
  if (!StoreDecodedPicture(call, image, picture)) return call.error();
  return kErrNone;
}

}  // namespace

// Failures after the entry check either return null at once, where the helper was given `call`, or
// go through Finish with an empty result. The block is released to the caller on the success path
// alone.
ImageHandle ReadWebP(const char* fileName, int* width, int* height) {
  ReaderEntry entry(fileName, width, height);
  if (!entry) return nullptr;
  LibraryCall& call = entry.call();
  Bytes file;
  if (!ReadWholeFile(call, fileName, file)) return nullptr;
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(file.data(), file.size(), &features) != VP8_STATUS_OK) {
    return entry.Finish(kErrInvalidWebp, {});
  }
  // The size is the header's (the canvas of an animation): the block is had,
  // and the limit checked, before libwebp allocates anything of the picture.
  ReaderImageBlock image(call, features.width, features.height, 3);
  if (!image) return nullptr;
  const ImageError error =
      features.has_animation != 0
          ? DecodeFirstFrame(call, file, features.width, features.height, image.pixels())
          : DecodeStill(call, file, features, image.pixels());
  if (error != kErrNone) return entry.Finish(error, {});
  return entry.Finish(kErrNone, {image.Release(), features.width, features.height});
}

// A file that cannot be read gives a default probe, with no error code passed on.
CodecProbe ProbeWebP(const char* fileName) {
  Bytes file;
  if (ReadWholeFile(fileName, file) != kErrNone) return {};
  return ProbeWebPBytes(file);
}

void ProbeWebPSource(ProbeSource& source, ProbeFor what, ImageProbe& probe) {
  ProbeWholeSource(source, what, probe, ProbeWebPBytes);
}

// `ok` is set only at the very end. When the header parses but the demuxer refuses the file, the
// size and transparency are filled in while `ok` keeps its default, so callers must look at `ok`
// first.
CodecProbe ProbeWebPBytes(const Bytes& file) {
  CodecProbe probe;
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(file.data(), file.size(), &features) != VP8_STATUS_OK) return probe;
  probe.width = features.width;
  probe.height = features.height;
  probe.transparency = features.has_alpha != 0;
  const WebPData data{file.data(), file.size()};
  const std::unique_ptr<WebPDemuxer, DemuxDeleter> demux(WebPDemux(&data));
  if (!demux) return probe;
  probe.frames = static_cast<int>(WebPDemuxGetI(demux.get(), WEBP_FF_FRAME_COUNT));
  // A count of 0 is raised to 1, so a probe that succeeds reports at least one frame.
  if (probe.frames < 1) probe.frames = 1;
  WebPChunkIterator chunk;
  if (WebPDemuxGetChunk(demux.get(), "ICCP", 1, &chunk) != 0) {
    // The chunk points into `file`, so its bytes are copied out. Running out of memory costs just
    // the profile: the exception is caught here so that the iterator is still released and the
    // probe goes on.
    try {
      probe.profile.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
    } catch (const std::bad_alloc&) {
      probe.profile.clear();
    }
    WebPDemuxReleaseChunkIterator(&chunk);
  }
  // The iterator is used again, which is why the ICCP chunk is released first. It needs a release
  // only after a lookup that succeeded.
  if (WebPDemuxGetChunk(demux.get(), "EXIF", 1, &chunk) != 0) {
    try {
      probe.exif.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
    } catch (const std::bad_alloc&) {
      probe.exif.clear();
    }
    WebPDemuxReleaseChunkIterator(&chunk);
  }
  probe.ok = true;
  return probe;
}
