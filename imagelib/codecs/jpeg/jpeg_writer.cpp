#include "imagelib/codecs/jpeg/jpeg_writer.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <jerror.h>

#include "imagelib/codecs/jpeg/jpeg_error_manager.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/library_call.h"

namespace {

// What one write needs from start to end, kept together in one movable block.
struct JpegWriteContext {
  jpeg_compress_struct cinfo;
  JpegErrorManager error;
  std::FILE* stream;
};

struct JpegWriteSettings {
  int width;
  int height;
  int quality;
  bool color;
  bool progressive;
  int densityUnit;
  int densityX;
  int densityY;
  int dctMethod;
  const std::vector<std::string>* comments;
};

// libjpeg's failure while the file is written: a short write is a write error,
// anything else the code of the step.
ImageError FailureOf(const JpegWriteContext* c, ImageError stepCode) {
  return c->error.fatalMessageCode == JERR_FILE_WRITE ? kErrWriteFile : stepCode;
}

// The steps that call libjpeg. Each is a plain frame whose setjmp catches the
// jump of JpegErrorExit and holds no object with a destructor.

ImageError CreateStep(JpegWriteContext* c) {
  if (setjmp(c->error.jump) != 0) return kErrInvalidJpeg;
  jpeg_create_compress(&c->cinfo);
  return kErrNone;
}

ImageError OpenStep(JpegWriteContext* c, const JpegWriteSettings* s) {
  if (setjmp(c->error.jump) != 0) return FailureOf(c, kErrInvalidJpeg);
  jpeg_compress_struct& cinfo = c->cinfo;
  jpeg_stdio_dest(&cinfo, c->stream);
  cinfo.image_width = static_cast<JDIMENSION>(s->width);
  cinfo.image_height = static_cast<JDIMENSION>(s->height);
  cinfo.input_components = s->color ? 3 : 1;
  cinfo.in_color_space = s->color ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, s->quality, TRUE);
  if (s->progressive) jpeg_simple_progression(&cinfo);
  cinfo.density_unit = static_cast<UINT8>(s->densityUnit);
  cinfo.X_density = static_cast<UINT16>(s->densityX);
  cinfo.Y_density = static_cast<UINT16>(s->densityY);
  switch (s->dctMethod) {
    case 1: cinfo.dct_method = JDCT_ISLOW; break;
    case 2: cinfo.dct_method = JDCT_IFAST; break;
    case 3: cinfo.dct_method = JDCT_FLOAT; break;
    default: break;
  }
  jpeg_start_compress(&cinfo, TRUE);
  for (const std::string& comment : *s->comments) {
    const std::size_t length = std::strlen(comment.c_str());
    if (length == 0) continue;
    jpeg_write_marker(&cinfo, JPEG_COM, reinterpret_cast<const JOCTET*>(comment.c_str()),
                      static_cast<unsigned>(length));
  }
  return kErrNone;
}

ImageError RowStep(JpegWriteContext* c, JSAMPROW row) {
  if (setjmp(c->error.jump) != 0) return kErrWriteFile;
  jpeg_write_scanlines(&c->cinfo, &row, 1);
  return kErrNone;
}

ImageError FinishStep(JpegWriteContext* c) {
  if (setjmp(c->error.jump) != 0) return FailureOf(c, kErrInvalidJpeg);
  jpeg_finish_compress(&c->cinfo);
  return kErrNone;
}

// Releases the compressor of a context once it was created.
class CompressorRelease {
 public:
  explicit CompressorRelease(JpegWriteContext* c) : c_(c) {}
  CompressorRelease(const CompressorRelease&) = delete;
  CompressorRelease& operator=(const CompressorRelease&) = delete;
  ~CompressorRelease() { jpeg_destroy_compress(&c_->cinfo); }

 private:
  JpegWriteContext* c_;
};

void ToGrey(const std::uint8_t* rgb, int width, std::uint8_t* grey) {
  for (int x = 0; x < width; ++x, rgb += 3) {
    grey[x] = static_cast<std::uint8_t>(0.587 * rgb[1] + 0.299 * rgb[0] + 0.114 * rgb[2]);
  }
}

// Every row, then the finish, which also runs after a failed or stopped row
// so that libjpeg ends its work on the file.
void WriteRowsAndFinish(LibraryCall& call, JpegWriteContext* c, CodecFile& file,
                        const std::uint8_t* pixels, const JpegWriteSettings& s) {
  std::unique_ptr<std::uint8_t[]> grey;
  if (!s.color) {
    grey.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(s.width)]);
    if (!grey) call.Fail(kErrNoMemory);
  }
  const std::size_t rowBytes = static_cast<std::size_t>(s.width) * 3;
  for (int r = 0; r < s.height && call.ok(); ++r) {
    const std::uint8_t* row = pixels + static_cast<std::size_t>(r) * rowBytes;
    JSAMPROW samples = nullptr;
    if (s.color) {
      // libjpeg reads input rows without changing them.
      samples = const_cast<JSAMPROW>(row);
    } else {
      ToGrey(row, s.width, grey.get());
      samples = grey.get();
    }
    const ImageError error = RowStep(c, samples);
    if (error != kErrNone) {
      call.Fail(error);
      break;
    }
    if (!call.Progress(static_cast<unsigned>(r), s.height)) break;
  }
  // After failed rows the finish fails too; the rows' code is the one kept.
  call.Fail(FinishStep(c));
  if (!file.Close()) call.Fail(kErrWriteFile);
}

}  // namespace

int WriteJPEG(const char* fileName, const std::uint8_t* pixels, int width, int height, int quality,
              int color, int progressive) {
  LibraryCall call;
  const LibraryThreadState& state = call.state();
  if (pixels == nullptr || width <= 0 || height <= 0) {
    call.Fail(kErrParameter);
    return 0;
  }
  platform::UniqueBlock block(platform::BlockAlloc(sizeof(JpegWriteContext)));
  platform::BlockLockGuard lock(block.get());
  if (!lock) {
    call.Fail(kErrNoMemory);
    return 0;
  }
  auto* c = lock.as<JpegWriteContext>();
  c->cinfo.err = InitJpegErrorManager(c->error, state.jpegShowMessages);
  const ImageError created = CreateStep(c);
  CompressorRelease release(c);
  if (created != kErrNone) {
    call.Fail(created);
    return 0;
  }
  CodecFile file;
  if (!file.Open(fileName, "wb")) {
    call.Fail(kErrOpenFile);
    return 0;
  }
  c->stream = file.get();
  const JpegWriteSettings settings{width,
                                   height,
                                   quality,
                                   color != 0,
                                   progressive != 0,
                                   state.jpegWriteDensityUnit,
                                   state.jpegWriteDensityX,
                                   state.jpegWriteDensityY,
                                   state.jpegDctMethod,
                                   &state.jpegCommentsToWrite};
  const ImageError opened = OpenStep(c, &settings);
  if (opened != kErrNone) {
    call.Fail(opened);
    file.Close();
    return 0;
  }
  WriteRowsAndFinish(call, c, file, pixels, settings);
  return call.ok() ? 1 : 0;
}
