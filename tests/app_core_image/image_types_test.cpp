/*
 * Pins down the rules that decide a picture's type, from a file extension or from its first bytes,
 * and the extension that belongs to a type. It also fixes which types can be read, written or
 * offered as batch output, and the filter lists the file dialogs show. Apart from the dialog
 * lists, the tests walk tables of inputs and expected results and print the input of a failing
 * row, so a new type is mostly a matter of new rows. The tests share no state and touch no files.
 */
#include "app/core/image/image_types.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The match covers the whole extension with its dot: "png" without one and ".jpgx" with a letter
// more both give kImageTypeUnknown, as does an empty string.
TEST(ImageTypesTest, ExtensionsMapToTypesWhateverTheirCase) {
  struct Case {
    const char* extension;
    ImageTypeCode type;
  };
  const Case cases[] = {
      {".bmp", kImageTypeBmp},      {".GIF", kImageTypeGif},    {".jpg", kImageTypeJpeg},
      {".JPEG", kImageTypeJpeg},    {".Tif", kImageTypeTiff},   {".tiff", kImageTypeTiff},
      {".pcx", kImageTypePcx},      {".PnG", kImageTypePng},    {".tga", kImageTypeTga},
      {".wmf", kImageTypeMetafile}, {".KRN", kImageTypeKrn},    {".gz", kImageTypeUnknown},
      {"", kImageTypeUnknown},      {"png", kImageTypeUnknown}, {".jpgx", kImageTypeUnknown},
      {".", kImageTypeUnknown},     {".webp", kImageTypeWebp},  {".HEIC", kImageTypeHeif},
      {".heif", kImageTypeHeif},    {".hif", kImageTypeHeif},   {".avif", kImageTypeAvif},
      {".JXL", kImageTypeJxl},      {".KRS", kImageTypeSealed},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ImageTypeFromExtension(c.extension), c.type) << '"' << c.extension << '"';
  }
}

