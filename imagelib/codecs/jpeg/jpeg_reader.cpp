#include "imagelib/codecs/jpeg/jpeg_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include <jerror.h>

#include "imagelib/codecs/jpeg/jpeg_cmyk.h"
#include "imagelib/codecs/jpeg/jpeg_error_manager.h"
#include "imagelib/codecs/jpeg/jpeg_exif.h"
#include "imagelib/codecs/orientation.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/image_memory.h"
#include "imagelib/core/library_call.h"
#include "imagelib/core/reader_entry.h"
#include "imagelib/core/reader_image_block.h"

namespace {

constexpr unsigned kMaxCommentBytes = 0xFFFF;
// What libjpeg allocates beside the coefficients of the whole image: its
// tables and the rows it works on, a few megabytes for the widest picture.
constexpr std::size_t kJpegWorkingBytes = std::size_t{64} << 20;

// The decompressor and its error manager. Destroying it releases everything
// libjpeg allocated, whatever state a jump left it in.
class JpegDecompressor {
 public:
  explicit JpegDecompressor(int showMessages) {
    std::memset(&cinfo, 0, sizeof(cinfo));
    cinfo.err = InitJpegErrorManager(error, showMessages);
  }
  JpegDecompressor(const JpegDecompressor&) = delete;
  JpegDecompressor& operator=(const JpegDecompressor&) = delete;
  ~JpegDecompressor() { jpeg_destroy_decompress(&cinfo); }

