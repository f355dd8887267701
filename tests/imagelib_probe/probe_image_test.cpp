/*
 * Feeds ProbeImageBytes and ProbeImage small image files built byte by byte and checks what they
 * report: an ICC profile, PNG chromaticities, transparency, 16-bit samples and GIF animation. The
 * builders write the headers and chunks a probe looks at, so no decodable picture is needed. The
 * ProbeFor argument chooses what is looked for, and results that were not asked for must stay
 * empty. Files are also cut short at many lengths, and some are written to a scratch directory and
 * probed by name.
 */
#include "imagelib/probe/probe_image.h"

#include <sys/stat.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/test_paths.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ParseIccProfile(const Bytes& file, ProbedFormat format) {
  return ProbeImageBytes(file, format, ProbeFor::kColour).colourProfile;
}
Bytes ReadIccProfile(const std::string& path, ProbedFormat format) {
  return ProbeImage(path, format, ProbeFor::kColour).colourProfile;
}
std::optional<PngChromaticities> ParsePngChromaticities(const Bytes& file) {
  return ProbeImageBytes(file, ProbedFormat::kPng, ProbeFor::kColour).chromaticities;
}
std::optional<PngChromaticities> ReadPngChromaticities(const std::string& path) {
  return ProbeImage(path, ProbedFormat::kPng, ProbeFor::kColour).chromaticities;
}

