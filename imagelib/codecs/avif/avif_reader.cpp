/*
 * Decodes an AVIF picture into a 24-bit block, or describes it from its headers alone. Both routes
 * begin with Parse, which sets up a decoder over bytes held in memory. ReadAVIF then takes the
 * orientation and stored size, gets its block and has Decode fill it, while the probes stop at the
 * headers. Those bytes must outlive the decoder, which reads them in place.
 */
#include "imagelib/codecs/avif/avif_reader.h"

#include <avif/avif.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "imagelib/codecs/cicp_profile.h"
#include "imagelib/codecs/decoded_rgba.h"
#include "imagelib/codecs/orientation.h"
#include "imagelib/codecs/whole_file.h"
#include "imagelib/core/image_memory.h"
#include "imagelib/core/library_call.h"
#include "imagelib/core/reader_entry.h"
#include "imagelib/core/reader_image_block.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct DecoderDeleter {
  void operator()(avifDecoder* d) const { avifDecoderDestroy(d); }
};
using Decoder = std::unique_ptr<avifDecoder, DecoderDeleter>;

// Converted pixels that libavif allocated, freed on every path.
class RgbPixels {
 public:
  RgbPixels() = default;
  // A copy would share the pixel pointer and free it twice.
  RgbPixels(const RgbPixels&) = delete;
  RgbPixels& operator=(const RgbPixels&) = delete;
  ~RgbPixels() {
    if (rgb.pixels != nullptr) avifRGBImageFreePixels(&rgb);
  }
  // Zeroed, so that the destructor finds a null pointer when nothing was allocated.
  avifRGBImage rgb{};
};

// Keeps lack of memory and a missing codec apart from bad data; every other failure counts as an
// invalid file.
ImageError FromAvifResult(avifResult result) {
  switch (result) {
    case AVIF_RESULT_OK: return kErrNone;
    case AVIF_RESULT_OUT_OF_MEMORY: return kErrNoMemory;
    case AVIF_RESULT_NO_CODEC_AVAILABLE:
    case AVIF_RESULT_NOT_IMPLEMENTED: return kErrUnsupportedFeature;
    default: return kErrInvalidAvif;
  }
}

// A decoder that has parsed the file's headers; `file` outlives it.
ImageError Parse(const Bytes& file, Decoder& decoder) {
  decoder.reset(avifDecoderCreate());
  if (!decoder) return kErrNoMemory;
  // hardware_concurrency may return 0 when the count is unknown, which becomes 1 thread; 16 cores
  // give 8.
  decoder->maxThreads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1U, 8U));
  decoder->ignoreExif = AVIF_TRUE;
  decoder->ignoreXMP = AVIF_TRUE;
  // Parsed before the pixel limit is lowered below, so a picture whose headers exceed only that
  // limit still parses, and ReadAVIF can refuse it when it asks for its block.
  avifResult result = avifDecoderSetIOMemory(decoder.get(), file.data(), file.size());
  if (result == AVIF_RESULT_OK) result = avifDecoderParse(decoder.get());
  // The AV1 decoder, made when the first image is decoded, allocates its
  // frames from the size in the coded stream, which need not be the size
  // the headers declare (which the reader checks): it is held to the pixel
  // limit itself.
  if (const std::uint64_t limit = MaxImagePixels(); limit != 0 && limit < decoder->imageSizeLimit) {
    decoder->imageSizeLimit = static_cast<std::uint32_t>(limit);
  }
  return FromAvifResult(result);
}

// An absent property is passed as -1, because 0 is a real value for both: an imir mode of 0 does
// mirror.
int OrientationOf(const avifImage& image) {
  const int rotation =
      (image.transformFlags & AVIF_TRANSFORM_IROT) != 0 ? static_cast<int>(image.irot.angle) : -1;
  const int mirror =
      (image.transformFlags & AVIF_TRANSFORM_IMIR) != 0 ? static_cast<int>(image.imir.mode) : -1;
  return OrientationOfTransforms(rotation, mirror);
}

// Decodes the first frame and writes it to `image`, which must hold the stored width x height at 3
// bytes a pixel. Alpha or a turn needs a pass through a separate buffer; other pictures skip it.
ImageError Decode(LibraryCall& call, avifDecoder* decoder, bool alpha, int orientation,
                  std::uint8_t* image) {
  const avifImage* stored = decoder->image;
  const int width = static_cast<int>(stored->width);
  const int height = static_cast<int>(stored->height);
  const ImageError error = FromAvifResult(avifDecoderNextImage(decoder));
  if (error != kErrNone) return error;
  stored = decoder->image;
  // The block was sized from the headers, so a frame that decodes to another size must not be
  // written into it.
  if (static_cast<int>(stored->width) != width || static_cast<int>(stored->height) != height) {
    return kErrInvalidAvif;
  }
  if (!alpha && orientation == kOrientationAsStored) {
    // An opaque upright picture is converted straight into the block.
    avifRGBImage rgb{};
    // A plain avifRGBImage and not RgbPixels, whose destructor would hand the caller's block to
    // libavif to free.
    avifRGBImageSetDefaults(&rgb, stored);
    rgb.format = AVIF_RGB_FORMAT_RGB;
    rgb.depth = 8;
    rgb.pixels = image;
    // Rows are packed without padding: a width of 5 gives 15 bytes.
    rgb.rowBytes = static_cast<std::uint32_t>(width) * 3;
    const ImageError converted = FromAvifResult(avifImageYUVToRGB(stored, &rgb));
    if (converted != kErrNone) return converted;
    // The conversion is one call, so progress is reported once, for the whole height. A false
    // return means the call was stopped, and its error is passed on.
    return call.Progress(static_cast<unsigned>(height), height) ? kErrNone : call.error();
  }
  RgbPixels pixels;
  avifRGBImageSetDefaults(&pixels.rgb, stored);
  // The fourth channel is requested only when there is alpha; `channels` below must match this
  // choice, as it tells how the pixels are laid out.
  pixels.rgb.format = alpha ? AVIF_RGB_FORMAT_RGBA : AVIF_RGB_FORMAT_RGB;
  pixels.rgb.depth = 8;
  avifRGBImageAllocatePixels(&pixels.rgb);
  if (pixels.rgb.pixels == nullptr) return kErrNoMemory;
  const ImageError converted = FromAvifResult(avifImageYUVToRGB(stored, &pixels.rgb));
  if (converted != kErrNone) return converted;
  DecodedPicture picture;
  picture.rows = pixels.rgb.pixels;
  // The stride is libavif's own, which need not equal width x channels.
  picture.stride = pixels.rgb.rowBytes;
  picture.width = width;
  picture.height = height;
  picture.channels = alpha ? 4 : 3;
  picture.orientation = orientation;
  if (!StoreDecodedPicture(call, image, picture)) return call.error();
  return kErrNone;
}

}  // namespace

