/*
 * Checks the arguments, then drives a TgaRowWriter from Open through the rows to Close, turning
 * the first error into the call's error code and a 0 result. Both public functions share this
 * path, and a null palette is what selects true-colour output.
 */
#include "imagelib/codecs/tga/tga_writer.h"

#include <cstddef>

#include "imagelib/codecs/tga/tga_row_writer.h"
#include "imagelib/core/library_call.h"

namespace {

int WriteRows(LibraryCall& call, const char* fileName, const std::uint8_t* pixels, int width,
              int height, int entries, const RGBQUAD* palette) {
  if (fileName == nullptr || pixels == nullptr || width < 1 || height < 1 ||
      width > TgaRowWriter::kMaxDimension || height > TgaRowWriter::kMaxDimension) {
    call.Fail(kErrParameter);
    return 0;
  }
  TgaRowWriter writer;
  ImageError error = writer.Open(fileName, width, height, entries, palette);
  // Returns before the Close below, whose result could otherwise replace this code.
  if (error == kErrOpenFile) {
    call.Fail(error);
    return 0;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(width) * (palette != nullptr ? 1 : 3);
  // An Open that failed later, on the header, map or row buffer, skips the rows but still closes
  // the file.
  for (int y = 0; error == kErrNone && y < height; ++y) {
    error = writer.WriteRow(pixels + static_cast<std::size_t>(y) * rowBytes);
    if (error == kErrNone && !ReportRowProgress(static_cast<unsigned>(y), height)) {
      error = kErrCancelled;
    }
  }
  // A file that did not reach the disk whole is reported as such, whatever
  // else stopped the write.
  if (!writer.Close()) error = kErrWriteFile;
  call.Fail(error);
  return error == kErrNone ? 1 : 0;
}

}  // namespace

int WriteTGA24(const char* fileName, const std::uint8_t* rgb, int width, int height) {
  LibraryCall call;
  return WriteRows(call, fileName, rgb, width, height, 0, nullptr);
}

int WriteTGA8(const char* fileName, const std::uint8_t* indices, int width, int height, int entries,
              const RGBQUAD* palette) {
  LibraryCall call;
  // A null palette must stop here, since WriteRows would take the indices for RGB and read three
  // bytes per pixel.
  if (palette == nullptr || entries < 1 || entries > 256) {
    call.Fail(kErrParameter);
    return 0;
  }
  return WriteRows(call, fileName, indices, width, height, entries, palette);
}