// Writes the high byte first and keeps only the low 16 bits of v, which is what lets Big32 pass v
// >> 16 unmasked: 0x12345678 becomes 12 34 56 78.
void Big16(Bytes& b, std::size_t v) {
  b.push_back(static_cast<std::uint8_t>(v >> 8));
  b.push_back(static_cast<std::uint8_t>(v));
}
void Big32(Bytes& b, std::size_t v) {
  Big16(b, v >> 16);
  Big16(b, v & 0xFFFF);
}
void Append(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

// Multiplying by 7, an odd number, makes the byte pattern repeat only after 256 bytes, so pieces
// of 100 bytes joined in the wrong order cannot compare equal.
const Bytes kProfile = [] {
  Bytes p;
  for (int i = 0; i < 300; ++i) p.push_back(static_cast<std::uint8_t>(i * 7));
  return p;
}();

// SOI, APP2 parts in the order given (sequence numbers), then SOS.
Bytes Jpeg(const std::vector<int>& order, int parts) {
  Bytes file = {0xFF, 0xD8, 0xFF, 0xE0};
  Big16(file, 4);
  file.push_back(0);
  file.push_back(0);
  // The last part also takes what the division leaves over. With three parts of the 300 bytes,
  // sequence 2 covers bytes 100 to 199.
  const std::size_t piece = kProfile.size() / static_cast<std::size_t>(parts);
  for (int sequence : order) {
    const std::size_t from = piece * static_cast<std::size_t>(sequence - 1);
    const std::size_t to = sequence == parts ? kProfile.size() : from + piece;
    file.push_back(0xFF);
    file.push_back(0xE2);
    // The length counts its own two bytes, the 12-byte identifier with its zero, and the sequence
    // and count bytes: 116 for a part of 100 bytes.
    Big16(file, 2 + 12 + 2 + (to - from));
    Append(file, std::string("ICC_PROFILE") + '\0');
    file.push_back(static_cast<std::uint8_t>(sequence));
    file.push_back(static_cast<std::uint8_t>(parts));
    file.insert(file.end(), kProfile.begin() + static_cast<std::ptrdiff_t>(from),
                kProfile.begin() + static_cast<std::ptrdiff_t>(to));
  }
  const Bytes scan = {0xFF, 0xDA, 0, 2, 0xFF, 0xD9};
  file.insert(file.end(), scan.begin(), scan.end());
  return file;
}

// A PNG of the chunks given (each a type and a body) between IHDR and IDAT.
Bytes PngOf(const std::vector<std::pair<std::string, Bytes>>& chunks,
            const Bytes& ihdr = Bytes(13, 0)) {
  Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto chunk = [&file](const std::string& type, const Bytes& body) {
    Big32(file, body.size());
    Append(file, type);
    file.insert(file.end(), body.begin(), body.end());
    Big32(file, 0);  // the CRC is not checked by the probes
  };
  chunk("IHDR", ihdr);
  for (const auto& [type, body] : chunks) chunk(type, body);
  chunk("IDAT", Bytes(4, 0));
  chunk("IEND", {});
  return file;
}

Bytes Png(bool withProfile) {
  if (!withProfile) return PngOf({});
  Bytes body;
  Append(body, "Display P3");
  body.push_back(0);
  body.push_back(0);
  // compressBound gives room for the worst case; compress then sets `size` to the bytes really
  // written, and only those go into the chunk.
  uLongf size = compressBound(kProfile.size());
  Bytes packed(size);
  compress(packed.data(), &size, kProfile.data(), kProfile.size());
  body.insert(body.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(size));
  return PngOf({{"iCCP", body}});
}

// Little-endian, one directory entry: the profile tag.
Bytes Tiff(std::uint32_t count, std::uint32_t offset) {
  // The header points at a directory at byte 8 with one entry. Two count bytes, the 12-byte entry
  // and a four-byte zero for the next directory come before the profile, which therefore starts at
  // 26.
  Bytes file = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0};
  const auto le16 = [&file](std::uint32_t v) {
    file.push_back(static_cast<std::uint8_t>(v));
    file.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  le16(34675);
  le16(7);
  le16(count & 0xFFFF);
  le16(count >> 16);
  le16(offset & 0xFFFF);
  le16(offset >> 16);
  le16(0);
  le16(0);
  file.insert(file.end(), kProfile.begin(), kProfile.end());
  return file;
}

TEST(IccProfile, FoundInEachFormatAndRefusedWhenDamaged) {
  const std::uint32_t at = 8 + 2 + 12 + 4;
  struct Case {
    const char* name;
    Bytes file;
    ProbedFormat type;
    bool found;
  };
  // The TIFF file ends at byte 326, so 300 bytes from 26 just fit and 301 run one past. The huge
  // count added to 26 would wrap to 10 in 32 bits and seem to fit. The BMP case holds a PNG with a
  // profile, which shows that the format argument decides what is looked for.
  const Case cases[] = {
      {"JPEG in one segment", Jpeg({1}, 1), ProbedFormat::kJpeg, true},
      {"JPEG in three segments out of order", Jpeg({2, 1, 3}, 3), ProbedFormat::kJpeg, true},
      {"JPEG with a segment missing", Jpeg({1, 3}, 3), ProbedFormat::kJpeg, false},
      {"PNG iCCP", Png(true), ProbedFormat::kPng, true},
      {"PNG without one", Png(false), ProbedFormat::kPng, false},
      {"TIFF tag", Tiff(300, at), ProbedFormat::kTiff, true},
      {"TIFF tag past the end", Tiff(301, at), ProbedFormat::kTiff, false},
      {"TIFF tag of a huge count", Tiff(0xFFFFFFF0u, at), ProbedFormat::kTiff, false},
      {"a BMP has none", Png(true), ProbedFormat::kBmp, false},
  };
  for (const Case& c : cases) {
    const Bytes profile = ParseIccProfile(c.file, c.type);
    if (c.found) {
      EXPECT_EQ(profile, kProfile) << c.name;
    } else {
      EXPECT_TRUE(profile.empty()) << c.name;
    }
  }
  // Cut anywhere before the last part ends, nothing is read past the end
  // and no profile comes of it (the scan's 6 bytes follow the last part).
  const Bytes whole = Jpeg({1, 2}, 2);
  // At the largest n just one byte of the last part is missing.
  for (std::size_t n = 0; n + 6 < whole.size(); ++n) {
    EXPECT_TRUE(
        ParseIccProfile(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)),
                        ProbedFormat::kJpeg)
            .empty())
        << n;
  }
}

