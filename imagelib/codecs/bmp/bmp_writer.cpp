/*
 * Checks the arguments of the two public BMP writers and hands both to WriteRows, which drives a
 * BmpRowWriter through Open, WriteRow and Close. The first error stops the rows, but a file that
 * was opened is still closed before the result is decided.
 */
#include "imagelib/codecs/bmp/bmp_writer.h"

#include <cstddef>

#include "imagelib/codecs/bmp/bmp_row_writer.h"
#include "imagelib/core/library_call.h"

namespace {

int WriteRows(LibraryCall& call, const char* fileName, const std::uint8_t* pixels, int width,
              int height, int bitsPerPixel, int colourCount, const RGBQUAD* palette) {
  BmpRowWriter writer;
  ImageError error = writer.Open(fileName, width, height, bitsPerPixel, colourCount, palette);
  // Open gives these two results before it has a file open, so there is nothing to close.
  if (error == kErrParameter || error == kErrOpenFile) {
    call.Fail(error);
    return 0;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(width) * (bitsPerPixel == 24 ? 3 : 1);
  // The caller's top row comes first in memory and the file starts with the bottom one, so a 3-row
  // image is sent as rows 2, 1, 0 while progress counts 0, 1, 2.
  for (int y = height - 1; error == kErrNone && y >= 0; --y) {
    error = writer.WriteRow(pixels + static_cast<std::size_t>(y) * rowBytes);
    if (error == kErrNone &&
        !ReportRowProgress(static_cast<unsigned>(writer.RowsWritten() - 1), height)) {
      error = kErrCancelled;
    }
  }
  // A file that did not reach the disk whole is reported as such, whatever
  // else stopped the write.
  if (!writer.Close() || (error == kErrNone && !writer.Complete())) error = kErrWriteFile;
  call.Fail(error);
  return error == kErrNone ? 1 : 0;
}

}  // namespace

int WriteBMP24(const char* fileName, const std::uint8_t* rgb, int width, int height) {
  LibraryCall call;
  if (fileName == nullptr || rgb == nullptr) {
    call.Fail(kErrParameter);
    return 0;
  }
  return WriteRows(call, fileName, rgb, width, height, 24, 0, nullptr);
}

int WriteBMP8(const char* fileName, const std::uint8_t* pixels, int width, int height,
              int bitsPerPixel, int colourCount, const RGBQUAD* palette) {
  LibraryCall call;
  if (fileName == nullptr || pixels == nullptr || palette == nullptr) {
    call.Fail(kErrParameter);
    return 0;
  }
  if (bitsPerPixel == 24) {
    // No table is written at 24 bits, so the count the caller passed is ignored rather than
    // checked.
    colourCount = 0;
  } else if (bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8) {
    if (colourCount < 1 || colourCount > (1 << bitsPerPixel)) {
      call.Fail(kErrParameter);
      return 0;
    }
  } else {
    call.Fail(kErrParameter);
    return 0;
  }
  return WriteRows(call, fileName, pixels, width, height, bitsPerPixel, colourCount, palette);
}
