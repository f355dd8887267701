// One uncompressed TGA file being written row by row, top row first:
// true-colour (3 bytes per pixel) or colour-mapped (1 byte per pixel).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "imagelib/codecs/tga/tga_header.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/image_error.h"
#include "platform/colour_types.h"

class TgaRowWriter {
 public:
  static constexpr int kMaxDimension = 65535;

  TgaRowWriter() = default;
  TgaRowWriter(const TgaRowWriter&) = delete;
  TgaRowWriter& operator=(const TgaRowWriter&) = delete;

  // Creates the file and writes the header, then for a colour-mapped file
  // (`palette` not null) the `entries` palette entries as blue, green, red.
  // kErrNone, or kErrOpenFile when the file cannot be created, kErrWriteFile
  // when the header or the map cannot be written, kErrNoMemory when the row
  // buffer cannot be obtained.
  [[nodiscard]] ImageError Open(const char* fileName, int width, int height, int entries,
                                const RGBQUAD* palette);

  // One row: width x 3 bytes red, green, blue, or width indices. kErrTooManyRows
  // once all declared rows are written, kErrWriteFile when the write fails.
  [[nodiscard]] ImageError WriteRow(const std::uint8_t* row);

  // False when any write, flush or close of the file failed.
  [[nodiscard]] bool Close() { return file_.Close(); }

 private:
  CodecFile file_;
  TgaHeader header_;
  std::size_t width_ = 0;
  int rowsWritten_ = 0;
  int rowsDeclared_ = 0;
  unsigned bytesPerPixel_ = 3;
  std::unique_ptr<std::uint8_t[]> row_;
};
