/*
 * Maps file extensions to type codes through a table, and codes back to extensions through a
 * switch. The two are not inverses: ".jpeg" gives the JPEG code, which gives back "jpg", and the
 * codes for ".wmf" and ".krn" give "xxx".
 */
#include "app/core/image_types.h"

#include <array>
#include <cctype>
#include <utility>

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values other than EOF, and a byte above 0x7F is negative
    // where char is signed.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

ImageTypeCode ImageTypeFromExtension(std::string_view extension) {
  // The dot is part of each entry, so "jpg" without it is unknown.
  static constexpr std::array<std::pair<std::string_view, ImageTypeCode>, 11> kExtensions = {{
      {".bmp", kImageTypeBmp},
      {".gif", kImageTypeGif},
      {".jpg", kImageTypeJpeg},
      {".jpeg", kImageTypeJpeg},
      {".tif", kImageTypeTiff},
      {".tiff", kImageTypeTiff},
      {".pcx", kImageTypePcx},
      {".png", kImageTypePng},
      {".tga", kImageTypeTga},
      {".wmf", kImageTypeMetafile},
      {".krn", kImageTypeKrn},
  }};
  for (const auto& [text, code] : kExtensions) {
    if (EqualsIgnoringCase(extension, text)) return code;
  }
  return kImageTypeUnknown;
}

std::string ExtensionFromImageType(ImageTypeCode code) {
  switch (code) {
    case kImageTypeJpeg: return "jpg";
    case kImageTypePng: return "png";
    case kImageTypeBmp: return "bmp";
    case kImageTypePcx: return "pcx";
    case kImageTypeTiff: return "tif";
    case kImageTypeGif: return "gif";
    case kImageTypeTga: return "tga";
    default: return "xxx";
  }
}