TEST(IccProfile, ReadFromTheFile) {
  testpaths::ScratchDir dir;
  // The profile's segments sit behind a large header segment and before a
  // long scan, as in a camera's photo.
  Bytes jpeg = Jpeg({2, 1, 3}, 3);
  // An APP1 segment of the greatest length a JPEG can state, 65535 including its own two bytes,
  // goes in straight after SOI; hence the 65533 bytes of body added at offset 6.
  const Bytes filler = {0xFF, 0xE1, 0xFF, 0xFF};
  jpeg.insert(jpeg.begin() + 2, filler.begin(), filler.end());
  jpeg.insert(jpeg.begin() + 6, 0xFFFF - 2, 0x55);
  jpeg.insert(jpeg.end() - 2, 3 << 20, 0x11);
  struct Case {
    const char* name;
    Bytes file;
    ProbedFormat type;
  };
  const Case cases[] = {
      {"p.jpg", jpeg, ProbedFormat::kJpeg},
      {"p.png", Png(true), ProbedFormat::kPng},
      {"p.tif", Tiff(300, 8 + 2 + 12 + 4), ProbedFormat::kTiff},
  };
  for (const Case& c : cases) {
    const std::string path = dir.file(c.name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.file.data()),
               static_cast<std::streamsize>(c.file.size()));
    EXPECT_EQ(ReadIccProfile(path, c.type), kProfile) << c.name;
    EXPECT_EQ(ReadIccProfile(path, c.type), ParseIccProfile(c.file, c.type)) << c.name;
  }
  EXPECT_TRUE(ReadIccProfile(dir.file("missing.jpg"), ProbedFormat::kJpeg).empty());
  // A FIFO put at the name after it was looked at is not waited on.
  ASSERT_EQ(::mkfifo(dir.file("fifo.png").c_str(), 0600), 0);
  EXPECT_TRUE(ReadIccProfile(dir.file("fifo.png"), ProbedFormat::kPng).empty());
}

TEST(IccProfile, PngProfileChunksWithoutNameOrMethodAreRefused) {
  const auto body = [](const std::string& text) { return Bytes(text.begin(), text.end()); };
  struct Case {
    const char* name;
    Bytes chunk;
  };
  // The explicit lengths keep the zeros inside the strings; without them each such literal would
  // end at its first zero. The 90 letters have no terminator and are more than the 79 that PNG
  // allows for a name.
  const Case cases[] = {
      {"empty", {}},
      {"no name", body(std::string("\0\0x", 3))},
      {"name without its zero", body(std::string(90, 'n'))},
      {"name and zero, no method", body(std::string("P3\0", 3))},
      {"method other than deflate", body(std::string("P3\0\1x", 5))},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(ParseIccProfile(PngOf({{"iCCP", c.chunk}}), ProbedFormat::kPng).empty()) << c.name;
  }
}

// Display P3's white point and primaries, as cHRM stores them.
Bytes Chrm(std::uint32_t whiteY = 32900) {
  Bytes body;
  // PNG stores each value times 100000, x before y, in the order white, red, green, blue: 31270
  // stands for 0.3127. Eight values of four bytes make the 32 that the chunk has to have.
  for (std::uint32_t v : {31270u, whiteY, 68000u, 32000u, 26500u, 69000u, 15000u, 6000u}) {
    Big32(body, v);
  }
  return body;
}

TEST(PngChromaticities, FoundOnlyWhenNothingSaysMore) {
  const Bytes gama = {0, 0, 0xB1, 0x8F};
  struct Case {
    const char* name;
    Bytes file;
    bool found;
  };
  // The iCCP body holds no zero to end a name, so it is the chunk's presence and not a usable
  // profile that rules cHRM out. It also comes after cHRM, so the probe cannot settle on the first
  // chunk it finds. 31 bytes are one short of the length, and 100001 is 1.00001.
  const Case cases[] = {
      {"cHRM and gAMA", PngOf({{"gAMA", gama}, {"cHRM", Chrm()}}), true},
      {"cHRM alone", PngOf({{"cHRM", Chrm()}}), true},
      {"none", PngOf({{"gAMA", gama}}), false},
      {"an iCCP chunk says more", PngOf({{"cHRM", Chrm()}, {"iCCP", Bytes(8, 1)}}), false},
      {"an sRGB chunk says sRGB", PngOf({{"sRGB", {0}}, {"cHRM", Chrm()}}), false},
      {"a chunk of the wrong length", PngOf({{"cHRM", Bytes(31, 1)}}), false},
      {"a white point of y 0", PngOf({{"cHRM", Chrm(0)}}), false},
      {"a value past 1", PngOf({{"cHRM", Chrm(100001)}}), false},
      {"not a PNG", Jpeg({1}, 1), false},
  };
  for (const Case& c : cases) {
    const auto found = ParsePngChromaticities(c.file);
    EXPECT_EQ(found.has_value(), c.found) << c.name;
    if (found && c.found) {
      EXPECT_DOUBLE_EQ(found->whiteX, 0.3127) << c.name;
      EXPECT_DOUBLE_EQ(found->redX, 0.68) << c.name;
      EXPECT_DOUBLE_EQ(found->greenY, 0.69) << c.name;
      EXPECT_DOUBLE_EQ(found->blueY, 0.06) << c.name;
    }
  }
  // Cut anywhere before the image data, nothing is read past the end.
  const Bytes whole = PngOf({{"cHRM", Chrm()}});
  // IDAT with its four bytes takes 16 and IEND 12, which makes 28. The longest cut therefore lacks
  // one byte of cHRM's CRC, and even then nothing is reported.
  for (std::size_t n = 0; n + 28 < whole.size(); ++n) {
    EXPECT_FALSE(
        ParsePngChromaticities(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)))
            .has_value())
        << n;
  }
  testpaths::ScratchDir dir;
  const std::string png = dir.file("p.png");
  std::ofstream(png, std::ios::binary)
      .write(reinterpret_cast<const char*>(whole.data()),
             static_cast<std::streamsize>(whole.size()));
  const auto read = ReadPngChromaticities(png);
  ASSERT_TRUE(read.has_value());
  EXPECT_DOUBLE_EQ(read->redY, 0.32);
  EXPECT_FALSE(ReadPngChromaticities(dir.file("missing.png")).has_value());
}

