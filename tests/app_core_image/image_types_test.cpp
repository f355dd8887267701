#include "app/core/image/image_types.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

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
      {".", kImageTypeUnknown},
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
  const Case cases[] = {
      {kImageTypeJpeg, "jpg"},
      {kImageTypePng, "png"},
      {kImageTypeBmp, "bmp"},
      {kImageTypePcx, "pcx"},
      {kImageTypeTiff, "tif"},
      {kImageTypeGif, "gif"},
      {kImageTypeTga, "tga"},
      {kImageTypeKrn, "xxx"},
      {kImageTypeMetafile, "xxx"},
      {kImageTypeUnknown, "xxx"},
      {static_cast<ImageTypeCode>(3), "xxx"},
      {static_cast<ImageTypeCode>(-1), "xxx"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtensionFromImageType(c.type), c.extension) << c.type;
}

TEST(ImageTypesTest, WhatEachTypeIsUsedFor) {
  struct Case {
    ImageTypeCode type;
    bool readable;
    bool writable;
    bool batchOutput;
  };
  const Case cases[] = {
      {kImageTypeKrn, true, true, false},
      {kImageTypeJpeg, true, true, true},
      {kImageTypePng, true, true, true},
      {kImageTypeBmp, true, true, true},
      {kImageTypePcx, true, true, true},
      {kImageTypeTiff, true, true, false},
      {kImageTypeGif, true, true, true},
      {kImageTypeTga, true, true, true},
      {kImageTypeMetafile, true, false, false},
      {kImageTypeUnknown, false, false, false},
      {static_cast<ImageTypeCode>(3), false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsReadableImageType(c.type), c.readable) << c.type;
    EXPECT_EQ(IsWritableImageType(c.type), c.writable) << c.type;
    EXPECT_EQ(IsBatchOutputType(c.type), c.batchOutput) << c.type;
  }
  const auto outputs = BatchOutputTypes();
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
  EXPECT_EQ(texts(ImageFileDialog::BatchSources),
            (std::vector<std::string>{
                "Image Files (bmp,gif,jpg,pcx,png,tga,tif,wmf) | "
                "*.BMP;*.GIF;*.JPG;*.JPEG;*.PCX;*.PNG;*.TGA;*.TIF;*.TIFF;*.WMF",
                "Windows BMP Files (*.BMP) | *.BMP",
                "JPEG Files (*.JPG) | *.JPG;*.JPEG",
                "ZSoft PCX Files (*.PCX) | *.PCX",
                "PNG Files (*.PNG) | *.PNG",
                "Targa TGA Files (*.TGA) | *.TGA",
                "TIFF Files (*.TIF) | *.TIF;*.TIFF",
                "GIF Files (*.GIF) | *.GIF",
                "Placeable Metafiles (*.WMF) | *.WMF",
                "All files (*.*) | *.*",
            }));
  EXPECT_EQ(texts(ImageFileDialog::SaveKrn),
            (std::vector<std::string>{"Korrin Files (*.KRN) | *.KRN", "All files (*.*) | *.*"}))
      << "one type needs no summary entry";
  const auto save = texts(ImageFileDialog::Save);
  ASSERT_EQ(save.size(), 9u);
  EXPECT_EQ(save[0],
            "Image Files (krn,bmp,jpg,pcx,png,tga,tif) | "
            "*.KRN;*.BMP;*.JPG;*.PCX;*.PNG;*.TGA;*.TIF")
      << "a save names the extension it writes";
  EXPECT_EQ(texts(ImageFileDialog::Open).size(), 11u);
}

}  // namespace
