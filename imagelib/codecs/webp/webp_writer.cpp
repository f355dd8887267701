/*
 * Encodes 24-bit pixels as WebP and streams the result into a CodecFile. WriteWebP checks the
 * arguments, opens the file and calls Encode, which sets up libwebp's configuration and picture.
 * While WebPEncode runs, it calls back into WriteToFile for output and ReportProgress for
 * progress; a 0 from either ends the encoding, and FromEncodingError turns libwebp's reason into
 * the library's code.
 */
#include "imagelib/codecs/webp/webp_writer.h"

#include <webp/encode.h>

#include "imagelib/core/codec_file.h"
#include "imagelib/core/library_call.h"

namespace {

// The picture libwebp encodes from, freed on every path.
class WebPSource {
 public:
  WebPSource() { ok_ = WebPPictureInit(&picture) != 0; }
  WebPSource(const WebPSource&) = delete;
  WebPSource& operator=(const WebPSource&) = delete;
  ~WebPSource() { WebPPictureFree(&picture); }
  [[nodiscard]] bool ok() const { return ok_; }
  WebPPicture picture;

 private:
  bool ok_ = false;
};

// custom_ptr is the CodecFile that Encode stored there. A return of 0 makes libwebp stop with a
// bad-write error.
int WriteToFile(const std::uint8_t* data, std::size_t size, const WebPPicture* picture) {
  return static_cast<CodecFile*>(picture->custom_ptr)->Write(data, size) ? 1 : 0;
}

// Turns percent into rows, rounded down: 33 percent of 250 rows is reported as 82. A return of 0
// surfaces as a user abort, hence kErrCancelled.
int ReportProgress(int percent, const WebPPicture* picture) {
  const long long done = static_cast<long long>(picture->height) * percent / 100;
  return ReportRowProgress(static_cast<unsigned>(done), picture->height) ? 1 : 0;
}

ImageError FromEncodingError(WebPEncodingError error) {
  switch (error) {
    case VP8_ENC_OK: return kErrNone;
    case VP8_ENC_ERROR_OUT_OF_MEMORY:
    case VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY: return kErrNoMemory;
    case VP8_ENC_ERROR_USER_ABORT: return kErrCancelled;
    case VP8_ENC_ERROR_BAD_WRITE:
    case VP8_ENC_ERROR_FILE_TOO_BIG: return kErrWriteFile;
    case VP8_ENC_ERROR_BAD_DIMENSION: return kErrWebpTooLarge;
    case VP8_ENC_ERROR_NULL_PARAMETER:
    case VP8_ENC_ERROR_INVALID_CONFIGURATION:
    case VP8_ENC_ERROR_PARTITION0_OVERFLOW:
    case VP8_ENC_ERROR_PARTITION_OVERFLOW:
    case VP8_ENC_ERROR_LAST: break;
  }
  return kErrInternal;
}

ImageError Encode(CodecFile& file, const std::uint8_t* rgb, int width, int height, int quality) {
  WebPConfig config;
  if (WebPConfigInit(&config) == 0) return kErrInternal;
  // 0 selects lossless here, although on libwebp's own lossy scale it would be the lowest quality.
  if (quality == 0) {
    // The middle of libwebp's lossless presets: near the smallest files at a
    // fraction of the time of the slowest.
    if (WebPConfigLosslessPreset(&config, 6) == 0) return kErrInternal;
  } else {
    config.quality = static_cast<float>(quality);
    config.method = 4;
  }
  config.thread_level = 1;
  if (WebPValidateConfig(&config) == 0) return kErrInternal;
  WebPSource source;
  if (!source.ok()) return kErrInternal;
  WebPPicture& picture = source.picture;
  // Has to be set before the import, which fills either ARGB or YUV planes by this flag; going
  // through YUV would already lose colour in a lossless file.
  picture.use_argb = quality == 0 ? 1 : 0;
  picture.width = width;
  picture.height = height;
  // The import allocates planes from the width and height set above. The stride cannot overflow,
  // being at most 16383 x 3 = 49149.
  if (WebPPictureImportRGB(&picture, rgb, width * 3) == 0) return kErrNoMemory;
  picture.writer = WriteToFile;
  picture.custom_ptr = &file;
  picture.progress_hook = ReportProgress;
  if (WebPEncode(&config, &picture) != 0) return kErrNone;
  return FromEncodingError(picture.error_code);
}

}  // namespace

int WriteWebP(const char* fileName, const std::uint8_t* rgb, int width, int height, int quality) {
  LibraryCall call;
  // Arguments and size are checked before the file is opened, because "wb" empties an existing
  // file.
  if (fileName == nullptr || rgb == nullptr || width < 1 || height < 1 || quality < 0 ||
      quality > 100) {
    call.Fail(kErrParameter);
    return 0;
  }
  if (width > kWebPMaxDimension || height > kWebPMaxDimension) {
    call.Fail(kErrWebpTooLarge);
    return 0;
  }
  CodecFile file;
  if (!file.Open(fileName, "wb")) {
    call.Fail(kErrOpenFile);
    return 0;
  }
  ImageError error = Encode(file, rgb, width, height, quality);
  // A file that did not reach the disk whole is reported as such, whatever
  // else stopped the write.
  if (!file.Close() || file.WriteFailed()) error = kErrWriteFile;
  call.Fail(error);
  return error == kErrNone ? 1 : 0;
}
