// The file types the application reads and writes, named by the codes that
// its documents, batch conversions and settings use, and their extensions.
#pragma once

#include <string>
#include <string_view>

using ImageTypeCode = int;

enum ImageTypeCodes : int {
  kImageTypeUnknown = 0,
  kImageTypeKrn = 1,
  kImageTypeJpeg = 2,
  kImageTypePng = 4,
  kImageTypeBmp = 7,
  kImageTypePcx = 10,
  kImageTypeTiff = 13,
  kImageTypeGif = 16,
  kImageTypeTga = 17,
  kImageTypeMetafile = 20,
};

// The type of an extension given with its dot (".JPEG" and ".jpeg" alike);
// 0 for anything not known, the empty text included.
[[nodiscard]] ImageTypeCode ImageTypeFromExtension(std::string_view extension);

// The extension, without the dot, that files of this type are written with;
// "xxx" for types that are not written under their own extension (KRN,
// metafiles, unknown codes).
[[nodiscard]] std::string ExtensionFromImageType(ImageTypeCode code);
