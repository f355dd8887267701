#include "imagelib/codecs/png/png_reader.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <new>

#include "imagelib/codecs/png/png_chunk_bounds.h"
#include "imagelib/codecs/png/png_library.h"
#include "imagelib/core/allocation_limit.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/image_memory.h"
#include "imagelib/core/library_call.h"
#include "imagelib/core/reader_entry.h"
#include "imagelib/core/reader_image_block.h"
#include "imagelib/core/size_math.h"
#include "platform/memory_block.h"

namespace {

// Text chunks and colour profiles of real files stay far below this.
constexpr std::size_t kPngChunkFloor = std::size_t{64} << 20;

struct PngReadLayout {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int passes = 1;
  std::size_t rowBytes = 0;
};

// The steps that call libpng. Each is a plain frame whose setjmp catches the
// jump of PngErrorJump and holds no object with a destructor; each returns 0
// or the error code.

ImageError ReadInfoStep(png_structp png, png_infop info, std::FILE* input,
                        const LibraryThreadState* state, PngReadLayout* layout) {
  if (setjmp(png_jmpbuf(png)) != 0) return kErrInvalidPng;
  png_init_io(png, input);
  png_read_info(png, info);
  int bitDepth = 0;
  int colourType = 0;
  png_get_IHDR(png, info, &layout->width, &layout->height, &bitDepth, &colourType, nullptr, nullptr,
               nullptr);

  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_expand(png);
  if (colourType == PNG_COLOR_TYPE_GRAY) {
    if (bitDepth < 8) png_set_expand(png);
    png_set_gray_to_rgb(png);
  }
  if (colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (bitDepth == 16) png_set_strip_16(png);

  png_color_16p fileBackground = nullptr;
  if (png_get_bKGD(png, info, &fileBackground) != 0) {
    png_set_background(png, fileBackground, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
  } else {
    png_color_16 background;
    background.index = state->pngBackground.index;
    background.red = state->pngBackground.red;
    background.green = state->pngBackground.green;
    background.blue = state->pngBackground.blue;
    background.gray = state->pngBackground.gray;
    png_set_background(png, &background, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
  }
  // Without a gamma chunk the two gammas cancel and libpng corrects nothing.
  double fileGamma = 0;
  if (png_get_gAMA(png, info, &fileGamma) == 0) fileGamma = 1.0 / state->pngScreenGamma;
  png_set_gamma(png, state->pngScreenGamma, fileGamma);

  layout->passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  layout->rowBytes = png_get_rowbytes(png, info);
  return kErrNone;
}

ImageError ReadRowStep(png_structp png, png_bytep row) {
  if (setjmp(png_jmpbuf(png)) != 0) return kErrInvalidPng;
  png_read_row(png, row, nullptr);
  return kErrNone;
}

ImageError ReadEndStep(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png)) != 0) return kErrInvalidPng;
  png_read_end(png, info);
  return kErrNone;
}

void KeepTextsAndResolution(png_structp png, png_infop info, LibraryThreadState& state) {
  png_textp texts = nullptr;
  int count = 0;
  png_get_text(png, info, &texts, &count);
  for (int i = 0; i < count; ++i) {
    const png_text& t = texts[i];
    state.pngTextsRead.push_back(PngText{t.key != nullptr ? t.key : "",
                                         t.text != nullptr ? t.text : "",
                                         t.compression == PNG_TEXT_COMPRESSION_zTXt ? 1 : 0});
  }
  png_uint_32 x = 0;
  png_uint_32 y = 0;
  int unit = 0;
  if (png_get_pHYs(png, info, &x, &y, &unit) != 0) {
    state.pngReadResX = x;
    state.pngReadResY = y;
    state.pngReadResUnit = unit;
  } else {
    // No stale density from an earlier file: the defaults mean "unknown".
    state.pngReadResX = 1;
    state.pngReadResY = 1;
    state.pngReadResUnit = 0;
  }
}

ImageError Decode(LibraryCall& call, std::FILE* input, long long fileBytes, DecodedImage& decoded) {
  LibraryThreadState& state = call.state();
  PngReadStructs structs;
  if (!structs.ok()) return kErrPngCreate;
  // Compressed texts and colour profiles are inflated whole; this bounds what
  // a few bytes of them can inflate to.
  png_set_chunk_malloc_max(structs.png, LibraryAllocationLimit(fileBytes, kPngChunkFloor));
  PngReadLayout layout;
  ImageError error = ReadInfoStep(structs.png, structs.info, input, &state, &layout);
  if (error != kErrNone) return error;
  constexpr png_uint_32 kIntMax = std::numeric_limits<int>::max();
  if (layout.width > kIntMax || layout.height > kIntMax) return kErrInvalidPng;
  const int imageWidth = static_cast<int>(layout.width);
  const int imageHeight = static_cast<int>(layout.height);
  const auto rowBytes = sizemath::Mul(layout.width, 3);
  if (!rowBytes || layout.rowBytes != *rowBytes) return kErrInternal;
  ReaderImageBlock image(call, imageWidth, imageHeight, 3, {.invalidSize = kErrInvalidPng});
  if (!image) return image.error();
  // The passes of an interlaced file each go over the whole picture.
  const bool topDown = layout.passes == 1;
  if (topDown) image.ReportRowsFromTop(call, imageWidth, imageHeight);
  {
    auto* pixels = image.as<std::uint8_t>();
    // libpng puts the pixels of each pass of an interlaced file in their
    // final places, so every pass reads over the whole image.
    for (int pass = 0; pass < layout.passes; ++pass) {
      for (int y = 0; y < imageHeight; ++y) {
        error = ReadRowStep(structs.png, pixels + static_cast<std::size_t>(y) * *rowBytes);
        if (error != kErrNone) return error;
        if (topDown) image.RowsFromTop(y + 1);
        if (!call.Progress(static_cast<unsigned>(y), imageHeight)) return kErrCancelled;
      }
    }
  }
  error = ReadEndStep(structs.png, structs.info);
  if (error != kErrNone) return error;
  try {
    KeepTextsAndResolution(structs.png, structs.info, state);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
  decoded = {image.Release(), imageWidth, imageHeight};
  return kErrNone;
}

// The texts of the last read go first, kept or not.
ImageError DecodeFile(LibraryCall& call, CodecFile& file, DecodedImage& decoded) {
  call.state().pngTextsRead.clear();
  const long long fileBytes = file.Length();
  if (!PngChunksFitFile(file, fileBytes)) return kErrInvalidPng;
  // The libpng structures live inside Decode, so they are gone before the
  // file closes.
  (void)TakeLibraryMemoryRefused();
  const ImageError error = Decode(call, file.get(), fileBytes, decoded);
  if (!TakeLibraryMemoryRefused()) return error;
  // The budget had no room for what libpng asked. libpng passes over a
  // text or profile it cannot hold: the picture would come without it, so
  // the read fails as out of memory whatever libpng made of it.
  platform::BlockFree(decoded.image);
  decoded = {};
  call.state().pngTextsRead.clear();
  return kErrNoMemory;
}

}  // namespace

ImageHandle ReadPNG(const char* fileName, int* width, int* height) {
  return ReadImageFile(fileName, width, height, DecodeFile);
}