// Looks up the row by turns and the column by mirror mode plus one, with column 0 for none.
// Rotation 1 without a mirror gives 8; rotation 1 with mirror 0 gives 5. Values out of range count
// as absent.
int OrientationOfTransforms(int rotation, int mirror) {
  // Rows: quarter turns anticlockwise; columns: no mirror, top and bottom
  // exchanged after the turn, left and right exchanged after it.
  static constexpr int kOrientations[4][3] = {{1, 4, 2}, {8, 5, 7}, {3, 2, 4}, {6, 7, 5}};
  const int turn = rotation >= 0 && rotation <= 3 ? rotation : 0;
  const int flip = mirror == 0 || mirror == 1 ? mirror + 1 : 0;
  return kOrientations[turn][flip];
}

ImageHandle ReadAVIF(const char* fileName, int* width, int* height) {
  ReaderEntry entry(fileName, width, height);
  if (!entry) return nullptr;
  LibraryCall& call = entry.call();
  Bytes file;
  if (!ReadWholeFile(call, fileName, file)) return nullptr;
  // Declared after `file`, so it is destroyed first, on every return.
  Decoder decoder;
  ImageError error = Parse(file, decoder);
  if (error != kErrNone) return entry.Finish(error, {});
  const avifImage* stored = decoder->image;
  const int orientation = OrientationOf(*stored);
  const auto storedWidth = static_cast<std::int64_t>(stored->width);
  const auto storedHeight = static_cast<std::int64_t>(stored->height);
  // The block is had, and the limit checked, before any frame is decoded.
  ReaderImageBlock image(call, storedWidth, storedHeight, 3);
  if (!image) return nullptr;
  error =
      Decode(call, decoder.get(), decoder->alphaPresent != AVIF_FALSE, orientation, image.pixels());
  if (error != kErrNone) return entry.Finish(error, {});
  // A quarter turn exchanges the sides: a stored 4000 x 3000 picture with orientation 8 is
  // returned as 3000 x 4000.
  const bool swap = SwapsAxes(orientation);
  return entry.Finish(kErrNone,
                      {image.Release(), static_cast<int>(swap ? storedHeight : storedWidth),
                       static_cast<int>(swap ? storedWidth : storedHeight)});
}

CodecProbe ProbeAVIF(const char* fileName) {
  Bytes file;
  if (ReadWholeFile(fileName, file) != kErrNone) return {};
  return ProbeAVIFBytes(file);
}

void ProbeAVIFSource(ProbeSource& source, ProbeFor what, ImageProbe& probe) {
  ProbeWholeSource(source, what, probe, ProbeAVIFBytes);
}

// Decodes no frame, so damage in the coded picture itself can go unnoticed here. `ok` is set last,
// and a failed parse returns the probe as it was constructed.
CodecProbe ProbeAVIFBytes(const Bytes& file) {
  CodecProbe probe;
  Decoder decoder;
  if (Parse(file, decoder) != kErrNone) return probe;
  const avifImage& image = *decoder->image;
  // Only the parity of the turn matters for the size; mirroring leaves it alone.
  const bool swap = SwapsAxes(OrientationOf(image));
  probe.width = static_cast<int>(swap ? image.height : image.width);
  probe.height = static_cast<int>(swap ? image.width : image.height);
  probe.transparency = decoder->alphaPresent != AVIF_FALSE;
  probe.bitsPerSample = static_cast<int>(image.depth);
  probe.frames = std::max(decoder->imageCount, 1);
  try {
    probe.profile.assign(image.icc.data, image.icc.data + image.icc.size);
  } catch (const std::bad_alloc&) {
    // Running out of memory for the profile costs only the profile; the rest of the probe still
    // stands.
    probe.profile.clear();
  }
  // Code points alone: their profile is made, so that a P3 picture without
  // an ICC profile is shown and stored as one with it.
  if (image.icc.size == 0) {
    probe.profile = cicp::ProfileOfCodePoints(image.colorPrimaries, image.transferCharacteristics);
  }
  probe.ok = true;
  return probe;
}
