#include "cli/source_features.h"

#include <vector>

namespace cli {

std::string DroppedNote(const ImageProbe& features) {
  // Each with the verb that follows it alone.
  std::vector<std::pair<std::string, const char*>> dropped;
  if (features.transparency) dropped.emplace_back("its transparency", "is");
  if (features.sixteenBit) dropped.emplace_back("its 16-bit samples", "are");
  if (features.animation) dropped.emplace_back("its animation", "is");
  if (dropped.empty()) return {};
  std::string what = dropped[0].first;
  for (std::size_t i = 1; i < dropped.size(); ++i) {
    what += (i + 1 == dropped.size() ? " and " : ", ") + dropped[i].first;
  }
  what += dropped.size() == 1 ? std::string(" ") + dropped[0].second : std::string(" are");
  return what + (features.animation
                     ? " not kept (a KRN file holds one picture of 8-bit red, green and blue "
                       "only: the first frame)"
                     : " not kept (a KRN file holds 8-bit red, green and blue only)");
}

std::string DroppedJson(const ImageProbe& features) {
  std::vector<const char*> dropped;
  if (features.transparency) dropped.push_back("\"transparency\"");
  if (features.sixteenBit) dropped.push_back("\"16-bit\"");
  if (features.animation) dropped.push_back("\"animation\"");
  std::string json = "[";
  for (std::size_t i = 0; i < dropped.size(); ++i)
    json += (i > 0 ? "," : "") + std::string(dropped[i]);
  return json + "]";
}

}  // namespace cli
