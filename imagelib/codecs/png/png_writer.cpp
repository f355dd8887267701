/*
 * Writes 24-bit or palette pixels as a PNG file. Both entry points check their arguments and hand
 * over to WritePng, which gathers palette, time, background, density and texts and has libpng
 * write them ahead of the image. DeflatePngRows then produces the zlib stream, and its sink puts
 * each piece into an IDAT chunk and reports the finished rows. The step functions turn libpng's
 * error jump into an error code, which WritePng records on the call.
 */
#include "imagelib/codecs/png/png_writer.h"

#include <ctime>
#include <memory>
#include <new>

#include "imagelib/codecs/png/png_image_data.h"
#include "imagelib/codecs/png/png_library.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/library_call.h"

namespace {

constexpr int kMaxPaletteEntries = 256;

// Plain values and borrowed pointers, so that the frame with the setjmp needs no object with a
// destructor. The pointers lead to locals of WritePng and to the thread state, which outlive the
// step.
struct PngWriteSettings {
  int width;
  int height;
  int colourType;
  const png_color* palette;  // null for truecolour
  int paletteEntries;
  const png_time* time;
  const png_color_16* background;
  png_uint_32 resX;
  png_uint_32 resY;
  int resUnit;
  double gamma;
  int compressionLevel;  // -1: libpng's default
  png_text* texts;
  int textCount;
};

// The steps that call libpng. Each is a plain frame whose setjmp catches the
// jump of PngErrorJump and holds no object with a destructor.

// libpng's failure while writing: a short write is a write error, anything
// else an error of the encoder.
ImageError FailureOf(std::FILE* stream) {
  // The stream's error flag is still set after the jump, so it can tell the two cases apart.
  return std::ferror(stream) != 0 ? kErrWriteFile : kErrPngCreate;
}

ImageError WriteInfoStep(png_structp png, png_infop info, std::FILE* stream,
                         const PngWriteSettings* s) {
  // Has to come before the step's first libpng call: an error returns here a second time with 1.
  // Each step sets the buffer anew, because the frame of the step before it is gone.
  if (setjmp(png_jmpbuf(png)) != 0) return FailureOf(stream);
  png_init_io(png, stream);
  // A width of -1 becomes 4294967295 in the cast, beyond PNG's limit of 2^31 - 1, and libpng
  // refuses 0 as well. Either way the jump comes here, before a row is read.
  png_set_IHDR(png, info, static_cast<png_uint_32>(s->width), static_cast<png_uint_32>(s->height),
               8, s->colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (s->palette != nullptr) png_set_PLTE(png, info, s->palette, s->paletteEntries);
  png_set_tIME(png, info, s->time);
  png_set_bKGD(png, info, s->background);
  png_set_pHYs(png, info, s->resX, s->resY, s->resUnit);
  if (s->gamma > 0) png_set_gAMA(png, info, s->gamma);
  if (s->textCount > 0) png_set_text(png, info, s->texts, s->textCount);
  if (s->compressionLevel >= 0) png_set_compression_level(png, s->compressionLevel);
  png_write_info(png, info);
  return kErrNone;
}

// The image data is deflated here, not by libpng (see png_image_data.h), and
// goes into the file as IDAT chunks, then the end chunk. Every other chunk
// was written before the image data.
ImageError WriteChunkStep(png_structp png, std::FILE* stream, const char* name,
                          const std::uint8_t* data, std::size_t size) {
  if (setjmp(png_jmpbuf(png)) != 0) return FailureOf(stream);
  // libpng adds the length and the checksum around the data. Readers join consecutive IDAT chunks,
  // so the stream may be cut at any byte.
  png_write_chunk(png, reinterpret_cast<png_const_bytep>(name), data, size);
  return kErrNone;
}

// The part shared by both writers, once the arguments are known to be sound.
int WritePng(LibraryCall& call, const char* fileName, const std::uint8_t* pixels, int width,
             int height, int colourType, std::size_t rowBytes, const RGBQUAD* palette,
             int colourCount, double gamma) {
  LibraryThreadState& state = call.state();
  CodecFile file;
  if (!file.Open(fileName, "wb")) {
    call.Fail(kErrOpenFile);
    return 0;
  }
  {
    // The libpng structures go before the file is closed.
    PngWriteStructs structs;
    if (!structs.ok()) {
      call.Fail(kErrPngCreate);
      return 0;
    }

    // Filled only when there is a palette; otherwise the settings carry null instead of the table.
    // WritePNG8 has already held colourCount to 256, so the loop stays inside it.
    png_color table[kMaxPaletteEntries];
    if (palette != nullptr) {
      for (int i = 0; i < colourCount; ++i) {
        table[i].red = palette[i].rgbRed;
        table[i].green = palette[i].rgbGreen;
        table[i].blue = palette[i].rgbBlue;
      }
    }

    // A tIME chunk holds universal time, hence gmtime_r and not the local time.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    png_time stamp{};
    png_convert_from_struct_tm(&stamp, &utc);

    png_color_16 background{};
    // All fields are filled, and the colour type decides which count: the index for a palette
    // image, red, green and blue for truecolour.
    background.index = state.pngBackground.index;
    background.red = state.pngBackground.red;
    background.green = state.pngBackground.green;
    background.blue = state.pngBackground.blue;
    background.gray = state.pngBackground.gray;

    // libpng copies the keys and texts when they are set, so the entries can
    // point at the queued strings.
    const std::size_t textCount = state.pngTextsToWrite.size();
    std::unique_ptr<png_text[]> texts;
    if (textCount > 0) {
      texts.reset(new (std::nothrow) png_text[textCount]);
      if (!texts) {
        call.Fail(kErrNoMemory);
        return 0;
      }
      for (std::size_t i = 0; i < textCount; ++i) {
        PngText& entry = state.pngTextsToWrite[i];
        texts[i] = png_text{};
        texts[i].compression =
            entry.compression != 0 ? PNG_TEXT_COMPRESSION_zTXt : PNG_TEXT_COMPRESSION_NONE;
        texts[i].key = entry.key.data();
        texts[i].text = entry.text.data();
        texts[i].text_length = entry.text.size();
      }
    }

    // The initializers go by position and must keep the order of the struct's fields.
    const PngWriteSettings settings{width,
                                    height,
                                    colourType,
                                    palette != nullptr ? table : nullptr,
                                    colourCount,
                                    &stamp,
                                    &background,
                                    state.pngWriteResX,
                                    state.pngWriteResY,
                                    state.pngWriteResUnit,
                                    gamma,
                                    state.pngWriteCompressionLevel,
                                    texts.get(),
                                    static_cast<int>(textCount)};
    ImageError error = WriteInfoStep(structs.png, structs.info, file.get(), &settings);
    if (error == kErrNone) {
      // Palette indices are one byte each and go unfiltered, since neighbouring indices need not
      // mean similar colours. Truecolour rows look back 3 bytes and choose a filter per row.
      const PngRows rows{pixels,
                         rowBytes,
                         height,
                         colourType == PNG_COLOR_TYPE_PALETTE ? 1 : 3,
                         colourType != PNG_COLOR_TYPE_PALETTE,
                         state.pngWriteCompressionLevel};
      int reported = 0;
      error = DeflatePngRows(
          rows, PngDataThreads(rows),
          [&](const std::uint8_t* data, std::size_t size, int rowsDone) {
            // The sink runs on the calling thread, so only that thread touches the libpng
            // structure. A jump ends inside WriteChunkStep and reaches DeflatePngRows as an
            // ordinary error code.
            if (ImageError e = WriteChunkStep(structs.png, file.get(), "IDAT", data, size);
                e != kErrNone) {
              return e;
            }
            // rowsDone is a running total, while reported survives from one call to the next: with
            // 40 reported and 64 done, rows 40 to 63 are reported now. A piece that completes no
            // row reports nothing.
            for (; reported < rowsDone; ++reported) {
              if (!ReportRowProgress(static_cast<unsigned>(reported), height)) {
                return kErrCancelled;
              }
            }
            return kErrNone;
          });
    }
    // Skipped after an error or a cancel, so a file broken off early has no end chunk.
    if (error == kErrNone) error = WriteChunkStep(structs.png, file.get(), "IEND", nullptr, 0);
    if (error != kErrNone) {
      call.Fail(error);
      return 0;
    }
  }
  // Buffered bytes may reach the disk only at the close, so a full disk can show up here first.
  if (!file.Close()) {
    call.Fail(kErrWriteFile);
    return 0;
  }
  // Only a finished file uses up the queue; after a failure the texts stay for the next write.
  state.pngTextsToWrite.clear();
  return 1;
}

}  // namespace

int WritePNG24(const char* fileName, const std::uint8_t* pixels, int width, int height,
               double gamma) {
  LibraryCall call;
  if (pixels == nullptr) {
    call.Fail(kErrParameter);
    return 0;
  }
  // libpng refuses sizes that are not positive; they only must not wrap here.
  const std::size_t rowBytes = width > 0 ? static_cast<std::size_t>(width) * 3 : 0;
  return WritePng(call, fileName, pixels, width, height, PNG_COLOR_TYPE_RGB, rowBytes, nullptr, 0,
                  gamma);
}

int WritePNG8(const char* fileName, const std::uint8_t* indices, int width, int height,
              int colourCount, const RGBQUAD* palette, double gamma) {
  LibraryCall call;
  // 1 to 256 colours pass: an 8-bit index reaches no further, and the table in WritePng has 256
  // slots.
  if (indices == nullptr || palette == nullptr || colourCount < 1 ||
      colourCount > kMaxPaletteEntries) {
    call.Fail(kErrParameter);
    return 0;
  }
  // One byte per pixel however few the colours, matching the depth of 8 in the header.
  const std::size_t rowBytes = width > 0 ? static_cast<std::size_t>(width) : 0;
  return WritePng(call, fileName, indices, width, height, PNG_COLOR_TYPE_PALETTE, rowBytes, palette,
                  colourCount, gamma);
}