  jpeg_decompress_struct cinfo;
  JpegErrorManager error;
};

// The steps that call libjpeg. Each is a plain frame whose setjmp catches the
// jump of JpegErrorExit; none holds an object with a destructor, so the jump
// skips no clean-up. They return 0 or the error code of the failure.

ImageError ReadHeaderStep(JpegDecompressor* d, std::FILE* input) {
  if (setjmp(d->error.jump) != 0) return kErrInvalidJpeg;
  jpeg_create_decompress(&d->cinfo);
  jpeg_stdio_src(&d->cinfo, input);
  jpeg_save_markers(&d->cinfo, JPEG_COM, kMaxCommentBytes);
  jpeg_save_markers(&d->cinfo, JPEG_APP0 + 1, kMaxCommentBytes);
  jpeg_read_header(&d->cinfo, TRUE);
  return kErrNone;
}

ImageError PrepareOutputStep(JpegDecompressor* d, int scaleEighths) {
  if (setjmp(d->error.jump) != 0) return kErrInvalidJpeg;
  // libjpeg's scaled IDCT: a reduced picture costs a fraction of the
  // transform and of the colour conversion, and every row is still final.
  d->cinfo.scale_num = static_cast<unsigned>(scaleEighths);
  d->cinfo.scale_denom = 8;
  // Four-component files come out as CMYK (libjpeg turns YCCK into CMYK) and
  // are converted here; libjpeg has no CMYK to RGB conversion of its own.
  if (d->cinfo.jpeg_color_space == JCS_CMYK || d->cinfo.jpeg_color_space == JCS_YCCK) {
    d->cinfo.out_color_space = JCS_CMYK;
  }
  jpeg_calc_output_dimensions(&d->cinfo);
  return kErrNone;
}

// A file of several scans (a progressive one) is decoded into the
// coefficients of the whole image before any row comes out: as many blocks of
// 64 coefficients as libjpeg's buffer of each component holds. Other files
// need none.
ImageError MultipleScansStep(JpegDecompressor* d, bool* multiple) {
  if (setjmp(d->error.jump) != 0) return kErrInvalidJpeg;
  *multiple = jpeg_has_multiple_scans(&d->cinfo) != 0;
  return kErrNone;
}

std::size_t RoundUp(std::size_t n, int factor) {
  const auto f = static_cast<std::size_t>(std::max(factor, 1));
  return (n + f - 1) / f * f;
}

std::size_t WholeImageCoefficientBytes(JpegDecompressor* d) {
  bool multiple = false;
  if (MultipleScansStep(d, &multiple) != kErrNone || !multiple) return 0;
  std::size_t bytes = 0;
  for (int i = 0; i < d->cinfo.num_components; ++i) {
    const jpeg_component_info& c = d->cinfo.comp_info[i];
    bytes += RoundUp(c.width_in_blocks, c.h_samp_factor) *
             RoundUp(c.height_in_blocks, c.v_samp_factor) * sizeof(JBLOCK);
  }
  return bytes;
}

ImageError StartStep(JpegDecompressor* d, JSAMPARRAY* sampleRow) {
  if (setjmp(d->error.jump) != 0) {
    // The memory limit of libjpeg's buffers reached (it would have gone on
    // in temporary files, which this build has not).
    const int code = d->error.fatalMessageCode;
    return code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY ? kErrNoMemory
                                                                       : kErrInvalidJpeg;
  }
  jpeg_start_decompress(&d->cinfo);
  *sampleRow = (*d->cinfo.mem->alloc_sarray)(
      reinterpret_cast<j_common_ptr>(&d->cinfo), JPOOL_IMAGE,
      d->cinfo.output_width * static_cast<JDIMENSION>(d->cinfo.output_components), 1);
  return kErrNone;
}

ImageError ReadRowStep(JpegDecompressor* d, JSAMPROW row) {
  if (setjmp(d->error.jump) != 0) return kErrInvalidJpeg;
  // With a stdio source libjpeg never suspends, so no row means a broken state.
  if (jpeg_read_scanlines(&d->cinfo, &row, 1) != 1) return kErrInvalidJpeg;
  return kErrNone;
}

ImageError FinishStep(JpegDecompressor* d) {
  if (setjmp(d->error.jump) != 0) return kErrInvalidJpeg;
  jpeg_finish_decompress(&d->cinfo);
  // libjpeg fills the rows past the end of a file cut short and warns once.
  if (d->error.endedEarly) NoteSourceEndedEarly();
  return kErrNone;
}

void KeepComments(const jpeg_decompress_struct& cinfo, LibraryThreadState& state) {
  for (jpeg_saved_marker_ptr marker = cinfo.marker_list; marker != nullptr; marker = marker->next) {
    if (marker->marker != JPEG_COM || marker->data_length == 0) continue;
    const auto* text = reinterpret_cast<const char*>(marker->data);
    state.jpegCommentsRead.emplace_back(text, strnlen(text, marker->data_length));
  }
}

// The orientation of the first EXIF block among the saved markers.
int FileOrientation(const jpeg_decompress_struct& cinfo) {
  for (jpeg_saved_marker_ptr marker = cinfo.marker_list; marker != nullptr; marker = marker->next) {
    if (marker->marker != JPEG_APP0 + 1) continue;
    const int orientation = ExifOrientation(marker->data, marker->data_length);
    if (orientation != kOrientationAsStored) return orientation;
  }
  return kOrientationAsStored;
}

// One decoded row into its place in the image.
void StoreRow(const JSAMPLE* samples, int components, int width, CmykConvention convention,
              std::uint8_t* out) {
  switch (components) {
    case 1:
      for (int x = 0; x < width; ++x, out += 3) out[0] = out[1] = out[2] = samples[x];
      break;
    case 4: CmykRowToRgb(samples, out, width, convention); break;
    default:
      // Other component counts have no colour interpretation; the row stays black.
      break;
  }
}

// How much of the picture's size a decoding makes, in eighths (8: all of it).
// A scaled decoding (even at 8/8) leaves the thread's comments and density to
// the last ReadJPEG, and tells no one of its rows.
ImageError Decode(LibraryCall& call, std::FILE* input, int scaleEighths, bool scaled,
                  DecodedImage& decoded) {
  LibraryThreadState& state = call.state();
  const bool reports = !scaled;
  JpegDecompressor d(state.jpegShowMessages);
  ImageError error = ReadHeaderStep(&d, input);
  if (error == kErrNone && reports) {
    try {
      KeepComments(d.cinfo, state);
    } catch (const std::bad_alloc&) {
      error = kErrNoMemory;
    }
  }
  const int orientation = error == kErrNone ? FileOrientation(d.cinfo) : kOrientationAsStored;
  if (error == kErrNone && reports) {
    // The density goes with the picture: a quarter turn exchanges it too.
    const bool swap = SwapsAxes(orientation);
    state.jpegReadDensityUnit = d.cinfo.density_unit;
    state.jpegReadDensityX = swap ? d.cinfo.Y_density : d.cinfo.X_density;
    state.jpegReadDensityY = swap ? d.cinfo.X_density : d.cinfo.Y_density;
  }
  if (error == kErrNone) error = PrepareOutputStep(&d, scaleEighths);
  if (error != kErrNone) return error;

  // The image block comes before libjpeg's own buffers, which grow with the
  // image: a file declaring a size that cannot be held fails here, cheaply.
  const int imageWidth = static_cast<int>(d.cinfo.output_width);
  const int imageHeight = static_cast<int>(d.cinfo.output_height);
  const bool asStored = orientation == kOrientationAsStored;
  ReaderImageBlock image(call, imageWidth, imageHeight, 3, {.invalidSize = kErrInvalidJpeg});
  if (!image) return image.error();
  if (asStored && reports) image.ReportRowsFromTop(call, imageWidth, imageHeight);
  // Rows of a turned or mirrored picture are decoded here first, a few at a
  // time, then put in their upright place.
  constexpr std::size_t kBatch = UprightRows::kBatchRows;
  std::unique_ptr<std::uint8_t[]> stored(
      asStored ? nullptr
               : new (std::nothrow)
                     std::uint8_t[static_cast<std::size_t>(imageWidth) * 3 * kBatch]);
  if (!asStored && !stored) return kErrNoMemory;
  // libjpeg's coefficients count as the decode's, beyond the copy reckoned
  // for it, and libjpeg is held to them: a file that would need more fails
  // in libjpeg before it allocates.
  const std::size_t coefficients = WholeImageCoefficientBytes(&d);
  if (!TakeThreadImageMemory(coefficients)) return kErrNoMemory;
  d.cinfo.mem->max_memory_to_use = static_cast<long>(coefficients + kJpegWorkingBytes);
  {
    JSAMPARRAY sampleRow = nullptr;
    error = StartStep(&d, &sampleRow);
    if (error != kErrNone) return error;
    const int components = d.cinfo.output_components;
    const CmykConvention convention =
        d.cinfo.saw_Adobe_marker ? CmykConvention::Inverted : CmykConvention::Plain;
    const std::size_t rowBytes = static_cast<std::size_t>(imageWidth) * 3;
    auto* pixels = image.as<std::uint8_t>();
    const UprightRows upright(pixels, static_cast<std::size_t>(imageWidth),
                              static_cast<std::size_t>(imageHeight), orientation);
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
      const JDIMENSION y = d.cinfo.output_scanline;
      if (!call.Progress(y, imageHeight)) return kErrCancelled;
      const std::size_t inBatch = y % kBatch;
      std::uint8_t* out = asStored ? pixels + y * rowBytes : stored.get() + inBatch * rowBytes;
      // Three-component rows are already red, green, blue: they go straight in.
      error = ReadRowStep(&d, components == 3 ? out : sampleRow[0]);
      if (error != kErrNone) return error;
      if (components != 3) StoreRow(sampleRow[0], components, imageWidth, convention, out);
      if (asStored && reports) image.RowsFromTop(static_cast<int>(y) + 1);
      if (!asStored && (inBatch + 1 == kBatch || y + 1 == d.cinfo.output_height)) {
        upright.Rows(stored.get(), y - inBatch, inBatch + 1);
      }
    }
    error = FinishStep(&d);
    if (error != kErrNone) return error;
  }
  const bool swap = SwapsAxes(orientation);
  decoded = {image.Release(), swap ? imageHeight : imageWidth, swap ? imageWidth : imageHeight};
  return kErrNone;
}

}  // namespace

