#include "imagelib/codecs/tiff/tiff_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "imagelib/codecs/orientation.h"
#include "imagelib/codecs/tiff/tiff_stream.h"
#include "imagelib/core/library_call.h"
#include "imagelib/core/reader_image_block.h"
#include "imagelib/core/size_math.h"

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();

// (int) of a resolution, which libtiff keeps as a float that may exceed int.
int TruncatedResolution(float value) {
  if (!std::isfinite(value) || value <= 0) return 0;
  if (value >= static_cast<float>(kIntMax)) return kIntMax;
  return static_cast<int>(value);
}

void KeepResolution(TIFF* tif, LibraryThreadState& state) {
  // A tag the file lacks leaves its default, so no value of an earlier file
  // survives.
  state.tiffReadResUnit = 1;
  state.tiffReadResX = 1;
  state.tiffReadResY = 1;
  std::uint16_t unit = 0;
  float x = 0;
  float y = 0;
  if (TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &unit) == 1) state.tiffReadResUnit = unit;
  if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) == 1) state.tiffReadResX = TruncatedResolution(x);
  if (TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y) == 1) state.tiffReadResY = TruncatedResolution(y);
}

// Each 32-bit raster pixel to three bytes, in place: row r moves from
// r x width x 4 to r x width x 3, never past bytes not yet read.
bool PackRows(LibraryCall& call, std::uint8_t* block, int width, int height) {
  const std::size_t inBytes = static_cast<std::size_t>(width) * 4;
  const std::size_t outBytes = static_cast<std::size_t>(width) * 3;
  for (int r = 0; r < height; ++r) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(block + r * inBytes);
    std::uint8_t* out = block + r * outBytes;
    for (int x = 0; x < width; ++x, out += 3) {
      const std::uint32_t abgr = in[x];
      out[0] = static_cast<std::uint8_t>(TIFFGetR(abgr));
      out[1] = static_cast<std::uint8_t>(TIFFGetG(abgr));
      out[2] = static_cast<std::uint8_t>(TIFFGetB(abgr));
    }
    if (!call.Progress(static_cast<unsigned>(r), height)) return false;
  }
  return true;
}

// Reads the raster in the order the file stores it, top row first, and the
// file's orientation. libtiff would apply the mirroring of an orientation
// but not its quarter turns; the reader does both itself.
bool ReadStoredRaster(TIFF* tif, std::uint32_t width, std::uint32_t height, std::uint32_t* raster,
                      int* orientation) {
  TIFFRGBAImage img;
  char reason[1024];
  if (TIFFRGBAImageBegin(&img, tif, 0, reason) == 0) return false;
  *orientation = img.orientation;
  img.orientation = ORIENTATION_TOPLEFT;
  img.req_orientation = ORIENTATION_TOPLEFT;
  const int ok = TIFFRGBAImageGet(&img, raster, width, height);
  TIFFRGBAImageEnd(&img);
  return ok != 0;
}

// The stored raster of 32-bit pixels into its upright place in `upright`, a
// batch of rows at a time.
bool TurnRows(LibraryCall& call, const std::uint8_t* raster, int width, int height, int orientation,
              std::uint8_t* upright) {
  constexpr std::size_t kBatch = UprightRows::kBatchRows;
  const auto w = static_cast<std::size_t>(width);
  const auto h = static_cast<std::size_t>(height);
  std::unique_ptr<std::uint8_t[]> rows(new (std::nothrow) std::uint8_t[w * 3 * kBatch]);
  if (!rows) {
    call.Fail(kErrNoMemory);
    return false;
  }
  const UprightRows turn(upright, w, h, orientation);
  for (std::size_t first = 0; first < h; first += kBatch) {
    const std::size_t count = std::min(kBatch, h - first);
    std::uint8_t* out = rows.get();
    for (std::size_t r = first; r < first + count; ++r) {
      const auto* in = reinterpret_cast<const std::uint32_t*>(raster + r * w * 4);
      for (std::size_t x = 0; x < w; ++x, out += 3) {
        out[0] = static_cast<std::uint8_t>(TIFFGetR(in[x]));
        out[1] = static_cast<std::uint8_t>(TIFFGetG(in[x]));
        out[2] = static_cast<std::uint8_t>(TIFFGetB(in[x]));
      }
    }
    turn.Rows(rows.get(), first, count);
    for (std::size_t r = first; r < first + count; ++r) {
      if (!call.Progress(static_cast<unsigned>(r), height)) return false;
    }
  }
  return true;
}

}  // namespace

ImageHandle ReadTIFF(const char* fileName, int* width, int* height) {
  LibraryCall call;
  if (fileName == nullptr || width == nullptr || height == nullptr) {
    call.Fail(kErrParameter);
    return nullptr;
  }
  *width = 0;
  *height = 0;
  bool opened = false;
  TiffHandle tif(OpenTiffFileForReading(fileName, &opened));
  if (!opened) {
    call.Fail(kErrOpenFile);
    return nullptr;
  }
  char reason[1024];
  if (!tif || TIFFRGBAImageOK(tif.get(), reason) == 0) {
    call.Fail(kErrInvalidTiff);
    return nullptr;
  }
  std::uint32_t fileWidth = 0;
  std::uint32_t fileHeight = 0;
  TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &fileWidth);
  TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &fileHeight);
  KeepResolution(tif.get(), call.state());
  if (fileWidth == 0 || fileHeight == 0 || fileWidth > kIntMax || fileHeight > kIntMax) {
    call.Fail(kErrInvalidTiff);
    return nullptr;
  }
  const int imageWidth = static_cast<int>(fileWidth);
  const int imageHeight = static_cast<int>(fileHeight);
  const auto bytes = sizemath::ImageBytes(imageWidth, imageHeight, 4);
  if (!bytes || imageWidth > kIntMax / 4) {
    call.Fail(kErrNoMemory);
    return nullptr;
  }
  ReaderImageBlock image(call, imageWidth, imageHeight, 4);
  if (!image) return nullptr;
  {
    int orientation = kOrientationAsStored;
    if (!ReadStoredRaster(tif.get(), fileWidth, fileHeight, image.as<std::uint32_t>(),
                          &orientation)) {
      call.Fail(kErrInvalidTiff);
      return nullptr;
    }
    tif.Close();
    if (IsOrientation(orientation) && orientation != kOrientationAsStored) {
      // The upright picture needs a block of its own, of the raster's size
      // like every block this reader returns: a quarter turn moves every
      // pixel to another row.
      ReaderImageBlock upright(call, *bytes);
      if (!upright ||
          !TurnRows(call, image.pixels(), imageWidth, imageHeight, orientation, upright.pixels())) {
        return nullptr;
      }
      if (SwapsAxes(orientation)) {
        LibraryThreadState& state = call.state();
        std::swap(state.tiffReadResX, state.tiffReadResY);
        *width = imageHeight;
        *height = imageWidth;
      } else {
        *width = imageWidth;
        *height = imageHeight;
      }
      return upright.Release();
    }
    if (!PackRows(call, image.as<std::uint8_t>(), imageWidth, imageHeight)) return nullptr;
  }
  *width = imageWidth;
  *height = imageHeight;
  return image.Release();
}

int GetTIFFResolution(int* x, int* y, int* unit) {
  LibraryCall call;
  if (x == nullptr || y == nullptr || unit == nullptr) {
    call.Fail(kErrParameter);
    return 0;
  }
  const LibraryThreadState& state = call.state();
  *x = state.tiffReadResX;
  *y = state.tiffReadResY;
  *unit = state.tiffReadResUnit;
  return 1;
}
