#include "imagelib/codecs/tiff/tiff_writer.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "imagelib/codecs/tiff/tiff_stream.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/library_call.h"

namespace {

constexpr int kPaletteEntries = 256;

std::uint16_t ColourMapValue(std::uint8_t c) {
  return static_cast<std::uint16_t>(0.5 + (c / 255.0) * 65535);
}

void SetTags(TIFF* tif, const LibraryThreadState& state, int width, int height,
             const RGBQUAD* palette) {
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
  TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, static_cast<std::uint16_t>(state.tiffWriteResUnit));
  TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<double>(state.tiffWriteResX));
  TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<double>(state.tiffWriteResY));
  const std::string software = std::string("Vistrex / Vistrel, using ") + TIFFGetVersion();
  TIFFSetField(tif, TIFFTAG_SOFTWARE, software.c_str());
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  // Asked before the sample tags exist, so libtiff sizes strips for one bit
  // per pixel; the files have always been laid out so.
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
  if (palette == nullptr) {
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    return;
  }
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
  std::uint16_t red[kPaletteEntries];
  std::uint16_t green[kPaletteEntries];
  std::uint16_t blue[kPaletteEntries];
  for (int i = 0; i < kPaletteEntries; ++i) {
    red[i] = ColourMapValue(palette[i].rgbRed);
    green[i] = ColourMapValue(palette[i].rgbGreen);
    blue[i] = ColourMapValue(palette[i].rgbBlue);
  }
  TIFFSetField(tif, TIFFTAG_COLORMAP, red, green, blue);
}

int WriteTiff(const char* fileName, const std::uint8_t* pixels, int width, int height,
              const RGBQUAD* palette) {
  LibraryCall call;
  if (fileName == nullptr || pixels == nullptr || width <= 0 || height <= 0) {
    call.Fail(kErrParameter);
    return 0;
  }
  const int bytesPerPixel = palette != nullptr ? 1 : 3;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * bytesPerPixel;
  CodecFile file;
  if (!file.Open(fileName, "w+b")) {
    call.Fail(kErrOpenFile);
    return 0;
  }
  TiffHandle tif(OpenTiffStream(file, fileName, "w"));
  if (!tif) {
    call.Fail(kErrOpenFile);
    return 0;
  }
  SetTags(tif.get(), call.state(), width, height, palette);
  std::uint32_t rowsPerStrip = 0;
  if (TIFFGetField(tif.get(), TIFFTAG_ROWSPERSTRIP, &rowsPerStrip) != 1 || rowsPerStrip == 0) {
    rowsPerStrip = 1;
  }

  // Uncompressed strips are the rows as they stand: each goes to the file
  // straight from the caller's pixels, where libtiff's scanline interface
  // copies every row into its strip buffer first. The rows of a strip are
  // told to the progress callback as they are handed over; a stop writes the
  // strip up to the row it came after, as a row-by-row write would leave it.
  const auto rows = static_cast<std::uint32_t>(height);
  bool going = true;
  for (std::uint32_t first = 0, strip = 0; going && first < rows; first += rowsPerStrip, ++strip) {
    const std::uint32_t end = std::min(first + rowsPerStrip, rows);
    std::uint32_t count = 0;
    while (going && first + count < end) {
      going = call.Progress(first + count, height);
      ++count;
    }
    // libtiff only reads what it is given to write raw.
    auto* data = const_cast<std::uint8_t*>(pixels + first * rowBytes);
    if (TIFFWriteRawStrip(tif.get(), strip, data, static_cast<tmsize_t>(count * rowBytes)) < 0) {
      call.Fail(kErrWriteFile);
      break;
    }
  }
  // TIFFClose writes the directory but cannot report a failure; the flush
  // before it can.
  if (TIFFFlush(tif.get()) == 0) call.Fail(kErrWriteFile);
  tif.Close();
  if (!file.Close()) call.Fail(kErrWriteFile);
  return call.ok() ? 1 : 0;
}

}  // namespace

int WriteTIFF24(const char* fileName, const std::uint8_t* pixels, int width, int height) {
  return WriteTiff(fileName, pixels, width, height, nullptr);
}

int WriteTIFF8(const char* fileName, const std::uint8_t* indices, int width, int height,
               const RGBQUAD* palette) {
  // WriteTiff takes a null palette to mean RGB and would read three bytes for each index: 300 from
  // a 10 x 10 image that holds 100.
  if (palette == nullptr) {
    LibraryCall call;
    call.Fail(kErrParameter);
    return 0;
  }
  return WriteTiff(fileName, indices, width, height, palette);
}