ImageHandle ReadJPEG(const char* fileName, int* width, int* height) {
  ReaderEntry entry(fileName, width, height);
  if (!entry) return nullptr;
  // The comments of the last read go first, even when this file does not open.
  entry.call().state().jpegCommentsRead.clear();
  CodecFile file;
  if (!entry.Open(file)) return nullptr;
  // The decompressor lives inside Decode, so it is gone before the file closes.
  DecodedImage decoded;
  const ImageError error = Decode(entry.call(), file.get(), 8, false, decoded);
  return entry.Finish(error, decoded);
}

ImageHandle ReadJPEGScaled(const char* fileName, int scaleEighths, int* width, int* height) {
  ReaderEntry entry(fileName, width, height);
  if (!entry) return nullptr;
  if (scaleEighths < 1 || scaleEighths > 8) {
    entry.call().Fail(kErrParameter);
    return nullptr;
  }
  CodecFile file;
  if (!entry.Open(file)) return nullptr;
  DecodedImage decoded;
  const ImageError error = Decode(entry.call(), file.get(), scaleEighths, true, decoded);
  return entry.Finish(error, decoded);
}

bool ReadJPEGSize(const char* fileName, int* width, int* height) {
  LibraryCall call;
  if (width != nullptr) *width = 0;
  if (height != nullptr) *height = 0;
  if (fileName == nullptr || width == nullptr || height == nullptr) {
    call.Fail(kErrParameter);
    return false;
  }
  CodecFile file;
  if (!file.Open(fileName, "rb")) {
    call.Fail(kErrOpenFile);
    return false;
  }
  JpegDecompressor d(call.state().jpegShowMessages);
  const ImageError error = ReadHeaderStep(&d, file.get());
  if (error != kErrNone) {
    call.Fail(error);
    return false;
  }
  const bool swap = SwapsAxes(FileOrientation(d.cinfo));
  *width = static_cast<int>(swap ? d.cinfo.image_height : d.cinfo.image_width);
  *height = static_cast<int>(swap ? d.cinfo.image_width : d.cinfo.image_height);
  return true;
}
