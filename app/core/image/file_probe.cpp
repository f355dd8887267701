#include "app/core/image/file_probe.h"

#include <optional>

namespace {

std::optional<ProbedFormat> ProbedFormatOf(ImageTypeCode type) {
  switch (type) {
    case kImageTypeJpeg: return ProbedFormat::kJpeg;
    case kImageTypePng: return ProbedFormat::kPng;
    case kImageTypeBmp: return ProbedFormat::kBmp;
    case kImageTypeTiff: return ProbedFormat::kTiff;
    case kImageTypeGif: return ProbedFormat::kGif;
    case kImageTypeTga: return ProbedFormat::kTga;
    case kImageTypeUnknown:
    case kImageTypeKrn:
    case kImageTypePcx:
    case kImageTypeMetafile: break;
  }
  return std::nullopt;
}

}  // namespace

ImageProbe ProbeImageFile(const std::string& path, ImageTypeCode type, ProbeFor what) {
  const std::optional<ProbedFormat> format = ProbedFormatOf(type);
  if (!format) return {};
  return ProbeImage(path, *format, what);
}
