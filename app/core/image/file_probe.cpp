/*
 * Translates the application's image types into the probe's formats and asks the probe about a
 * file. ColourProfileOf goes through ProbeImageFile, so a type without a probed format gives an
 * empty result from both.
 */
#include "app/core/image/file_probe.h"

#include <optional>
#include <utility>

#include "app/core/image/image_graphics.h"

namespace {

std::optional<ProbedFormat> ProbedFormatOf(ImageTypeCode type) {
  switch (type) {
    case kImageTypeJpeg: return ProbedFormat::kJpeg;
    case kImageTypePng: return ProbedFormat::kPng;
    case kImageTypeBmp: return ProbedFormat::kBmp;
    case kImageTypeTiff: return ProbedFormat::kTiff;
    case kImageTypeGif: return ProbedFormat::kGif;
    case kImageTypeTga: return ProbedFormat::kTga;
    case kImageTypeWebp: return ProbedFormat::kWebp;
    case kImageTypeHeif: return ProbedFormat::kHeif;
    case kImageTypeAvif: return ProbedFormat::kAvif;
    case kImageTypeJxl: return ProbedFormat::kJxl;
    case kImageTypeUnknown:
    case kImageTypeKrn:
    case kImageTypeSealed:
    case kImageTypePcx:
    case kImageTypeMetafile: break;
  }
  // Reached by the types listed last above, which have no probed format.
  return std::nullopt;
}

}  // namespace

ImageProbe ProbeImageFile(const std::string& path, ImageTypeCode type, ProbeFor what) {
  const std::optional<ProbedFormat> format = ProbedFormatOf(type);
  if (!format) return {};
  return ProbeImage(path, *format, what);
}

std::vector<std::uint8_t> ColourProfileOf(const std::string& path, ImageTypeCode type) {
  ImageProbe probe = ProbeImageFile(path, type, ProbeFor::kColour);
  std::vector<std::uint8_t> profile = std::move(probe.colourProfile);
  // The file's own profile wins; primaries are turned into one only when it is empty.
  if (profile.empty() && probe.chromaticities)
    profile = ChromaticitiesProfileThroughGraphics(*probe.chromaticities);
  // Applies to a profile from either source; an empty one stays empty whatever the answer.
  if (!ConvertsToSrgbThroughGraphics(profile)) profile.clear();
  return profile;
}
