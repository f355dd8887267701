#include "app/core/image_types.h"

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
      {3, "xxx"},
      {-1, "xxx"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtensionFromImageType(c.type), c.extension) << c.type;
}

}  // namespace
