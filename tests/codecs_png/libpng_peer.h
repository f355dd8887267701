// libpng driven directly, as an independent party to the codec under test:
// it writes files with exactly the chunks a test needs and decodes files
// without any of the codec's transformations; and a plain chunk walker.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <png.h>

#include "platform/byte_order.h"
#include "tests/support/jpeg_png_tiff_image.h"

namespace libpngpeer {

// One chunk as stored in the file: data leaves out the length, the type and the CRC that surround
// it.
struct Chunk {
  std::string type;
  std::vector<std::uint8_t> data;
};

inline std::uint32_t BE32(const std::uint8_t* p) { return byteorder::GetBE32(p); }

// The chunks of a file in order, without checking their CRCs.
inline std::vector<Chunk> Chunks(const std::string& path) {
  const auto bytes = jpttest::ReadFileBytes(path);
  std::vector<Chunk> chunks;
  // The first 8 bytes are the PNG signature; they are skipped without being compared.
  std::size_t i = 8;
  while (i + 8 <= bytes.size()) {
    const std::uint32_t length = BE32(&bytes[i]);
    // A chunk takes 12 bytes besides its data: length, type and CRC, 4 each. An IHDR at 8 with
    // length 13 ends at 33, where the next one starts. A length that runs past the file ends the
    // walk, and the chunks found so far are kept.
    if (i + 12 + length > bytes.size()) break;
    Chunk c;
    c.type.assign(reinterpret_cast<const char*>(&bytes[i + 4]), 4);
    c.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(i + 8),
                  bytes.begin() + static_cast<std::ptrdiff_t>(i + 8 + length));
    chunks.push_back(std::move(c));
    i += 12 + length;
  }
  return chunks;
}

// Gives the first chunk of that type, or null if there is none. The pointer points into the
// caller's vector, which must outlive it unchanged.
inline const Chunk* Find(const std::vector<Chunk>& chunks, const std::string& type) {
  for (const Chunk& c : chunks) {
    if (c.type == type) return &c;
  }
  return nullptr;
}

struct Text {
  std::string key;
  std::string text;
  bool compressed = false;
};

struct EncodeOptions {
  int width = 1;
  int height = 1;
  int colourType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  bool interlaced = false;
  // No filter bytes; height times RowBytes() bytes are needed, which Encode does not check.
  std::vector<std::uint8_t> rows;  // packed rows as the file stores them (16-bit big-endian)
  std::vector<png_color> palette;
  std::vector<std::uint8_t> paletteAlpha;       // tRNS of a palette file
  std::optional<png_color_16> background;       // bKGD
  std::optional<double> gamma;                  // gAMA
  std::optional<std::uint32_t> pixelsPerMetre;  // pHYs, unit metre
  std::vector<Text> textsBefore;                // before the image data
  std::vector<Text> textsAfter;                 // after it
};

// The entries borrow the strings of texts, so texts must stay alive and unchanged until libpng has
// been given the array. The casts are there because png_text has non-const pointers.
inline std::vector<png_text> TextArray(const std::vector<Text>& texts) {
  std::vector<png_text> out;
  for (const Text& t : texts) {
    png_text p{};
    p.compression = t.compressed ? PNG_TEXT_COMPRESSION_zTXt : PNG_TEXT_COMPRESSION_NONE;
    p.key = const_cast<char*>(t.key.c_str());
    p.text = const_cast<char*>(t.text.c_str());
    p.text_length = t.text.size();
    out.push_back(p);
  }
  return out;
}

inline int Channels(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    // Grey and palette pixels are one sample each.
    default: return 1;
  }
}

inline std::size_t RowBytes(const EncodeOptions& o) {
  // Bits are rounded up to whole bytes: 4 pixels of 1-bit grey give (4 + 7) / 8 = 1 byte, 4 pixels
  // of 16-bit RGBA give (256 + 7) / 8 = 32.
  return (static_cast<std::size_t>(o.width) * Channels(o.colourType) * o.bitDepth + 7) / 8;
}

inline bool Encode(const std::string& path, const EncodeOptions& o) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Both arrays are built before setjmp, since a jump out of libpng runs no destructors for
  // objects created after it.
  std::vector<png_text> before = TextArray(o.textsBefore);
  std::vector<png_text> after = TextArray(o.textsAfter);
  const std::size_t rowBytes = RowBytes(o);
  volatile bool ok = false;  // set between setjmp and a possible jump
  // With no error handler given, libpng reports an error by jumping back here with a non-zero
  // value; the block is then skipped, ok stays false and the cleanup below still runs.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(o.width), static_cast<png_uint_32>(o.height),
                 o.bitDepth, o.colourType, o.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!o.palette.empty()) {
      png_set_PLTE(png, info, o.palette.data(), static_cast<int>(o.palette.size()));
    }
    if (!o.paletteAlpha.empty()) {
      png_set_tRNS(png, info, o.paletteAlpha.data(), static_cast<int>(o.paletteAlpha.size()),
                   nullptr);
    }
    if (o.background) png_set_bKGD(png, info, &*o.background);
    if (o.gamma) png_set_gAMA(png, info, *o.gamma);
    if (o.pixelsPerMetre) {
      png_set_pHYs(png, info, *o.pixelsPerMetre, *o.pixelsPerMetre, PNG_RESOLUTION_METER);
    }
    // Texts set by now go out with png_write_info; those set after the rows go out with
    // png_write_end, behind the image data.
    if (!before.empty()) png_set_text(png, info, before.data(), static_cast<int>(before.size()));
    png_write_info(png, info);
    // Seven passes for Adam7, otherwise one. Full rows are handed over in each pass, and libpng
    // picks the pixels that belong to it.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
      for (int y = 0; y < o.height; ++y) {
        png_write_row(png, o.rows.data() + static_cast<std::size_t>(y) * rowBytes);
      }
    }
    if (!after.empty()) png_set_text(png, info, after.data(), static_cast<int>(after.size()));
    png_write_end(png, info);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  std::fclose(out);
  return ok;
}

// 8-bit red, green, blue, alpha of every pixel: palettes, grey levels and
// transparent colours expanded, 16-bit samples cut to their high byte, no
// gamma and no background.
struct Rgba {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

inline std::optional<Rgba> DecodeRgba(const std::string& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Rgba out;
  volatile bool ok = false;  // set between setjmp and a possible jump
  png_uint_32 width = 0, height = 0;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, in);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Pixels that have no alpha yet get 0xFF, so a pixel is 4 bytes whatever the file holds; the
    // size of out.rgba and the row pointers rely on that.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Must follow the transformations above and precede the rows, as it makes them take effect on
    // the row layout.
    png_read_update_info(png, info);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = &out.rgba[y * width * 4];
    png_read_image(png, rows.data());
    // Reading on to IEND makes a file that stops after its image data fail too.
    png_read_end(png, nullptr);
    ok = true;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(in);
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace libpngpeer