// A PNG whose IHDR has the depth and colour type given, with the chunks given
// before the image data.
Bytes PngSamples(std::uint8_t depth, std::uint8_t colourType, const std::string& chunkBefore) {
  Bytes ihdr(13, 0);
  ihdr[8] = depth;
  ihdr[9] = colourType;
  if (chunkBefore.empty()) return PngOf({}, ihdr);
  return PngOf({{chunkBefore, Bytes(2, 0)}}, ihdr);
}

// A GIF with a global table of two colours and one graphic control extension.
Bytes GifSamples(bool transparent) {
  Bytes file = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
  const Bytes control = {0x21, 0xF9, 4, static_cast<std::uint8_t>(transparent ? 1 : 0), 0, 0, 0, 0};
  file.insert(file.end(), control.begin(), control.end());
  file.push_back(0x2C);
  return file;
}

Bytes TgaSamples(std::uint8_t bits, std::uint8_t descriptor) {
  // Type 2 is uncompressed true colour. The low four bits of byte 17 give the number of alpha
  // bits, so 8 means a full alpha byte and 0 none, whatever the pixel size.
  Bytes file(18, 0);
  file[2] = 2;
  file[16] = bits;
  file[17] = descriptor;
  return file;
}

// A BMP with a version 5 header: `bits` a pixel, the alpha mask given.
Bytes BmpSamples(std::uint16_t bits, std::uint32_t alphaMask) {
  // The offsets count from the file's start, 14 bytes before the info header: the bit count is at
  // 14 + 14 and the alpha mask, low byte first, at 14 + 52. Only the low byte of `bits` is stored,
  // which is enough for 64.
  Bytes file(14 + 124, 0);
  file[0] = 'B';
  file[1] = 'M';
  file[14] = 124;
  file[28] = static_cast<std::uint8_t>(bits);
  for (int i = 0; i < 4; ++i) file[66 + i] = static_cast<std::uint8_t>(alphaMask >> (8 * i));
  return file;
}

// A big-endian TIFF of three samples of `bits` (their values behind the
// directory) and one extra sample of the kind given.
Bytes TiffSamples(std::uint16_t bits, std::uint16_t extra) {
  Bytes file = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 2};
  const auto entry = [&file](std::uint16_t tag, std::uint32_t count, std::uint32_t value) {
    Big16(file, tag);
    Big16(file, 3);  // SHORT
    Big32(file, count);
    Big32(file, value);
  };
  // Three SHORTs do not fit in the entry's four value bytes, so the entry holds their offset: 8
  // for the header, 2 for the count, 24 for two entries and 4 for the next directory make 38.
  entry(258, 3, 8 + 2 + 2 * 12 + 4);
  // A single SHORT sits in the entry itself, in the first two of the four bytes; in big-endian
  // order that is the upper half.
  entry(338, 1, static_cast<std::uint32_t>(extra) << 16);
  Big32(file, 0);
  for (int i = 0; i < 3; ++i) Big16(file, bits);
  return file;
}

