/*
 * Reads a GIF stream strictly forward up to its first image and decodes that into 24-bit pixels.
 * ReadGIF opens the file and runs a GifReader, which checks the header, goes through the
 * extensions and stops at the first image separator. ReadImage then picks the colour table and
 * DecodeImageData runs the LZW decoder, which pulls its sub-blocks back through the same reader.
 * Since all of them share one file position, each step must consume exactly its own bytes before
 * the next begins.
 */
#include "imagelib/codecs/gif/gif_reader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "imagelib/codecs/gif/lzw_decoder.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/library_call.h"
#include "imagelib/core/library_state.h"
#include "imagelib/core/reader_entry.h"
#include "imagelib/core/reader_image_block.h"
#include "platform/byte_order.h"

namespace {

constexpr int kExtensionIntroducer = 0x21;
constexpr int kImageSeparator = 0x2C;
constexpr int kGraphicControlLabel = 0xF9;

constexpr std::size_t kSignatureBytes = 6;
constexpr std::size_t kScreenDescriptorBytes = 7;
constexpr std::size_t kImageDescriptorBytes = 9;

constexpr std::uint8_t kColourTableFlag = 0x80;
constexpr std::uint8_t kInterlacedFlag = 0x40;
constexpr std::uint8_t kTableSizeMask = 0x07;

// Always 256 zeroed entries, whatever the file supplies, so an 8-bit index past a shorter table
// finds black instead of needing a check.
struct ColourTable {
  std::uint8_t red[256] = {};
  std::uint8_t green[256] = {};
  std::uint8_t blue[256] = {};
};

using byteorder::GetLE16;

// The state of one ReadGIF call: the stream, what the extensions said, and
// the global colour table.
class GifReader final : public GifSubBlockSource {
 public:
  GifReader(CodecFile& file, LibraryCall& call) : file_(file), call_(call) {}

  int ReadSubBlock(std::uint8_t* data) override {
    const int length = file_.GetByte();
    zeroBlockSeen_ = length == 0;
    // The end-of-file test has to come first: a negative length cast to an unsigned size would be
    // huge.
    if (length == EOF || !file_.ReadExact(data, static_cast<std::size_t>(length))) {
      fileEnded_ = true;
      return -1;
    }
    return length;
  }
  [[nodiscard]] bool ZeroBlockSeen() const override { return zeroBlockSeen_; }

  ImageError Read(DecodedImage& decoded, COLORREF* transparentColor);

 private:
  bool ReadHeader();
  // Reads 2^(sizeCode + 1) entries; false on a short read.
  bool ReadColourTable(ColourTable& table, int sizeCode);
  void SkipExtension(int label);
  ImageError ReadImage(DecodedImage& decoded, COLORREF* transparentColor);
  // The pixels of one image into `rgb`; an error code (0 on success).
  ImageError DecodeImageData(const ColourTable& table, int width, int height, bool interlaced,
                             std::uint8_t* rgb);