TEST(ImageTypesTest, WrittenTypesNameTheirExtensionOthersXxx) {
  struct Case {
    ImageTypeCode type;
    const char* extension;
  };
  // Stray values such as -1 get "xxx" rather than an error. kImageTypeKrn gets it too, although it
  // can be written, so a caller can't take "xxx" as a sign that a type has no writer.
  const Case cases[] = {
      {kImageTypeJpeg, "jpg"},
      {kImageTypePng, "png"},
      {kImageTypeBmp, "bmp"},
      {kImageTypePcx, "pcx"},
      {kImageTypeTiff, "tif"},
      {kImageTypeGif, "gif"},
      {kImageTypeTga, "tga"},
      {kImageTypeWebp, "webp"},
      {kImageTypeKrn, "xxx"},
      {kImageTypeSealed, "krs"},
      {kImageTypeMetafile, "xxx"},
      {kImageTypeHeif, "xxx"},
      {kImageTypeUnknown, "xxx"},
      {static_cast<ImageTypeCode>(3), "xxx"},
      {static_cast<ImageTypeCode>(-1), "xxx"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtensionFromImageType(c.type), c.extension) << c.type;
}

// The answers do not follow from one another: TIFF and WebP can be written but are no batch
// output, and metafiles can only be read. KRN and sealed files are the protected ones, and neither
// is offered to the batch.
TEST(ImageTypesTest, WhatEachTypeIsUsedFor) {
  struct Case {
    ImageTypeCode type;
    bool readable;
    bool writable;
    bool batchOutput;
    bool isProtected;
  };
  const Case cases[] = {
      {kImageTypeKrn, true, true, false, true},
      {kImageTypeSealed, true, true, false, true},
      {kImageTypeJpeg, true, true, true, false},
      {kImageTypePng, true, true, true, false},
      {kImageTypeBmp, true, true, true, false},
      {kImageTypePcx, true, true, true, false},
      {kImageTypeTiff, true, true, false, false},
      {kImageTypeGif, true, true, true, false},
      {kImageTypeTga, true, true, true, false},
      {kImageTypeMetafile, true, false, false, false},
      {kImageTypeWebp, true, true, false, false},
      {kImageTypeHeif, true, false, false, false},
      {kImageTypeAvif, true, false, false, false},
      {kImageTypeJxl, true, false, false, false},
      {kImageTypeUnknown, false, false, false, false},
      {static_cast<ImageTypeCode>(3), false, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsReadableImageType(c.type), c.readable) << c.type;
    EXPECT_EQ(IsWritableImageType(c.type), c.writable) << c.type;
    EXPECT_EQ(IsBatchOutputType(c.type), c.batchOutput) << c.type;
    EXPECT_EQ(IsProtectedImageType(c.type), c.isProtected) << c.type;
  }
  const auto outputs = BatchOutputTypes();
  // Compared in order, not as a set. The six types must also be the rows marked batchOutput above,
  // so a new batch format changes both.
  EXPECT_EQ(std::vector<ImageTypeCode>(outputs.begin(), outputs.end()),
            (std::vector<ImageTypeCode>{kImageTypeJpeg, kImageTypeGif, kImageTypeBmp, kImageTypeTga,
                                        kImageTypePng, kImageTypePcx}))
      << "the order of the batch's format list";
}

TEST(ImageTypesTest, DialogListsAsTheSystemWordsThem) {
  const auto texts = [](ImageFileDialog dialog) {
    std::vector<std::string> lines;
    for (const ImageFileFilter& f : ImageFileFilters(dialog)) {
      lines.push_back(f.text + " | " + f.patterns);
    }
    return lines;
  };
  // Fourteen entries: a summary of the twelve types, one entry for each type and "All files". The
  // summary's brackets name one extension per type, while its patterns hold the alternatives too:
  // heic stands for *.HEIC, *.HEIF and *.HIF.
  EXPECT_EQ(texts(ImageFileDialog::BatchSources),
            (std::vector<std::string>{
                "Image Files (avif,bmp,gif,heic,jpg,jxl,pcx,png,tga,tif,webp,wmf) | "
                "*.AVIF;*.BMP;*.GIF;*.HEIC;*.HEIF;*.HIF;*.JPG;*.JPEG;*.JXL;*.PCX;*.PNG;*.TGA;*.TIF;"
                "*.TIFF;*.WEBP;*.WMF",
                "Windows BMP Files (*.BMP) | *.BMP",
                "JPEG Files (*.JPG) | *.JPG;*.JPEG",
                "ZSoft PCX Files (*.PCX) | *.PCX",
                "PNG Files (*.PNG) | *.PNG",
                "Targa TGA Files (*.TGA) | *.TGA",
                "TIFF Files (*.TIF) | *.TIF;*.TIFF",
                "GIF Files (*.GIF) | *.GIF",
                "Placeable Metafiles (*.WMF) | *.WMF",
                "WebP Files (*.WEBP) | *.WEBP",
                "HEIF Files (*.HEIC) | *.HEIC;*.HEIF;*.HIF",
                "AVIF Files (*.AVIF) | *.AVIF",
                "JPEG XL Files (*.JXL) | *.JXL",
                "All files (*.*) | *.*",
            }));
  EXPECT_EQ(texts(ImageFileDialog::SaveKrn),
            (std::vector<std::string>{"Korrin Files (*.KRN) | *.KRN", "All files (*.*) | *.*"}))
      << "one type needs no summary entry";
  const auto save = texts(ImageFileDialog::Save);
  // Stops here on a wrong count, as the lines below index the list. Eleven is the summary, the
  // nine types it names and "All files"; GIF is not among them although it has a writer.
  ASSERT_EQ(save.size(), 11u);
  EXPECT_EQ(save[0],
            "Image Files (krn,bmp,jpg,krs,pcx,png,tga,tif,webp) | "
            "*.KRN;*.BMP;*.JPG;*.KRS;*.PCX;*.PNG;*.TGA;*.TIF;*.WEBP")
      << "a save names the extension it writes";
  EXPECT_EQ(save[9], "Korrin Sealed Files (*.KRS) | *.KRS") << "offered beside KRN";
  const auto open = texts(ImageFileDialog::Open);
  ASSERT_EQ(open.size(), 16u);
  EXPECT_EQ(open[0].rfind("Image Files (krn,avif,bmp,gif,heic,jpg,jxl,krs,", 0), 0u) << open[0];
  EXPECT_EQ(open[14], "Korrin Sealed Files (*.KRS) | *.KRS") << "sealed files are opened too";
}

TEST(ImageTypesTest, ContentSignaturesNameEveryTypeAndNearMissesNone) {
  struct Case {
    std::string head;
    ImageTypeCode type;
  };
  // Zero bytes are added through a string because a literal turned into a std::string ends at its
  // first '\0'.
  const std::string z(1, '\0');
  // An ISO media file's first box of `size` bytes: "ftyp", then `brands`.
  const auto Ftyp = [&](char size, const std::string& brands) {
    // A box starts with its size as a 32-bit big-endian number, so three zero bytes and one size
    // byte are enough for these short boxes. The size is what the box claims, which need not match
    // what follows.
    return z + z + z + std::string(1, size) + "ftyp" + brands;
  };
  const std::string v = z + z + z + z;  // the minor version
  // In an ISO box the size, "ftyp", major brand and minor version take 16 bytes, and each
  // compatible brand 4 more. With size 24, "mif1" followed by mif1 and avif is AVIF; with size 16
  // the same box ends before the avif and counts as HEIF. The "mp41" row claims 24 bytes but holds
  // 20. TIFF's 42 must be in the byte order its first two letters tell, so the mixed forms are
  // refused.
  const Case cases[] = {
      {"KRN\x01", kImageTypeKrn},
      {"KR", kImageTypeUnknown},
      {"\x89KRS\r\n\x1A\n\x01", kImageTypeSealed},
      {"\x89KRS\r\n\x1A", kImageTypeUnknown},
      {"\x89KRN\r\n\x1A\n", kImageTypeUnknown},
      {"\xFF\xD8\xFF\xE0", kImageTypeJpeg},
      {"\xFF\xD8\x00", kImageTypeUnknown},
      {"\x89PNG\r\n\x1A\n", kImageTypePng},
      {"\x89PNG\r\n\x1A", kImageTypeUnknown},
      {"\x89PNG\n\n\x1A\n", kImageTypeUnknown},
      {"GIF87a", kImageTypeGif},
      {"GIF89a", kImageTypeGif},
      {"GIF88a", kImageTypeUnknown},
      {"BM", kImageTypeBmp},
      {"II*" + z, kImageTypeTiff},
      {"MM" + z + "*", kImageTypeTiff},
      {"MM*" + z, kImageTypeUnknown},
      {"II" + z + "*", kImageTypeUnknown},
      {"MM" + z, kImageTypeUnknown},
      {"\xD7\xCD\xC6\x9A", kImageTypeMetafile},
      {"\x01" + z + "\x09" + z, kImageTypeMetafile},
      {"\x02" + z + "\x09" + z, kImageTypeMetafile},
      {"\x03" + z + "\x09" + z, kImageTypeUnknown},
      {"\x0A\x05\x01", kImageTypePcx},
      {"\x0A" + z + "\x01", kImageTypePcx},
      {"\x0A\x01\x01", kImageTypeUnknown},
      {"\x0A\x05" + z, kImageTypeUnknown},
      // TGA has no signature.
      {z + z + "\x02" + z + z + z + z + z, kImageTypeUnknown},
      {"", kImageTypeUnknown},
      {"RIFF\x10" + z + z + z + "WEBPVP8 ", kImageTypeWebp},
      {"RIFF\x10" + z + z + z + "WAVEfmt ", kImageTypeUnknown},
      {"\xFF\x0A\xFA", kImageTypeJxl},
      {z + z + z + "\x0CJXL \r\n\x87\n", kImageTypeJxl},
      {z + z + z + "\x0CJXL \r\n\x87", kImageTypeUnknown},
      // ISO media: the major brand, or a compatible one within the box.
      {Ftyp(24, "heic" + v + "mif1heic"), kImageTypeHeif},
      {Ftyp(24, "mif1" + v + "mif1heic"), kImageTypeHeif},
      {Ftyp(28, "avifXXXXavifmif1miaf"), kImageTypeAvif},
      {Ftyp(24, "mif1" + v + "mif1avif"), kImageTypeAvif},
      {Ftyp(16, "mif1" + v + "mif1avif"), kImageTypeHeif},
      {Ftyp(24, "isom" + v + "isomavc1"), kImageTypeUnknown},
      {Ftyp(24, "mp42" + v + "mp41"), kImageTypeUnknown},
  };
  for (const Case& c : cases) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.head.data());
    // The length comes from the string, not from a terminator, so zero bytes count and a short
    // head such as "KR" really ends there.
    EXPECT_EQ(ImageTypeFromContent(std::span<const std::uint8_t>(bytes, c.head.size())), c.type)
        << testing::PrintToString(c.head);
  }
}

}  // namespace
