#include "cli/source_features.h"

namespace cli {

std::string DroppedNote(const ImageProbe& features) {
  std::string what;
  if (features.transparency && features.sixteenBit) {
    what = "its transparency and its 16-bit samples are";
  } else if (features.transparency) {
    what = "its transparency is";
  } else if (features.sixteenBit) {
    what = "its 16-bit samples are";
  } else {
    return {};
  }
  return what + " not kept (a KRN file holds 8-bit red, green and blue only)";
}

std::string DroppedJson(const ImageProbe& features) {
  std::string json = "[";
  if (features.transparency) json += "\"transparency\"";
  if (features.sixteenBit) json += std::string(features.transparency ? "," : "") + "\"16-bit\"";
  return json + "]";
}

}  // namespace cli
