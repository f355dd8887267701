/*
 * Writes a GIF of one image with a 256-colour global table. WriteGIF checks the arguments,
 * WriteHeader emits everything up to the minimum code size, and GifRunEncoder sends the pixel data
 * through FileSubBlockSink. Single writes are not checked; the file object is asked for failures
 * after each row and at the end.
 */
#include "imagelib/codecs/gif/gif_writer.h"

#include <cstddef>

#include "imagelib/codecs/gif/gif_run_encoder.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/library_call.h"

namespace {

constexpr int kBitsPerPixel = 8;
constexpr int kMinimumCodeSize = kBitsPerPixel < 2 ? 2 : kBitsPerPixel;
constexpr int kMaxDimension = 65535;

class FileSubBlockSink final : public GifSubBlockSink {
 public:
  explicit FileSubBlockSink(CodecFile& file) : file_(file) {}
  void WriteSubBlock(const std::uint8_t* data, std::size_t length) override {
    // The encoder's blocks hold at most 255 bytes, so the length fits its single byte.
    file_.PutByte(static_cast<std::uint8_t>(length));
    file_.Write(data, length);
  }
  [[nodiscard]] bool Failed() const override { return file_.WriteFailed(); }

 private:
  CodecFile& file_;
};

void WriteHeader(CodecFile& file, int width, int height, int backgroundIndex, int transparentIndex,
                 const RGBQUAD* palette) {
  const bool transparent = transparentIndex >= 0;
  file.Write(transparent ? "GIF89a" : "GIF87a", 6);
  file.PutLE16(static_cast<std::uint16_t>(width));
  file.PutLE16(static_cast<std::uint16_t>(height));
  // Gives 0xF7: a global table is present, and the low three bits, 7, mean 2^(7+1) = 256 entries.
  file.PutByte(0x80 | ((kBitsPerPixel - 1) << 4) | (kBitsPerPixel - 1));
  file.PutByte(static_cast<std::uint8_t>(backgroundIndex));
  file.PutByte(0);

  std::uint8_t table[256 * 3];
  // All 256 entries are read, so the caller's palette must have that many.
  for (int i = 0; i < 256; ++i) {
    table[i * 3] = palette[i].rgbRed;
    table[i * 3 + 1] = palette[i].rgbGreen;
    table[i * 3 + 2] = palette[i].rgbBlue;
  }
  file.Write(table, sizeof(table));

  if (transparent) {
    // The flag byte 0x01 marks the index as valid. The extension has to come before the image it
    // applies to.
    const std::uint8_t extension[8] = {
        0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, static_cast<std::uint8_t>(transparentIndex), 0x00};
    file.Write(extension, sizeof(extension));
  }

  file.PutByte(0x2C);
  file.PutLE16(0);
  file.PutLE16(0);
  file.PutLE16(static_cast<std::uint16_t>(width));
  file.PutLE16(static_cast<std::uint16_t>(height));
  file.PutByte(0x00);
  file.PutByte(kMinimumCodeSize);
}

}  // namespace

int WriteGIF(const char* fileName, const std::uint8_t* pixels, int width, int height,
             int backgroundIndex, int transparentIndex, const RGBQUAD* palette) {
  LibraryCall call;
  if (pixels == nullptr || palette == nullptr) {
    call.Fail(kErrParameter);
    return 0;
  }
  // The format holds sizes in 16 bits; anything else would describe other
  // pixels than the ones written.
  if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) {
    call.Fail(kErrParameter);
    return 0;
  }
  CodecFile file;
  if (!file.Open(fileName, "wb")) {
    call.Fail(kErrOpenFile);
    return 0;
  }
  WriteHeader(file, width, height, backgroundIndex, transparentIndex, palette);

  FileSubBlockSink sink(file);
  // One more than the code size in the header, because the clear and end codes need the extra bit.
  // The two must agree or a decoder misreads the stream.
  GifRunEncoder encoder(sink, kMinimumCodeSize + 1);
  const GifRunEncoder::Outcome outcome =
      encoder.Encode(pixels, static_cast<std::size_t>(width), static_cast<std::size_t>(height));
  // Sent after a stop too, so the shortened image still ends with a block terminator and the file
  // trailer.
  file.PutByte(0x00);
  file.PutByte(0x3B);
  // A file that did not reach the disk whole is a failure whatever else
  // happened, a stop from the callback included.
  if (!file.Close() || file.WriteFailed()) {
    call.Fail(kErrWriteFile);
    return 0;
  }
  switch (outcome) {
    case GifRunEncoder::Outcome::Complete: return 1;
    // A stop returns 1 like a complete image; only the reported error tells the two apart.
    case GifRunEncoder::Outcome::Stopped: call.Fail(kErrCancelled); return 1;
    case GifRunEncoder::Outcome::OutputFailed: call.Fail(kErrWriteFile); return 0;
  }
  call.Fail(kErrInternal);
  return 0;
}