  CodecFile& file_;
  LibraryCall& call_;
  // Whether the latest sub-block was the empty terminator. At the end code the decoder asks for
  // this, and skips further sub-blocks only if the terminator has not been consumed yet.
  bool zeroBlockSeen_ = false;
  // A sub-block could not be read whole: the file ends inside it.
  bool fileEnded_ = false;
  // -1 until a graphic control extension marks an index; the last one marked before the image
  // counts.
  int transparentIndex_ = -1;
  ColourTable global_;
};

// Consumes the signature, the screen descriptor and the global table if there is one. A short read
// counts as a bad header here, so Read reports kErrInvalidGif for it. The screen size is not used.
bool GifReader::ReadHeader() {
  std::uint8_t signature[kSignatureBytes];
  if (!file_.ReadExact(signature, sizeof(signature))) return false;
  if (std::memcmp(signature, "GIF", 3) != 0) return false;
  if (std::memcmp(signature + 3, "87a", 3) != 0 && std::memcmp(signature + 3, "89a", 3) != 0) {
    return false;
  }
  std::uint8_t screen[kScreenDescriptorBytes];
  if (!file_.ReadExact(screen, sizeof(screen))) return false;
  const std::uint8_t packed = screen[4];
  if ((packed & kColourTableFlag) != 0 && !ReadColourTable(global_, packed & kTableSizeMask)) {
    return false;
  }
  return true;
}

bool GifReader::ReadColourTable(ColourTable& table, int sizeCode) {
  // sizeCode must be 0 to 7, which the mask in the callers ensures: 2 gives 8 entries and 24
  // bytes, and 7 fills the 768-byte buffer exactly.
  const int entries = 1 << (sizeCode + 1);
  std::uint8_t rgb[256 * 3];
  if (!file_.ReadExact(rgb, static_cast<std::size_t>(entries) * 3)) return false;
  for (int i = 0; i < entries; ++i) {
    table.red[i] = rgb[i * 3];
    table.green[i] = rgb[i * 3 + 1];
    table.blue[i] = rgb[i * 3 + 2];
  }
  return true;
}

void GifReader::SkipExtension(int label) {
  std::uint8_t block[255];
  if (label == kGraphicControlLabel) {
    const int length = ReadSubBlock(block);
    // A block too short to hold the index says nothing about transparency,
    // and an empty one already ended the extension.
    if (length >= 4 && (block[0] & 0x01) != 0) transparentIndex_ = block[3];
    if (length <= 0) return;
  }
  // Reads on to the terminator or the end of the file, leaving the stream at the next block.
  while (ReadSubBlock(block) > 0) {
  }
}

ImageError GifReader::Read(DecodedImage& decoded, COLORREF* transparentColor) {
  if (!ReadHeader()) return kErrInvalidGif;
  int byte = file_.GetByte();
  while (byte != EOF) {
    if (byte == kExtensionIntroducer) {
      const int label = file_.GetByte();
      if (label == EOF) break;
      SkipExtension(label);
    } else if (byte == kImageSeparator) {
      return ReadImage(decoded, transparentColor);
    }
    // Any other byte, the trailer included, is passed over.
    byte = file_.GetByte();
  }
  // The header was good but the file ended before any image, hence a read error and not an invalid
  // GIF.
  return kErrReadFile;
}

ImageError GifReader::ReadImage(DecodedImage& decoded, COLORREF* transparentColor) {
  std::uint8_t descriptor[kImageDescriptorBytes];
  if (!file_.ReadExact(descriptor, sizeof(descriptor))) return kErrReadFile;
  // Bytes 0 to 3 hold the image's position on the screen, which is ignored because the image is
  // returned at its own size.
  const int imageWidth = GetLE16(descriptor + 4);
  const int imageHeight = GetLE16(descriptor + 6);
  const std::uint8_t packed = descriptor[8];
  ReaderImageBlock image(call_, imageWidth, imageHeight, 3, {.invalidSize = kErrInvalidGif});
  if (!image) return image.error();
  COLORREF transparent = kNoTransparentColor;
  {
    // The transparent colour has to be looked up inside this scope, as `table` may point at
    // `local`. The index is a byte or -1, so the test for 0 or more is enough.
    ColourTable local;
    const ColourTable* table = &global_;
    if ((packed & kColourTableFlag) != 0) {
      if (!ReadColourTable(local, packed & kTableSizeMask)) return kErrInvalidGif;
      table = &local;
    }
    const ImageError error = DecodeImageData(
        *table, imageWidth, imageHeight, (packed & kInterlacedFlag) != 0, image.as<std::uint8_t>());
    if (error != kErrNone) return error;
    if (transparentIndex_ >= 0) {
      transparent = MakeColorRef(table->red[transparentIndex_], table->green[transparentIndex_],
                                 table->blue[transparentIndex_]);
    }
  }
  // Written only once decoding has succeeded, so a failed call leaves the caller's value alone.
  if (transparentColor != nullptr) *transparentColor = transparent;
  decoded = {image.Release(), imageWidth, imageHeight};
  return kErrNone;
}

ImageError GifReader::DecodeImageData(const ColourTable& table, int width, int height,
                                      bool interlaced, std::uint8_t* rgb) {
  const int minimumCodeSize = file_.GetByte();
  if (minimumCodeSize == EOF) return kErrReadFile;
  if (minimumCodeSize > GifLzwDecoder::kMaxMinimumCodeSize) return kErrInvalidGif;
  // The decoder reads from this object, so the code size byte must be taken from the file before
  // it starts.
  GifLzwDecoder decoder(*this);
  decoder.Start(minimumCodeSize);

  static constexpr int kPassStart[4] = {0, 4, 2, 1};
  static constexpr int kPassStep[4] = {8, 8, 4, 2};
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  int x = 0;
  int y = 0;
  int pass = 0;
  // Counts rows in order of arrival, not by position, so progress rises steadily for interlaced
  // images too.
  unsigned rowsDone = 0;
  bool whole = false;
  std::uint8_t* row = rgb;
  for (int index = decoder.NextPixelIndex(); index >= 0; index = decoder.NextPixelIndex()) {
    // The decoder returns the first code, and the one after a clear, unfiltered, so damaged data
    // can yield values such as 257. Such a pixel keeps the block's fill, but still takes up its
    // place.
    if (index < 256) {
      std::uint8_t* pixel = row + static_cast<std::size_t>(x) * 3;
      pixel[0] = table.red[index];
      pixel[1] = table.green[index];
      pixel[2] = table.blue[index];
    }
    if (++x < width) continue;
    ++rowsDone;
    x = 0;
    if (!interlaced) {
      ++y;
    } else {
      y += kPassStep[pass];
      // Passes without rows are skipped. For a height of 3, row 0 is followed by 8, 4 and then 2,
      // which fits; next come 6 and row 1, and 3 ends the image.
      while (y >= height && pass < 3) {
        ++pass;
        y = kPassStart[pass];
      }
      // The row that completes the last pass ends decoding without a report.
      whole = y >= height;
      if (whole) break;
    }
    // Cancelling returns before ReadImage releases the block, so no partial image is handed out.
    if (!ReportRowProgress(rowsDone, height)) return kErrCancelled;
    whole = y >= height;
    if (whole) break;
    // The pointer moves only after y is known to lie inside the image.
    row = rgb + static_cast<std::size_t>(y) * rowBytes;
  }
  // A file cut inside its picture keeps the rows it has; the rest is the
  // block's fill, and the caller hears of it.
  if (!whole && fileEnded_) NoteSourceEndedEarly();
  // Consumes the end code after a complete image; its value does not matter.
  static_cast<void>(decoder.NextPixelIndex());
  return kErrNone;
}

}  // namespace

ImageHandle ReadGIF(const char* fileName, int* width, int* height, COLORREF* transparentColor) {
  ReaderEntry entry(fileName, width, height, {.emptyNameMissing = true, .zeroSizes = false});
  CodecFile file;
  if (!entry || !entry.Open(file)) return nullptr;
  // The reader keeps references to the file and the call, so both are declared before it and
  // outlive it.
  GifReader reader(file, entry.call());
  DecodedImage decoded;
  const ImageError error = reader.Read(decoded, transparentColor);
  return entry.Finish(error, decoded);
}
