/*
 * Writes a PCX file in the order its layout demands: Open puts out the header and obtains the
 * buffers, WriteRow splits a row into planes in line_ and run-length encodes them into encoded_,
 * and Close adds the palette and ends the file. Rows go straight to the file, so they must come in
 * order, and only after Open has returned kErrNone.
 */
#include "imagelib/codecs/pcx/pcx_row_writer.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "imagelib/codecs/pcx/pcx_line_codec.h"

namespace {

// LoadPalette looks for the 256-colour block only in version 5 files.
constexpr std::uint8_t kWrittenVersion = 5;
constexpr std::uint8_t kRunLengthEncoding = 1;
constexpr std::uint16_t kWrittenDpi = 96;
constexpr std::uint16_t kColourPaletteInfo = 1;
constexpr std::uint8_t kPaletteMarker = 12;
}  // namespace

ImageError PcxRowWriter::Open(const char* fileName, int width, int height, int planes) {
  width_ = static_cast<std::size_t>(width);
  // Rounds up to even: 5 becomes 6, and 6 stays. A width of 65535 would become 65536, which the
  // 16-bit header field would store as 0; hence kMaxWidth.
  bytesPerLine_ = (width_ + 1) & ~static_cast<std::size_t>(1);
  encodedBytesPerLine_ = bytesPerLine_ * static_cast<std::size_t>(planes);
  rowsDeclared_ = height;

  header_.manufacturer = kPcxManufacturer;
  header_.version = kWrittenVersion;
  header_.encoding = kRunLengthEncoding;
  header_.bitsPerPixel = 8;
  // The maxima are inclusive and the minima stay 0, so a height of 65536 is stored as 65535 and
  // still fits 16 bits.
  header_.xMax = static_cast<std::uint16_t>(width - 1);
  header_.yMax = static_cast<std::uint16_t>(height - 1);
  header_.horizontalDpi = kWrittenDpi;
  header_.verticalDpi = kWrittenDpi;
  header_.planes = static_cast<std::uint8_t>(planes);
  header_.bytesPerLine = static_cast<std::uint16_t>(bytesPerLine_);
  header_.paletteInfo = kColourPaletteInfo;

  if (!file_.Open(fileName, "wb")) return kErrOpenFile;
  std::uint8_t bytes[kPcxHeaderBytes];
  EncodePcxHeader(header_, bytes);
  if (!file_.Write(bytes, sizeof(bytes))) return kErrWriteFile;

  line_.reset(new (std::nothrow) std::uint8_t[encodedBytesPerLine_]);
  encoded_.reset(new (std::nothrow) std::uint8_t[PcxEncodedBound(encodedBytesPerLine_)]);
  if (!line_ || !encoded_) return kErrNoMemory;
  return kErrNone;
}

ImageError PcxRowWriter::WriteRow(const std::uint8_t* row) {
  if (rowsWritten_ >= rowsDeclared_) return kErrTooManyRows;
  std::uint8_t* line = line_.get();
  if (header_.planes == 3) {
    // For an odd width the loop leaves the last byte of each plane unset; clearing first keeps the
    // previous row's data out of the padding.
    std::memset(line, 0, encodedBytesPerLine_);
    std::uint8_t* red = line;
    std::uint8_t* green = line + bytesPerLine_;
    std::uint8_t* blue = line + 2 * bytesPerLine_;
    for (std::size_t j = 0; j < width_; ++j, row += 3) {
      red[j] = row[0];
      green[j] = row[1];
      blue[j] = row[2];
    }
  } else {
    std::memcpy(line, row, width_);
    if (bytesPerLine_ > width_) line[width_] = 0;
  }
  std::size_t encoded = 0;
  for (std::size_t k = 0; k < header_.planes; ++k) {
    // Each plane is encoded on its own, padding included, so no run crosses into the next one. The
    // outputs are packed end to end and together stay within the bound encoded_ was sized for.
    encoded += EncodePcxPlane(line + k * bytesPerLine_, bytesPerLine_, encoded_.get() + encoded);
  }
  // Counted before the write, so a row whose write fails still uses up its place.
  ++rowsWritten_;
  return file_.Write(encoded_.get(), encoded) ? kErrNone : kErrWriteFile;
}

bool PcxRowWriter::Close(const RGBQUAD* palette) {
  if (file_.IsOpen() && header_.planes == 1 && palette != nullptr) {
    std::uint8_t block[1 + 256 * 3];
    // LoadPalette finds this marker by seeking back 769 bytes from the end, so nothing may be
    // written after the block.
    block[0] = kPaletteMarker;
    for (int i = 0; i < 256; ++i) {
      block[1 + i * 3] = palette[i].rgbRed;
      block[2 + i * 3] = palette[i].rgbGreen;
      block[3 + i * 3] = palette[i].rgbBlue;
    }
    file_.Write(block, sizeof(block));
  }
  line_.reset();
  encoded_.reset();
  return file_.Close();
}
