// One PCX file being written row by row: the header first, each row run-length
// encoded plane by plane, and for 8-bit files the 256-colour block at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "imagelib/codecs/pcx/pcx_header.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/image_error.h"
#include "platform/colour_types.h"

class PcxRowWriter {
 public:
  // Largest sizes the header can hold (bytes per line is width rounded up to
  // even, in 16 bits).
  static constexpr int kMaxWidth = 65534;
  static constexpr int kMaxHeight = 65536;

  PcxRowWriter() = default;
  PcxRowWriter(const PcxRowWriter&) = delete;
  PcxRowWriter& operator=(const PcxRowWriter&) = delete;

  // Creates the file and writes the header of a width x height file of 3
  // planes (24-bit rows) or 1 plane (8-bit indices). kErrNone, or
  // kErrOpenFile when the file cannot be created, kErrWriteFile when the
  // header cannot be written, kErrNoMemory when the line buffers cannot be
  // obtained. Close the writer after any result but kErrOpenFile.
  [[nodiscard]] ImageError Open(const char* fileName, int width, int height, int planes);

  // Encodes one row, top row first: width x 3 bytes red, green, blue for 3
  // planes, width indices for 1 plane. kErrTooManyRows once all declared rows
  // are written.
  [[nodiscard]] ImageError WriteRow(const std::uint8_t* row);

  // Appends the 256-colour block of an 8-bit file (palette of 256 entries;
  // ignored for 24-bit files) and closes the file. False when any write,
  // flush or close of the file failed.
  [[nodiscard]] bool Close(const RGBQUAD* palette);

  [[nodiscard]] bool WriteFailed() const { return file_.WriteFailed(); }

 private:
  CodecFile file_;
  PcxHeader header_;
  std::size_t width_ = 0;
  std::size_t bytesPerLine_ = 0;
  std::size_t encodedBytesPerLine_ = 0;
  int rowsWritten_ = 0;
  int rowsDeclared_ = 0;
  std::unique_ptr<std::uint8_t[]> line_;
  std::unique_ptr<std::uint8_t[]> encoded_;
};