TEST(SampleProbe, TransparencyAndDepthOfEachFormat) {
  struct Case {
    const char* name;
    Bytes file;
    ProbedFormat format;
    bool transparency;
    bool sixteenBit;
  };
  // A 24-bit TGA has no room for alpha, so its descriptor of 8 does not count, while a 64-bit BMP
  // is transparent with no mask set. Among TIFF extra samples, 2 is unassociated alpha and 0 is
  // unspecified, so the latter is not taken for transparency.
  const Case cases[] = {
      {"PNG grey", PngSamples(8, 0, ""), ProbedFormat::kPng, false, false},
      {"PNG with alpha, 16-bit", PngSamples(16, 6, ""), ProbedFormat::kPng, true, true},
      {"PNG grey and alpha", PngSamples(8, 4, ""), ProbedFormat::kPng, true, false},
      {"PNG palette with tRNS", PngSamples(8, 3, "tRNS"), ProbedFormat::kPng, true, false},
      {"PNG palette with another chunk", PngSamples(8, 3, "tEXt"), ProbedFormat::kPng, false,
       false},
      {"GIF with a transparent colour", GifSamples(true), ProbedFormat::kGif, true, false},
      {"GIF without one", GifSamples(false), ProbedFormat::kGif, false, false},
      {"TGA of 32 bits with alpha bits", TgaSamples(32, 8), ProbedFormat::kTga, true, false},
      {"TGA of 32 bits without", TgaSamples(32, 0), ProbedFormat::kTga, false, false},
      {"TGA of 24 bits", TgaSamples(24, 8), ProbedFormat::kTga, false, false},
      {"BMP of 32 bits with an alpha mask", BmpSamples(32, 0xFF000000u), ProbedFormat::kBmp, true,
       false},
      {"BMP of 32 bits without", BmpSamples(32, 0), ProbedFormat::kBmp, false, false},
      {"BMP of 64 bits", BmpSamples(64, 0), ProbedFormat::kBmp, true, true},
      {"TIFF of 16 bits with unassociated alpha", TiffSamples(16, 2), ProbedFormat::kTiff, true,
       true},
      {"TIFF of 8 bits with an unstated extra sample", TiffSamples(8, 0), ProbedFormat::kTiff,
       false, false},
      {"a JPEG tells neither", Jpeg({1}, 1), ProbedFormat::kJpeg, false, false},
  };
  for (const Case& c : cases) {
    const ImageProbe probe = ProbeImageBytes(c.file, c.format, ProbeFor::kSamples);
    EXPECT_EQ(probe.transparency, c.transparency) << c.name;
    EXPECT_EQ(probe.sixteenBit, c.sixteenBit) << c.name;
    EXPECT_TRUE(probe.colourProfile.empty()) << c.name << ": only the samples were asked for";
    // Cut anywhere, nothing is read past the end.
    for (std::size_t n = 0; n < c.file.size(); ++n) {
      (void)ProbeImageBytes(std::span(c.file.data(), n), c.format, ProbeFor::kAll);
    }
  }
}

// A GIF of two images is an animation, one of one image is not.
TEST(SampleProbe, GifAnimationIsTwoImagesOrMore) {
  Bytes one = GifSamples(false);
  // A 1 x 1 image: minimum code size 2, clear, index 0, end; then the trailer.
  const Bytes image = {0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0};
  one.insert(one.end(), image.begin(), image.end());
  // Copied before the trailer goes on, so the second image can follow the first directly. It needs
  // a separator of its own; the first image's came as the last byte of GifSamples.
  Bytes two = one;
  two.push_back(0x2C);
  two.insert(two.end(), image.begin(), image.end());
  one.push_back(0x3B);
  two.push_back(0x3B);
  EXPECT_FALSE(ProbeImageBytes(one, ProbedFormat::kGif, ProbeFor::kSamples).animation);
  EXPECT_TRUE(ProbeImageBytes(two, ProbedFormat::kGif, ProbeFor::kSamples).animation);
  EXPECT_FALSE(ProbeImageBytes(two, ProbedFormat::kGif, ProbeFor::kColour).animation)
      << "only when the samples are asked for";
}

}  // namespace
