#include "imagelib/codecs/tiff/tiff_writer.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "imagelib/codecs/tiff/tiff_stream.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/library_call.h"

namespace {

constexpr int kPaletteEntries = 256;

// A TIFF being written one row at a time.
struct TiffRowWriter {
  TIFF* tif;
  int rowsWritten;
  int rowsDeclared;
  int pixelType;  // 24 or 8
};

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

ImageError WriteRow(TiffRowWriter& writer, std::uint8_t* row) {
  if (writer.rowsWritten == writer.rowsDeclared) return kErrTooManyRows;
  if (TIFFWriteScanline(writer.tif, row, static_cast<std::uint32_t>(writer.rowsWritten), 0) < 0) {
    return kErrWriteFile;
  }
  ++writer.rowsWritten;
  return kErrNone;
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
  platform::UniqueBlock record(platform::BlockAlloc(sizeof(TiffRowWriter)));
  platform::BlockLockGuard lock(record.get());
  // libtiff may change a row while it encodes it; the caller's pixels stay as they are.
  std::unique_ptr<std::uint8_t[]> row(new (std::nothrow) std::uint8_t[rowBytes]);
  if (!lock || !row) {
    call.Fail(kErrNoMemory);
    return 0;
  }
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
  auto& writer = *lock.as<TiffRowWriter>();
  writer = TiffRowWriter{tif.get(), 0, height, palette != nullptr ? 8 : 24};
  SetTags(tif.get(), call.state(), width, height, palette);

  for (int r = 0; r < height; ++r) {
    std::memcpy(row.get(), pixels + static_cast<std::size_t>(r) * rowBytes, rowBytes);
    const ImageError error = WriteRow(writer, row.get());
    if (error != kErrNone) {
      call.Fail(error);
      break;
    }
    if (!call.Progress(static_cast<unsigned>(r), height)) break;
  }
  // TIFFClose writes the last strip and the directory but cannot report a
  // failure; the flush before it can.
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
  if (palette == nullptr) {
    LibraryCall call;
    call.Fail(kErrParameter);
    return 0;
  }
  return WriteTiff(fileName, indices, width, height, palette);
}
