// One BMP file being written row by row: the headers and colour table first,
// then the caller's rows from the last to the first, each padded to 4 bytes,
// since the file holds the bottom row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "imagelib/core/codec_file.h"
#include "imagelib/core/image_error.h"
#include "platform/colour_types.h"

class BmpRowWriter {
 public:
  BmpRowWriter() = default;
  BmpRowWriter(const BmpRowWriter&) = delete;
  BmpRowWriter& operator=(const BmpRowWriter&) = delete;

  // Creates the file and writes the headers and the first `colourCount`
  // entries of `palette` (none at 24 bits). kErrNone; kErrParameter for sizes the
  // headers cannot hold; kErrOpenFile when the file cannot be created;
  // kErrWriteFile when the headers cannot be written; kErrNoMemory when the
  // row buffer cannot be obtained. Close after any result but kErrParameter
  // and kErrOpenFile.
  [[nodiscard]] ImageError Open(const char* fileName, int width, int height, int bitsPerPixel,
                                int colourCount, const RGBQUAD* palette);

  // One row of the caller's image: width x 3 bytes red, green, blue at 24
  // bits, else width indices (each masked to the depth). kErrTooManyRows once all
  // declared rows are written, kErrWriteFile when the write fails.
  [[nodiscard]] ImageError WriteRow(const std::uint8_t* row);

  // False when any write, flush or close of the file failed.
  [[nodiscard]] bool Close();

  // True when the bytes written add up to the file size of the header.
  [[nodiscard]] bool Complete() const { return bytesWritten_ == fileSize_; }

  [[nodiscard]] int RowsWritten() const { return rowsWritten_; }

 private:
  bool Put(const void* data, std::size_t count);

  CodecFile file_;
  std::size_t width_ = 0;
  int height_ = 0;
  int bitsPerPixel_ = 24;
  int rowsWritten_ = 0;
  std::uint64_t bytesWritten_ = 0;
  std::uint64_t offBits_ = 0;
  std::uint64_t fileSize_ = 0;
  std::size_t stride_ = 0;
  std::unique_ptr<std::uint8_t[]> row_;
};
