#include "imagelib/codecs/tga/tga_row_writer.h"

#include <cstdio>
#include <new>

namespace {

constexpr std::uint8_t kTrueColourDescriptor = kTgaTopFirst;
// Top first, and 8 attribute bits, as files of this kind have always been written.
constexpr std::uint8_t kColourMappedDescriptor = kTgaTopFirst | 0x08;

}  // namespace

ImageError TgaRowWriter::Open(const char* fileName, int width, int height, int entries,
                              const RGBQUAD* palette) {
  const bool mapped = palette != nullptr;
  width_ = static_cast<std::size_t>(width);
  rowsDeclared_ = height;
  bytesPerPixel_ = mapped ? 1 : 3;

  header_.colourMapType = mapped ? 1 : 0;
  header_.imageType = mapped ? kTgaColourMapped : kTgaTrueColour;
  header_.colourMapLength = mapped ? static_cast<std::uint16_t>(entries) : 0;
  header_.colourMapEntryBits = mapped ? 24 : 0;
  header_.width = static_cast<std::uint16_t>(width);
  header_.height = static_cast<std::uint16_t>(height);
  header_.pixelBits = mapped ? 8 : 24;
  header_.descriptor = mapped ? kColourMappedDescriptor : kTrueColourDescriptor;

  if (!file_.Open(fileName, "wb")) return kErrOpenFile;
  std::uint8_t bytes[kTgaHeaderBytes];
  EncodeTgaHeader(header_, bytes);
  if (!file_.Write(bytes, sizeof(bytes))) return kErrWriteFile;
  if (mapped) {
    std::uint8_t map[256 * 3];
    for (int i = 0; i < entries; ++i) {
      map[i * 3] = palette[i].rgbBlue;
      map[i * 3 + 1] = palette[i].rgbGreen;
      map[i * 3 + 2] = palette[i].rgbRed;
    }
    if (!file_.Write(map, static_cast<std::size_t>(entries) * 3)) return kErrWriteFile;
  } else {
    row_.reset(new (std::nothrow) std::uint8_t[width_ * 3]);
    if (!row_) return kErrNoMemory;
  }
  return kErrNone;
}

ImageError TgaRowWriter::WriteRow(const std::uint8_t* row) {
  if (rowsWritten_ >= rowsDeclared_) return kErrTooManyRows;
  // Counted before the write, so a row that fails still uses up its place.
  ++rowsWritten_;
  if (bytesPerPixel_ == 1) return file_.Write(row, width_) ? kErrNone : kErrWriteFile;
  std::uint8_t* out = row_.get();
  for (std::size_t x = 0; x < width_; ++x, row += 3, out += 3) {
    out[0] = row[2];
    out[1] = row[1];
    out[2] = row[0];
  }
  return file_.Write(row_.get(), width_ * 3) ? kErrNone : kErrWriteFile;
}
