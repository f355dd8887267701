#include "imagelib/codecs/tga/tga_reader.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "imagelib/codecs/read_background.h"
#include "imagelib/codecs/tga/tga_header.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/library_call.h"
#include "imagelib/core/reader_entry.h"
#include "imagelib/core/reader_image_block.h"
#include "imagelib/core/size_math.h"

namespace {

static_assert(std::endian::native == std::endian::little,
              "pixels are moved as little-endian words");

constexpr std::uint8_t kRunPacket = 0x80;
constexpr std::uint8_t kPacketCountMask = 0x7F;
constexpr std::size_t kMapSlots = 256;
struct Rgb {
  std::uint8_t red, green, blue;
};

bool KnownImageType(std::uint8_t type) {
  return type == kTgaColourMapped || type == kTgaTrueColour || type == kTgaGrey ||
         type == kTgaRleColourMapped || type == kTgaRleTrueColour || type == kTgaRleGrey;
}

bool DecodedBits(unsigned bits) {
  return bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

unsigned BytesOf(unsigned bits) { return (bits + 7) / 8; }

std::uint32_t ValueOf(const std::uint8_t* p, unsigned bytes) {
  std::uint32_t v = 0;
  for (unsigned i = bytes; i-- > 0;) v = (v << 8) | p[i];
  return v;
}

// A stored colour value: 8 bits grey, 15 and 16 bits 5-5-5 (the top bit and
// the low three bits of each channel stay 0), 24 and 32 bits blue, green, red.
Rgb ColourOf(std::uint32_t v, unsigned bits) {
  switch (bits) {
    case 8: {
      const auto g = static_cast<std::uint8_t>(v);
      return Rgb{g, g, g};
    }
    case 15:
    case 16:
      return Rgb{static_cast<std::uint8_t>(((v >> 10) & 31) << 3),
                 static_cast<std::uint8_t>(((v >> 5) & 31) << 3),
                 static_cast<std::uint8_t>((v & 31) << 3)};
    default:
      return Rgb{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                 static_cast<std::uint8_t>(v)};
  }
}

// The stored pixel values, raw or through run-length packets that may run on
// from one row into the next.
class PixelSource {
 public:
  PixelSource(CodecFile& file, unsigned bytesPerPixel, bool runLength)
      : file_(file), bytes_(bytesPerPixel), runLength_(runLength) {}

  // The next `count` values, `bytesPerPixel` bytes each, into `out`; false
  // when the file ends first.
  bool Read(std::uint8_t* out, std::size_t count) {
    if (!runLength_) return file_.ReadExact(out, count * bytes_);
    std::size_t x = 0;
    while (x < count) {
      if (left_ == 0) {
        const int packet = file_.GetByte();
        if (packet == EOF) return false;
        run_ = (packet & kRunPacket) != 0;
        left_ = static_cast<std::size_t>(packet & kPacketCountMask) + 1;
        if (run_ && !file_.ReadExact(value_, bytes_)) return false;
      }
      const std::size_t n = std::min(left_, count - x);
      std::uint8_t* dst = out + x * bytes_;
      if (run_) {
        for (std::size_t i = 0; i < n; ++i, dst += bytes_) std::memcpy(dst, value_, bytes_);
      } else if (!file_.ReadExact(dst, n * bytes_)) {
        return false;
      }
      x += n;
      left_ -= n;
    }
    return true;
  }

 private:
  CodecFile& file_;
  const unsigned bytes_;
  const bool runLength_;
  bool run_ = false;
  std::size_t left_ = 0;
  std::uint8_t value_[4] = {};
};

enum class Conversion { LookUp, GreyWord, Direct };

// One row of stored values into red, green, blue, and, when `alpha` is given,
// the alpha of 32-bit colours and of grey words into it; false when a value
// is no index of the map.
bool ConvertRow(Conversion conversion, const std::uint8_t* v, std::size_t width, unsigned bits,
                const Rgb* map, std::uint8_t* d, std::uint8_t* alpha) {
  const unsigned bytes = BytesOf(bits);
  switch (conversion) {
    case Conversion::LookUp:
      for (std::size_t x = 0; x < width; ++x, v += bytes, d += 3) {
        const std::uint32_t index = ValueOf(v, bytes);
        if (index >= kMapSlots) return false;
        d[0] = map[index].red;
        d[1] = map[index].green;
        d[2] = map[index].blue;
      }
      return true;
    case Conversion::GreyWord:
      // 16-bit pixels of grey images hold a grey byte and an alpha byte.
      for (std::size_t x = 0; x < width; ++x, v += 2, d += 3) {
        d[0] = d[1] = d[2] = v[0];
        if (alpha != nullptr) alpha[x] = v[1];
      }
      return true;
    case Conversion::Direct:
      if (bits == 32 && alpha != nullptr) {
        for (std::size_t x = 0; x < width; ++x) alpha[x] = v[4 * x + 3];
      }
      if (bits == 24 || bits == 32) {
        // Stored blue, green, red (and a fourth byte that is dropped). Whole
        // words move four bytes at once; the fourth byte written is the next
        // pixel's first and is written again with it, so the last pixel of
        // the row goes byte by byte.
        for (std::size_t x = 0; x + 1 < width; ++x, v += bytes, d += 3) {
          std::uint32_t word;
          std::memcpy(&word, v, 4);
          word = ((word >> 16) & 0xFFu) | (word & 0xFF00u) | ((word & 0xFFu) << 16);
          std::memcpy(d, &word, 4);
        }
        d[0] = v[2];
        d[1] = v[1];
        d[2] = v[0];
        return true;
      }
      for (std::size_t x = 0; x < width; ++x, v += bytes, d += 3) {
        const Rgb c = ColourOf(ValueOf(v, bytes), bits);
        d[0] = c.red;
        d[1] = c.green;
        d[2] = c.blue;
      }
      return true;
  }
  return false;
}

// What a file says of the alpha of its pixels.
enum class AlphaUse { None, Useful, Unsaid };

// The attributes type of the extension area that a TGA 2.0 footer points
// at: 3 and 4 say that the attribute bits are alpha, 0 to 2 that they are
// not. Files without one say nothing. The stream is left where it was.
AlphaUse ExtensionAlpha(CodecFile& file) {
  constexpr long kFooterBytes = 26;
  constexpr long kAttributesTypeAt = 494;
  static constexpr char kSignature[] = "TRUEVISION-XFILE.";
  const long here = file.Tell();
  const long long length = file.Length();
  AlphaUse use = AlphaUse::Unsaid;
  std::uint8_t footer[kFooterBytes];
  if (here >= 0 && length >= kFooterBytes &&
      file.Seek(static_cast<long>(length - kFooterBytes), SEEK_SET) &&
      file.ReadExact(footer, sizeof footer) &&
      std::memcmp(footer + 8, kSignature, sizeof kSignature) == 0) {
    const std::uint32_t extension = ValueOf(footer, 4);
    std::uint8_t type = 0;
    if (extension != 0 && static_cast<long long>(extension) + kAttributesTypeAt < length &&
        file.Seek(static_cast<long>(extension + kAttributesTypeAt), SEEK_SET) &&
        file.ReadExact(&type, 1)) {
      use = type == 3 || type == 4 ? AlphaUse::Useful : AlphaUse::None;
    }
  }
  if (here >= 0 && !file.Seek(here, SEEK_SET)) return AlphaUse::None;
  return use;
}

// Reverses a row stored right to left, and its alpha when it has one.
void Mirror(std::uint8_t* rgb, std::uint8_t* alpha, std::size_t width) {
  for (std::size_t a = 0, b = width - 1; a < b; ++a, --b) {
    std::swap_ranges(rgb + 3 * a, rgb + 3 * a + 3, rgb + 3 * b);
  }
  if (alpha != nullptr) std::reverse(alpha, alpha + width);
}

// Reads the colour map into `map` when the pixels are looked up in it, or
// reads past it when they are not. An error code (0 on success).
ImageError ReadColourMap(CodecFile& file, const TgaHeader& h, bool used, Rgb* map) {
  const unsigned entryBits = h.colourMapEntryBits;
  const unsigned entryBytes = BytesOf(entryBits);
  const std::size_t length = h.colourMapLength;
  if (!used) {
    std::uint8_t skip[256];
    std::size_t left = length * entryBytes;
    while (left > 0) {
      const std::size_t n = std::min(left, sizeof(skip));
      if (!file.ReadExact(skip, n)) return kErrReadFile;
      left -= n;
    }
    return kErrNone;
  }
  if (length == 0) return kErrNone;
  if (!DecodedBits(entryBits) || h.colourMapFirst + length > kMapSlots) return kErrInvalidTga;
  for (std::size_t k = 0; k < length; ++k) {
    std::uint8_t entry[4];
    if (!file.ReadExact(entry, entryBytes)) return kErrReadFile;
    map[h.colourMapFirst + k] = ColourOf(ValueOf(entry, entryBytes), entryBits);
  }
  return kErrNone;
}

ImageError Decode(LibraryCall& call, CodecFile& file, DecodedImage& decoded) {
  std::uint8_t headerBytes[kTgaHeaderBytes];
  if (!file.ReadExact(headerBytes, sizeof(headerBytes))) return kErrReadFile;
  const TgaHeader h = DecodeTgaHeader(headerBytes);
  if (h.pixelBits < 8 || h.pixelBits > 32 || !KnownImageType(h.imageType)) return kErrInvalidTga;
  if (h.width == 0 || h.height == 0) return kErrInvalidTga;
  std::uint8_t id[256];
  if (!file.ReadExact(id, h.idLength)) return kErrReadFile;
  const bool hasMap = h.colourMapType != 0;
  const bool lookUp = hasMap && h.imageType != kTgaTrueColour && h.imageType != kTgaGrey &&
                      h.imageType != kTgaRleTrueColour;
  Rgb map[kMapSlots] = {};
  if (hasMap) {
    if (const ImageError error = ReadColourMap(file, h, lookUp, map); error != kErrNone) {
      return error;
    }
  }
  const unsigned bits = h.pixelBits;
  if (!DecodedBits(bits)) return kErrInvalidTga;

  const std::size_t w = h.width;
  const std::size_t rows = h.height;
  const unsigned bytes = BytesOf(bits);
  const bool runLength = h.imageType >= kTgaRleColourMapped;
  // Run-length packets may hold many pixels in a few bytes.
  ReaderImageBlock::Checks checks;
  if (!runLength) {
    checks.file = &file;
    checks.leastStored = std::uint64_t{w} * rows * bytes;
  }
  ReaderImageBlock image(call, h.width, h.height, 3, checks);
  if (!image) return image.error();
  std::unique_ptr<std::uint8_t[]> values(new (std::nothrow) std::uint8_t[w * bytes]);
  if (!values) return kErrNoMemory;
  const bool greyWord =
      !lookUp && bits == 16 && (h.imageType == kTgaGrey || h.imageType == kTgaRleGrey);
  const bool topFirst = (h.descriptor & kTgaTopFirst) != 0;
  const Conversion conversion = lookUp     ? Conversion::LookUp
                                : greyWord ? Conversion::GreyWord
                                           : Conversion::Direct;
  // Alpha needs attribute bits in the descriptor, and an extension area
  // that does not say otherwise. Without one, alpha bytes that are 0
  // everywhere belong to writers that leave them unset in opaque pictures.
  const bool alphaLayout = (conversion == Conversion::Direct && bits == 32) || greyWord;
  const AlphaUse use = alphaLayout && (h.descriptor & kTgaAttributeBits) != 0 ? ExtensionAlpha(file)
                                                                              : AlphaUse::None;
  const bool hasAlpha = use != AlphaUse::None;
  std::unique_ptr<std::uint8_t[]> alpha(hasAlpha ? new (std::nothrow) std::uint8_t[w] : nullptr);
  if (hasAlpha && !alpha) return kErrNoMemory;
  const bool rightToLeft = (h.descriptor & kTgaRightToLeft) != 0;
  PixelSource source(file, bytes, runLength);
  {
    auto* pixels = image.as<std::uint8_t>();
    AlphaRows alphaRows(pixels, w, rows, !topFirst, use == AlphaUse::Unsaid);
    for (std::size_t r = 0; r < rows; ++r) {
      if (!source.Read(values.get(), w)) return kErrReadFile;
      std::uint8_t* d = pixels + (topFirst ? r : rows - 1 - r) * w * 3;
      if (!ConvertRow(conversion, values.get(), w, bits, map, d, alpha.get())) {
        return kErrInvalidTga;
      }
      if (rightToLeft) Mirror(d, alpha.get(), w);
      if (alpha) alphaRows.Row(d, alpha.get(), r);
      if (!call.Progress(static_cast<unsigned>(r), static_cast<int>(rows))) return kErrCancelled;
    }
  }
  decoded = {image.Release(), static_cast<int>(w), static_cast<int>(rows)};
  return kErrNone;
}

}  // namespace

ImageHandle ReadTGA(const char* fileName, int* width, int* height) {
  return ReadImageFile(fileName, width, height, Decode);
}
