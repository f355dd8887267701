/*
 * Turns an image into the byte layout of an uncompressed BMP file, one row at a time. Open settles
 * the sizes, writes the headers and palette and allocates a single row buffer, which each WriteRow
 * refills and sends out. All output goes through Put, whose byte count is what Complete later
 * compares with the size stated in the header.
 */
#include "imagelib/codecs/bmp/bmp_row_writer.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include "imagelib/codecs/bmp/bmp_headers.h"
#include "imagelib/process/dib_header.h"
#include "imagelib/process/pixel_format.h"

namespace {}  // namespace

bool BmpRowWriter::Put(const void* data, std::size_t count) {
  // Only writes that succeed are counted, so a failed one leaves the total short of fileSize_.
  if (!file_.Write(data, count)) return false;
  bytesWritten_ += count;
  return true;
}

ImageError BmpRowWriter::Open(const char* fileName, int width, int height, int bitsPerPixel,
                              int colourCount, const RGBQUAD* palette) {
  const auto stride = DIBStride(width, bitsPerPixel);
  if (!stride || height < 1) return kErrParameter;
  width_ = static_cast<std::size_t>(width);
  height_ = height;
  bitsPerPixel_ = bitsPerPixel;
  stride_ = *stride;
  const std::uint64_t imageSize = static_cast<std::uint64_t>(stride_) * height_;
  // Each palette entry takes 4 bytes, so 256 colours move the pixel data back by 1024 bytes.
  offBits_ = kBmpHeadersBytes + 4 * static_cast<std::uint64_t>(colourCount);
  fileSize_ = offBits_ + imageSize;
  // The header's size field has 32 bits. Checking before the file is opened means that an image
  // too large leaves an existing file of that name untouched.
  if (fileSize_ > std::numeric_limits<std::uint32_t>::max()) return kErrParameter;

  if (!file_.Open(fileName, "wb")) return kErrOpenFile;

  BmpFileHeader fileHeader;
  fileHeader.size = static_cast<std::uint32_t>(fileSize_);
  fileHeader.offBits = static_cast<std::uint32_t>(offBits_);
  BITMAPINFOHEADER info{};
  info.biSize = kDIBHeaderBytes;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = static_cast<std::uint16_t>(bitsPerPixel);
  info.biCompression = BI_RGB;
  info.biSizeImage = static_cast<std::uint32_t>(imageSize);
  info.biClrUsed = static_cast<std::uint32_t>(colourCount);
  info.biClrImportant = static_cast<std::uint32_t>(colourCount);
  std::uint8_t headers[kBmpHeadersBytes];
  EncodeBmpFileHeader(fileHeader, headers);
  StoreDIBHeader(headers + kBmpFileHeaderBytes, info);
  if (!Put(headers, sizeof(headers))) return kErrWriteFile;

  for (int i = 0; i < colourCount; ++i) {
    const std::uint8_t entry[4] = {palette[i].rgbBlue, palette[i].rgbGreen, palette[i].rgbRed, 0};
    if (!Put(entry, sizeof(entry))) return kErrWriteFile;
  }

  row_.reset(new (std::nothrow) std::uint8_t[stride_]);
  if (!row_) return kErrNoMemory;
  return kErrNone;
}

ImageError BmpRowWriter::WriteRow(const std::uint8_t* row) {
  if (rowsWritten_ >= height_) return kErrTooManyRows;
  // The clearing has to come before the copy, because pixels can reach into the last 4 bytes: at
  // 24 bits and width 5 they fill bytes 0 to 14 of 16, and only byte 15 stays zero.
  std::uint8_t* out = row_.get();
  // The padding at the end of the row is zero.
  std::memset(out + stride_ - 4, 0, 4);
  if (bitsPerPixel_ == 24) {
    CopySwappingRedBlue(row, out, width_);
  } else if (bitsPerPixel_ == 8) {
    std::memcpy(out, row, width_);
  } else {
    // The first pixel goes to the highest-order bits of each byte.
    const unsigned bits = static_cast<unsigned>(bitsPerPixel_);
    const unsigned mask = (1u << bits) - 1;
    unsigned collected = 0;
    unsigned value = 0;
    std::size_t at = 0;
    for (std::size_t x = 0; x < width_; ++x) {
      // At 4 bits the indices 1, 2, 3 give the byte 0x12 and leave 3 collected, which the tail
      // below shifts up to 0x30.
      value = (value << bits) | (row[x] & mask);
      collected += bits;
      if (collected == 8) {
        out[at++] = static_cast<std::uint8_t>(value);
        collected = 0;
        value = 0;
      }
    }
    if (collected > 0) out[at] = static_cast<std::uint8_t>(value << (8 - collected));
  }
  ++rowsWritten_;
  return Put(out, stride_) ? kErrNone : kErrWriteFile;
}

bool BmpRowWriter::Close() {
  row_.reset();
  return file_.Close();
}
